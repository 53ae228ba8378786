#pragma once

#include <cstdint>

class CModelDrawData;

// A cached model that game models are set up from: the FLVER model
// resources and the weapon binders of the resource layer implement it.
// Every holder takes one reference and gives it back through it.
class CModelResource
{
public:
    // Null when the cached binder held no model.
    virtual CModelDrawData* GetModelData() const = 0;
    // The model's own name (its binder entry).
    virtual const char* GetModelName() const = 0;
    virtual void AddModelReference() = 0;
    // One reference back to the cache the resource lives in.
    virtual void ReleaseModelReference() = 0;

protected:
    ~CModelResource() = default;
};

// A face-data resource (expression table): rows found by their 32-bit id.
class CExpressionTable
{
public:
    // The row of that id with at least size bytes; null when there is none.
    virtual const uint8_t* FindExpressionRow(int32_t id, uint32_t size) const = 0;
    virtual void AddTableReference() = 0;
    virtual void ReleaseTableReference() = 0;

protected:
    ~CExpressionTable() = default;
};

// What the game models ask of the resource caches and parameter tables,
// installed by the resource layer at start-up. Each answer is null or false
// when the service is not installed.
struct GameModelServices
{
    // The FLVER model cache's resource of that name; no reference taken.
    CModelResource* (*findModel)(const char* name) = nullptr;
    // The weapon model cache's resource of that name; no reference taken.
    CModelResource* (*findWeapon)(const char* name) = nullptr;
    // Coat row id (base texture number, variant); false without the row.
    bool (*findCoat)(int32_t id, uint8_t* base, uint8_t* variant) = nullptr;
    // True when a job row names the weapon id as one of its tools.
    bool (*isJobTool)(int32_t weaponId) = nullptr;
};
void SetGameModelServices(const GameModelServices& services);
const GameModelServices& GetGameModelServices();

#pragma once

#include "foundation/memory/HeapIds.h"
#include "foundation/text/String.h"
#include "graphics/MaterialParamNameMap.h"

#include <cstdint>

// The 19 material parameter names, in the order of a kind's slot map.
constexpr int32_t kMaterialParamCount = 19;
extern const char* const kMaterialParamNames[kMaterialParamCount];

// The seven built-in kinds, in registration order: their ".mtd" names
// (Shift-JIS bytes) and blend indices.
constexpr int32_t kBuiltinMaterialKindCount = 7;
extern const char* const kBuiltinMaterialKindNames[kBuiltinMaterialKindCount];
extern const int32_t kBuiltinMaterialKindBlends[kBuiltinMaterialKindCount];

// Blend indices of the kinds (rows of the mesh renderer's blend table).
constexpr int32_t kBlendOpaque = 6;

// What a material definition decides: its colours and its blend setting.
class CMaterialKind
{
public:
    explicit CMaterialKind(HeapId heap);
    virtual ~CMaterialKind() = default;

    virtual void SetupOpaque(const CMaterialParamNameMap& names);
    virtual void SetupBlended(const CMaterialParamNameMap& names, int32_t blendIndex);

    // 0 for a slot outside 0..18, one that maps to no parameter, or without a
    // parameter table (every built-in kind).
    int32_t GetParameter(int32_t slot, float* out) const;

    HeapId heap;
    const void* parameters = nullptr;
    uint32_t diffuseColour = 0;
    uint32_t ambientColour = 0;
    int32_t blendIndex = kBlendOpaque;
    uint8_t hasDiffuse = 0, hasAmbient = 0, hasBlend = 0, fourthFlag = 0;
    float intensity = 0;
    int8_t slots[kMaterialParamCount];
};

// Kinds by name, sorted byte-wise, at most kCapacity.
class CMaterialRegistry
{
public:
    static constexpr int32_t kCapacity = 32;

    struct Entry
    {
        CString32 name;
        CMaterialKind* kind = nullptr;
    };

    // Replaces the kind of a name already present and answers the kind it
    // replaced (null otherwise); a full registry ignores a new name and
    // answers the given kind back so the caller can dispose of it.
    CMaterialKind* Insert(const char* name, CMaterialKind* kind, bool* inserted);
    CMaterialKind* Find(const char* name) const;
    int32_t Size() const { return m_count; }
    bool IsFull() const { return m_count == kCapacity; }
    const Entry& At(int32_t index) const { return m_entries[index]; }

private:
    int32_t LowerBound(const char* name) const;

    Entry m_entries[kCapacity];
    int32_t m_count = 0;
};

// Material kinds by ".mtd" name. A singleton made by CreateMaterialManager.
class CMaterialManager
{
public:
    explicit CMaterialManager(HeapId heap) : m_heap(heap) {}
    ~CMaterialManager();
    CMaterialManager(const CMaterialManager&) = delete;
    CMaterialManager& operator=(const CMaterialManager&) = delete;

    // Makes the registry and the seven built-in kinds on the manager's heap.
    // False when the registry cannot be had; a kind that cannot be had is left
    // out.
    bool RegisterBuiltinKinds(const CMaterialParamNameMap& names);
    // 1, or 0 without a registry or when it is full. A kind registered under
    // a name already present replaces the earlier one, which is destroyed.
    int32_t RegisterKind(const char* name, CMaterialKind* kind);
    // Exactly that name (byte-wise); null without a registry.
    CMaterialKind* FindKind(const char* name) const;

    HeapId GetHeap() const { return m_heap; }
    CMaterialRegistry* GetRegistry() const { return m_registry; }

private:
    HeapId m_heap;
    CMaterialRegistry* m_registry = nullptr;
};

// Returns the existing manager when there is one; null when the allocation
// from `heap` fails.
CMaterialManager* CreateMaterialManager(HeapId heap);
// Destroys every kind, the registry and the manager; nothing without one.
void DestroyMaterialManager();
CMaterialManager* GetMaterialManager();

// Per channel (a × b) >> 7, held to 255 (128 is × 1).
uint32_t ModulateColour(uint32_t a, uint32_t b);
// 0xAABBGGRR from four components, each held to 0..255 and truncated.
uint32_t PackColour(float r, float g, float b, float a);

#pragma once

#include <cstdint>

#include "app/handle/HandleTable.h"
#include "world/MsbEntry.h"

class CHeap;
class CHitModelData;
class CHitModelShape;
class CHmdModelResource;
class CMsbMap;

// An invisible wall, fence or blocker: a map part of type 5 whose hit model
// stands in the map's collision world and is never drawn. Its shape is a
// static hit-model shape, filed under the part's handle.
class CMapPartObject final : public CHandleItem
{
public:
    static constexpr int32_t kGroup = 6;
    static constexpr int32_t kCollideMask = 0x1407;

    CMapPartObject() = default;
    CMapPartObject(const CMapPartObject&) = delete;
    CMapPartObject& operator=(const CMapPartObject&) = delete;
    // Takes the shape out of the collision world, frees it and the collision
    // data, and releases the hit-model resource.
    ~CMapPartObject() override;

    // Remembers the part; false without a resource, a hit model or collision
    // data, and (with one diagnostic line) when the collision world is
    // missing or refuses the shape: a wall that could never collide is a
    // failed build.
    bool Build(CHmdModelResource* resource, const MsbPartEntry& part, CHeap* heap);

    void Update(float) {}
    void Draw() {}

    // The part's draw-layer mask and its second value, -1 for 0 or without
    // a part.
    int32_t GetLayerValue() const;
    int32_t GetSecondValue() const;
    // The part's common id, -1 without a part or common data.
    int32_t GetId() const;
    // On: the shape collides with nothing. Off: it collides as built.
    void SetDisabled(bool on);

    const CHitModelShape* GetShape() const { return m_shape; }
    const MsbPartEntry& GetPart() const { return m_part; }

private:
    CHitModelData* m_data = nullptr;
    CHitModelShape* m_shape = nullptr;
    bool m_registered = false;
    CHmdModelResource* m_resource = nullptr;
    MsbPartEntry m_part;
};

// The hit parts of the loaded map, one per part of type 5.
class CMapPartObjectManager
{
public:
    static constexpr int32_t kPartType = 5;
    static constexpr uint8_t kHandleKind = 3;

    CMapPartObjectManager() = default;
    CMapPartObjectManager(const CMapPartObjectManager&) = delete;
    CMapPartObjectManager& operator=(const CMapPartObjectManager&) = delete;
    ~CMapPartObjectManager();

    // Makes a hit part for every part of type 5 that passes the layer test
    // and whose model names a hit model in the hit-model cache; parts that
    // lack any of these, or whose build fails, are skipped. Nothing for a
    // null map. False when the table cannot be had.
    bool Build(const CMsbMap* map);
    void Update(float dt);
    void Draw();
    // The first live hit part with this id; null for id < 0.
    CMapPartObject* FindById(int32_t id) const;

    int32_t GetCount() const;
    CMapPartObject* GetAt(int32_t slot) const;

private:
    void DeleteAll();

    CHandleTable m_table;
};

// The singleton on the game-resource heap (nothing when one exists);
// destroying it deletes every hit part.
void CreateMapPartObjectManager();
void DestroyMapPartObjectManager();
extern CMapPartObjectManager* g_mapPartObjectManager;

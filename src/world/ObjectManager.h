#pragma once

#include "app/handle/HandleTable.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CMapObject;
class CMsbMap;
class CObjModelResource;
class CVillageSnapshot;
struct DecorationObjectHooks;

// The per-scene owner of every map object: spawns a map's objects once,
// updates and draws them, makes more on request and finds them by id.
class CObjectManager
{
public:
    static constexpr uint8_t kHandleKind = 1;
    // Binders a map may name; numbers past it are not loaded.
    static constexpr int32_t kMaxObjectNumbers = 128;
    // Slots beyond the map's own count for objects made later by requests.
    static constexpr int32_t kRequestHeadroom = 32;

    CObjectManager() = default;
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;
    ~CObjectManager();

    // keep, when given, receives every loaded binder with one more reference.
    bool SpawnMapObjects(const CMsbMap* map, const CVillageSnapshot& snapshot, CFixedVector<CObjModelResource*>* keep);

    void Update(float dt);
    void Draw();
    // Null for id < 0.
    CMapObject* FindById(int32_t id) const;
    // A stale or unknown handle does nothing.
    void DeleteObject(uint32_t handle);
    void UpdateAllBounds();
    // "o%06d" from "game:\model\obj\o%06d.bnd", one reference; null for a
    // negative number or a binder that cannot be had.
    static CObjModelResource* LoadObjectBinder(int32_t number);

    // Each answers the new object's handle, or -1.
    int32_t CreateAtSlotForCollectPoint(int32_t rowId, int32_t slot, int32_t key1, int32_t key2);
    int32_t CreateAtListASlot(int32_t rowId, int32_t slot, const Matrix44* matrix);
    int32_t CreateAtListBSlot(int32_t rowId, int32_t slot, const Matrix44* matrix);
    int32_t CreateAtSlot(int32_t rowId, int32_t slot);
    int32_t CreateAtPart(int32_t rowId, const MsbPartEntry& part);
    int32_t CreateWithMatrix(int32_t rowId, int32_t layerMask, int32_t secondValue, int32_t lightSlot);

    int32_t GetSlotCount() const { return static_cast<int32_t>(m_table.GetCount()); }
    // Null for a free slot.
    CMapObject* GetAt(int32_t slot) const;
    CMapObject* Find(uint32_t handle) const;
    int32_t GetLiveCount() const;
    const CMsbMap* GetMap() const { return m_map; }

private:
    CMapObject* CreateFromPartModel(const MsbPartEntry& part);
    CMapObject* CreateFromParam(int32_t rowId, const MsbPartEntry& part);
    // The draw parameter, scroll and extras of the part's type; the object
    // made for it, or null.
    CMapObject* SpawnForPart(const MsbPartEntry& part, int32_t rowId, int32_t objectId);
    CMapObject* Adopt(CMapObject* object, bool loaded);
    // The objects of the arrangement table's collection points (kinds 2 ... 6).
    void SpawnCollectPointObjects();
    void DeleteAll();
    bool InStageRange(const CMapObject& object, float xMin, float xMax) const;

    CHandleTable m_table;
    const CMsbMap* m_map = nullptr;
};

// The singleton on the game-resource heap (nothing when one exists);
// destroying it releases the fish models first, then deletes every object.
void CreateObjectManager();
void DestroyObjectManager();
// The collection spots' way to the objects (CollectSpotObjects.cpp); the
// manager installs it while it exists.
void InstallCollectSpotObjects(bool on);
extern CObjectManager* g_objectManager;

// The decoration record's way to the object manager: house and decoration
// slots spawned at their map points, their handles kept by the current
// village. The game installs them at start-up.
const DecorationObjectHooks& ObjectManagerDecorationHooks();

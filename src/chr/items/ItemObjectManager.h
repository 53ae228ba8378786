#pragma once

#include "app/handle/HandleTable.h"
#include "foundation/memory/PooledList.h"
#include "graphics/MathTypes.h"

#include <cstdint>

// Kinds of the things an item object holds (the handle's top byte).
constexpr int32_t kHeldKindMapObject = 1;
constexpr int32_t kHeldKindCharacter = 2;
constexpr uint8_t kHandleKindItemObject = 8;

class CMapObjectDoor;

// The pickup component of the map object of handle: the open, held and
// settling controller that objects whose row has the door flag carry (the
// objects the field's lift scan offers). Null for another kind of handle,
// an object that is gone, or one without it.
CMapObjectDoor* FindObjectPickup(int32_t handle);

// The link between a holder and what it holds: the holder's attachment list
// writes the transform every frame, the manager's update moves the held
// thing there. Targets are kept by handle and looked up at every step, so a
// target that vanished is skipped.
class CItemObject final : public CHandleItem
{
public:
    // 1 when bound: the target must be free (IsHandleTargetFree); a character
    // becomes lifted, a map object held. 0 for a busy target or a kind other
    // than 1 and 2 (kind and target stay stored then).
    int32_t AttachHeld(int32_t target, int32_t kind);
    // As AttachHeld for characters only (the carried part becomes carried);
    // 0 for every other kind.
    int32_t AttachCarried(int32_t target, int32_t kind);
    // The held handle, which is then -1.
    int32_t Detach();
    int32_t DetachCarried() { return Detach(); }
    void SetTransform(const Matrix44& matrix) { m_transform = matrix; }

    int32_t GetHeldHandle() const { return m_held; }
    int32_t GetHeldKind() const { return m_heldKind; }
    const Matrix44& GetTransform() const { return m_transform; }
    // The item object's own handle; -1 before it was first acquired.
    int32_t GetOwnHandle() const { return GetHandle() == kNoHandle ? -1 : int32_t(GetHandle()); }

    // Places the held thing at the transform (the manager's update).
    void Place() const;

private:
    int32_t m_held = -1;
    int32_t m_heldKind = kHeldKindCharacter;
    Matrix44 m_transform;
};

// The scene's item objects (map area, pig race): 64 of them, handed out in
// index order at first and taken again oldest-released last. Reached through
// GetItemObjectManager, null outside those scenes.
class CItemObjectManager
{
public:
    static constexpr uint32_t kItemObjectCount = 64;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing manager is kept. Init follows Create, Shutdown precedes Destroy.
    static bool Create();
    static void Destroy();
    // Puts the 64 item objects on the free list and makes the handle table;
    // false when the table cannot be had.
    bool Init();
    // Releases every live item object, then empties the free list.
    void Shutdown();
    // Places every held thing at its item object's transform.
    void Update(float dt);

    // The new item object's handle; -1 when all 64 are in use.
    int32_t Acquire();
    // Detaches and frees the item object of a live handle; a stale handle
    // changes nothing. Always 1.
    int32_t Release(int32_t handle);
    void ReleaseAll();
    // Null for a stale or foreign handle.
    CItemObject* Find(int32_t handle) const;

    bool IsInitialised() const { return m_initialised; }
    uint32_t GetFreeCount() const { return m_free.GetSize(); }
    uint32_t GetLiveCount() const;

private:
    CHandleTable m_table;
    CItemObject m_objects[kItemObjectCount];
    CPooledList<CItemObject, kItemObjectCount> m_free;
    bool m_initialised = false;
};

// Null outside the scenes that make it.
CItemObjectManager* GetItemObjectManager();

// Whether a map object (kind 1) or character (kind 2) may be taken now: a
// map object not busy in its action, a character neither held nor carried.
// Things that do not exist, and other kinds, are free.
bool IsHandleTargetFree(int32_t handle, int32_t kind);

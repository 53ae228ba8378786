#pragma once

#include "app/handle/HandleTable.h"
#include "chr/items/ItemPickup.h"
#include "foundation/memory/PooledList.h"

#include <cstdint>

class CMsbMap;
class MsbPartEntry;

// The party's selected bag item in use: item 8000 restores the quest counter
// and a hit point of each standing quest player. The use stays busy while a
// local cat still performs the use action; the HUD's values follow the bag.
class CPartyItemUse
{
public:
    static constexpr int32_t kRestoringItem = 8000;
    static constexpr int32_t kCounterGain = 4;
    static constexpr int32_t kUseAction = 9;
    static constexpr int32_t kUiItem = 15;
    static constexpr int32_t kUiCount = 8;

    virtual ~CPartyItemUse() = default;

    // The bag's stack at the selected index as an item id; -1 when the bag
    // holds fewer stacks.
    int32_t GetSelectedItem() const;
    void UseSelected();
    void Update(float dt);

    bool IsBusy() const { return m_busy != 0; }
    float GetElapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0.0f;
    uint8_t m_busy = 0;
    int32_t m_selectedIndex = 0;
};

// The quest field's field items in use: the 64 pickups the map places and
// the party's item use. A singleton of the quest field.
class CItemUsePool
{
public:
    static constexpr int32_t kPickupCount = 64;
    static constexpr int32_t kPickupPartType = 3;
    static constexpr uint8_t kHandleKind = 6;

    CItemUsePool();
    virtual ~CItemUsePool();
    CItemUsePool(const CItemUsePool&) = delete;
    CItemUsePool& operator=(const CItemUsePool&) = delete;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing pool is kept.
    static bool Create();
    static void Destroy();

    // A pickup for every part of the item type; false without a map.
    bool PlaceFromMap(const CMsbMap* map);
    // The pickup's handle, or -1 (nothing changed) without part, without a
    // free pickup or when the pickup does not start.
    int32_t AddPickup(const MsbPartEntry* part);
    void Update(float dt);
    void Draw() {}

    CItemPickup* FindPickup(int32_t handle) const;
    uint32_t GetActiveCount() const { return m_active.GetSize(); }
    uint32_t GetFreeCount() const { return m_free.GetSize(); }
    CPartyItemUse* GetCompanion() const { return m_companion; }

private:
    CPartyItemUse* m_companion = nullptr;
    CPooledList<CItemPickup, kPickupCount> m_active;
    CPooledList<CItemPickup, kPickupCount> m_free;
    CHandleTable m_handles;
    CItemPickup m_pickups[kPickupCount];
};

// Null outside the quest field.
CItemUsePool* GetItemUsePool();

// A cat uses the item in its paws (reported by its motion's use event):
// kinds 0-3 make an attack area with the item's damage, 100 and 101 fire
// the item's bullet, 102 plays its effect. 1 when the use had an effect;
// 0 for a missing user or row, or another kind.
int32_t UseHeldItem(int32_t item, int32_t userHandle, int32_t useKind);

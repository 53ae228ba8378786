#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"
#include "village/DrawPool.h"
#include "world/MsbEntry.h"

#include <cstdint>
#include <span>

class CFishEntity;

// Item id -> FishingParam2 row id of every fish kind, for the whole program:
// up to 20 pairs in ascending item order, filled from the table by the first
// school made while it is empty. Later rows of a longer table are left out.
class CFishKindIndex
{
public:
    static constexpr int32_t kCapacity = 20;

    // Nothing when full; a present key takes the new value.
    void Insert(int16_t itemId, int16_t rowId);
    // The row id, -1 when the item has none.
    int32_t Find(int32_t itemId) const;
    int32_t Size() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    void Clear() { m_count = 0; }
    // One pair per FishingParam2 row, in row order; nothing without the table.
    void FillFromTable();

private:
    struct Pair
    {
        int16_t key;
        int16_t value;
    };
    Pair m_pairs[kCapacity] = {};
    int32_t m_count = 0;
};

CFishKindIndex& GetFishKindIndex();

// The fish of one fishing spot: a circle on the water, 5 fish (10 on map
// 610) of kinds drawn from the fishing facility's lottery, the special fish
// that come and go with the village's flags, the refill of missing fish and
// the choice of the fish that come to the bait.
class CFishSchool
{
public:
    static constexpr int32_t kMaxParts = 10;
    static constexpr int32_t kMaxFish = 10;
    static constexpr uint8_t kFishHandleKind = 1;
    // Special kinds: their items, in pruning order.
    static constexpr int32_t kSpecialA = 4500;
    static constexpr int32_t kSpecialB = 4501;
    static constexpr int32_t kSpecialC = 5609;
    static constexpr int32_t kSpecialD = 4519;

    CFishSchool(int32_t spotNumber, const Vector4& centre, float radius);
    ~CFishSchool();
    CFishSchool(const CFishSchool&) = delete;
    CFishSchool& operator=(const CFishSchool&) = delete;

    // Fills the school from its block of fish parts: the table, the kind
    // draw of the map's facility, capacity fish spawned at full size.
    void Populate(std::span<const MsbPartEntry> parts, int32_t mapId);
    void Teardown();
    void Update(float dt);

    // One fish approaches the bait, up to two others come to look.
    void ChooseBiters(const Vector4& bait);
    void CancelAll();
    // Stores the chosen fish's item, counts a use and spends a bait, and
    // removes the fish: 1 when the item was stored; 0 without game data, when
    // the storage had no room, or (the fish staying) without the facilities.
    int32_t GiveChosenFish();
    // -1 when the chosen handle names no fish.
    int32_t GetChosenRowId() const;
    // 0 when none.
    int32_t GetChosenItemId() const;
    int32_t GetChosenMotionId() const;
    // Every fish of a special kind whose condition no longer holds leaves.
    void PruneSpecialFish();

    void RemoveFish(CFishEntity* fish);
    // Row id < 0 draws the kind; null when no kind or no room.
    CFishEntity* AddFish(int32_t rowId);
    // -1 when the draw names no fish kind.
    int32_t DrawFishKind();
    void RandomSpawnPoint(Vector4* point, float* heading);
    void SortByDepth();
    bool HasFishOfItem(int32_t itemId) const;

    int32_t GetSpotNumber() const { return m_spotNumber; }
    const Vector4& GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    int32_t GetMapId() const { return m_mapId; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetFishCount() const;
    // Slot i of the fish table (null when free).
    CFishEntity* GetFishAt(int32_t slot) const;
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_fish.GetCount()); }
    EntityHandle GetChosen() const { return m_chosen; }
    uint8_t GetRespawnCounter() const { return m_respawnCounter; }
    void SetRespawnCounter(uint8_t value) { m_respawnCounter = value; }
    CDrawPool& GetKindDraw() { return m_kindDraw; }
    int32_t GetPartCount() const { return m_partCount; }

private:
    // The live fish in table order (at most kMaxFish).
    int32_t CollectFish(CFishEntity** out) const;
    void SpawnFish(CFishEntity* fish, const MsbPartEntry& part, uint8_t appear);

    int32_t m_spotNumber;
    Vector4 m_centre;
    float m_radius;
    CHandleTable m_fish;
    CDrawPool m_kindDraw;
    MsbPartEntry m_parts[kMaxParts];
    int32_t m_partCount = 0;
    EntityHandle m_chosen = 0;
    uint8_t m_respawnCounter = 0;
    int32_t m_mapId = 0;
    int32_t m_capacity = -1;
};

#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

// The village values a scene's map-object spawning reads while one map
// loads: the collection-point entries and the object ids of the groups that
// belong to the map. Every group value is an object id, -1 for none.
class CVillageSnapshot
{
public:
    static constexpr uint32_t kCollectionPointCapacity = 100;

    struct CollectionPoint
    {
        int32_t objectId;
        int32_t parameterValue;
        int32_t typeGroup;
        int32_t index;
    };
    static_assert(sizeof(CollectionPoint) == 16);

    CVillageSnapshot();
    CVillageSnapshot(const CVillageSnapshot&) = delete;
    CVillageSnapshot& operator=(const CVillageSnapshot&) = delete;
    virtual ~CVillageSnapshot();

    // Further entries past 100 are dropped.
    void AddCollectionPoint(const CollectionPoint& entry);
    int32_t GetCollectionPointCount() const { return static_cast<int32_t>(m_points.Count()); }
    // Null unless index is below the count.
    const CollectionPoint* CollectionPointAt(int32_t index) const;

    int32_t GroupA(int32_t i) const { return i >= 0 && i < 4 ? m_groupA[i] : -1; }
    int32_t GroupB(int32_t i) const { return i >= 0 && i < 27 ? m_groupB[i] : -1; }
    int32_t GroupC(int32_t i) const { return i == 0 ? m_groupC : -1; }
    int32_t GroupD() const { return m_groupD; }
    int32_t GroupE(int32_t i) const { return i == 0 ? m_groupE : -1; }
    int32_t GroupF(int32_t i) const { return i >= 0 && i < 6 ? m_groupF[i] : -1; }
    int32_t GroupG(int32_t i) const { return i >= 0 && i < 4 ? m_groupG[i] : -1; }
    // Slot counts: A and B together 4 when any A value is set, else 27 when
    // any B value is set, else 0; C and E 1 or 0; F 6 or 0; G 4 or 0.
    int32_t SlotCountAB() const;
    int32_t SlotCountC() const { return m_groupC >= 0 ? 1 : 0; }
    int32_t SlotCountE() const { return m_groupE >= 0 ? 1 : 0; }
    int32_t SlotCountF() const;
    int32_t SlotCountG() const;

    // Of the current village (nothing without game data): the decoration
    // record's house slots (group A, maps 100 and 120) and decoration slots
    // (group B, maps 110 and 130); the display id of facility 0 (C, map 301),
    // 5 (D, map 600) and 3 (E, map 302); the look record's six display ids
    // (F, maps 200 and 201); facility 9's four display ids (G, map 650).
    void CaptureGroupA();
    void CaptureGroupB();
    void CaptureGroupC();
    void CaptureGroupD();
    void CaptureGroupE();
    void CaptureGroupF();
    void CaptureGroupG();
    // Captures the groups that belong to map, in the order A, B, C, G, D, E,
    // F.
    void CaptureForMap(int32_t mapId);

    // Test hooks.
    void SetGroupA(int32_t i, int32_t id)
    {
        if (i >= 0 && i < 4)
            m_groupA[i] = id;
    }
    void SetGroupB(int32_t i, int32_t id)
    {
        if (i >= 0 && i < 27)
            m_groupB[i] = id;
    }

private:
    void Reset();

    CFixedVector<CollectionPoint> m_points;
    CollectionPoint m_storage[kCollectionPointCapacity] = {};
    int32_t m_groupA[4];
    int32_t m_groupB[27];
    int32_t m_groupC;
    int32_t m_groupD;
    int32_t m_groupE;
    int32_t m_groupF[6];
    int32_t m_groupG[4];
};

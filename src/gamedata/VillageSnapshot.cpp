/*
 * Copies object ids out of the current village into plain arrays, so that later changes to the
 * village do not show here until the next capture. The constructor sets every group to -1,
 * CaptureForMap then picks the capture methods by map id, and the accessors and slot counts read
 * the result. Collection points come in separately, through AddCollectionPoint.
 */
#include "gamedata/VillageSnapshot.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

namespace {

bool AnySet(const int32_t* values, int32_t count)
{
    // Id 0 counts as set; negative values alone mean none.
    for (int32_t i = 0; i < count; ++i)
        if (values[i] >= 0)
            return true;
    return false;
}

}  // namespace

CVillageSnapshot::CVillageSnapshot()
{
    // Done in the body because m_storage is declared after m_points and is not yet initialized
    // while m_points is being constructed.
    m_points.Attach(m_storage, kCollectionPointCapacity);
    Reset();
}

CVillageSnapshot::~CVillageSnapshot()
{
    Reset();
    m_points.Clear();
}

void CVillageSnapshot::Reset()
{
    // The group members have no initializers in the class, so these loops give them their first
    // values.
    for (int32_t& v : m_groupA)
        v = -1;
    for (int32_t& v : m_groupB)
        v = -1;
    m_groupC = m_groupD = m_groupE = -1;
    for (int32_t& v : m_groupF)
        v = -1;
    for (int32_t& v : m_groupG)
        v = -1;
}

void CVillageSnapshot::AddCollectionPoint(const CollectionPoint& entry)
{
    if (m_points.Count() < kCollectionPointCapacity)
        m_points.PushBack(entry);
}

const CVillageSnapshot::CollectionPoint* CVillageSnapshot::CollectionPointAt(int32_t index) const
{
    if (index < 0 || index >= GetCollectionPointCount())
        return nullptr;
    return &m_points[static_cast<uint32_t>(index)];
}

int32_t CVillageSnapshot::SlotCountAB() const
{
    // Group A wins even when B is set too. The result is the full group size, not the number of
    // ids set: with A holding -1, 7, -1, -1 it is 4, so a caller looping over the slots must
    // expect -1 among them.
    if (AnySet(m_groupA, 4))
        return 4;
    return AnySet(m_groupB, 27) ? 27 : 0;
}

int32_t CVillageSnapshot::SlotCountF() const { return AnySet(m_groupF, 6) ? 6 : 0; }

int32_t CVillageSnapshot::SlotCountG() const { return AnySet(m_groupG, 4) ? 4 : 0; }

void CVillageSnapshot::CaptureGroupA()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    // Without a village the group keeps its earlier values; it is not set back to -1.
    if (village == nullptr)
        return;
    for (int32_t i = 0; i < 4; ++i)
        m_groupA[i] = village->GetDecorationRecord().GetHouseSlot(i);
}

void CVillageSnapshot::CaptureGroupB()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return;
    for (int32_t i = 0; i < 27; ++i)
        m_groupB[i] = village->GetDecorationRecord().GetDecorationSlot(i);
}

namespace {

// Null without game data or without a current village; the captures below then leave their groups
// as they were.
const CVillageData* SnapshotVillage()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

}  // namespace

void CVillageSnapshot::CaptureGroupC()
{
    if (const CVillageData* village = SnapshotVillage())
        m_groupC = village->GetFacility(0)->GetDisplayId(0);
}

void CVillageSnapshot::CaptureGroupD()
{
    if (const CVillageData* village = SnapshotVillage())
        m_groupD = village->GetFacility(5)->GetDisplayId(0);
}

void CVillageSnapshot::CaptureGroupE()
{
    if (const CVillageData* village = SnapshotVillage())
        m_groupE = village->GetFacility(3)->GetDisplayId(0);
}

void CVillageSnapshot::CaptureGroupF()
{
    if (const CVillageData* village = SnapshotVillage())
        for (int32_t i = 0; i < 6; ++i)
            m_groupF[i] = village->GetLookRecord().GetDisplayId(i);
}

void CVillageSnapshot::CaptureGroupG()
{
    if (const CVillageData* village = SnapshotVillage())
        for (int32_t i = 0; i < 4; ++i)
            m_groupG[i] = village->GetFacility(9)->GetDisplayId(i);
}

void CVillageSnapshot::CaptureForMap(int32_t mapId)
{
    // No map id appears in two tests, so a call captures at most one group: 110 fills B alone.
    // Nothing is reset here, so groups captured earlier keep their ids, and an unlisted map
    // changes nothing.
    if (mapId == 100 || mapId == 120)
        CaptureGroupA();
    if (mapId == 110 || mapId == 130)
        CaptureGroupB();
    if (mapId == 301)
        CaptureGroupC();
    if (mapId == 650)
        CaptureGroupG();
    if (mapId == 600)
        CaptureGroupD();
    if (mapId == 302)
        CaptureGroupE();
    if (mapId == 200 || mapId == 201)
        CaptureGroupF();
}

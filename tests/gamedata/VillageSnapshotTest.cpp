/*
 * Checks which groups a snapshot captures for a map number and how many slots it then reports. A
 * value of -1 marks an empty slot, and the captured values are compared with those the booted
 * village holds. The second test fills a snapshot by hand to check the slot counts and the limit
 * on collection points.
 */
#include "gamedata/VillageSnapshot.h"

#include "VillageTestFixture.h"

namespace {

// The groups a loading map captures from the current village, and the slot
// counts its map parts read.
class VillageSnapshotTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        Boot();
    }

    static bool AllEmpty(const CVillageSnapshot& s)
    {
        for (int32_t i = 0; i < 27; ++i)
            if (s.GroupA(i) != -1 || s.GroupB(i) != -1 || s.GroupC(i) != -1 || s.GroupE(i) != -1 || s.GroupF(i) != -1 ||
                s.GroupG(i) != -1)
                return false;
        return s.GroupD() == -1;
    }
};

TEST_F(VillageSnapshotTest, EachMapCapturesOnlyItsGroups)
{
    // A new village holds its house in slot 100.
    ASSERT_GE(Village().GetDecorationRecord().GetHouseSlot(0), 0);
    {
        CVillageSnapshot snapshot;
        snapshot.CaptureForMap(120);
        // The slot was asserted to be at least 0 above, so this cannot pass by comparing -1 with
        // -1.
        EXPECT_EQ(snapshot.GroupA(0), Village().GetDecorationRecord().GetHouseSlot(0));
        EXPECT_EQ(snapshot.GroupC(0), -1);
        EXPECT_EQ(snapshot.SlotCountAB(), 4);
    }
    {
        CVillageSnapshot snapshot;
        snapshot.CaptureForMap(301);
        EXPECT_EQ(snapshot.GroupC(0), Village().GetFacility(0)->GetDisplayId(0));
        EXPECT_EQ(snapshot.GroupA(0), -1);
        EXPECT_EQ(snapshot.SlotCountAB(), 0);
    }
    for (const int32_t map : {0, 101, 140, 303, 999}) {
        CVillageSnapshot snapshot;
        snapshot.CaptureForMap(map);
        EXPECT_TRUE(AllEmpty(snapshot)) << map;
        EXPECT_EQ(snapshot.SlotCountAB() + snapshot.SlotCountC() + snapshot.SlotCountE() + snapshot.SlotCountF() +
                      snapshot.SlotCountG(),
                  0)
            << map;
    }
}

TEST_F(VillageSnapshotTest, SlotCountsAndTheCollectionPointLimit)
{
    CVillageSnapshot snapshot;
    snapshot.SetGroupA(2, 9);
    // One filled entry at index 2 gives 4 slots, so the count is not the number of filled entries.
    // An entry at index 26, the last one, gives all 27.
    EXPECT_EQ(snapshot.SlotCountAB(), 4);
    snapshot.SetGroupA(2, -1);
    snapshot.SetGroupB(26, 3);
    EXPECT_EQ(snapshot.SlotCountAB(), 27);

    // The 101st point is dropped and the first 100 keep their order.
    for (int32_t i = 0; i < 101; ++i)
        snapshot.AddCollectionPoint({i, 0, 0, i});
    EXPECT_EQ(snapshot.GetCollectionPointCount(), 100);
    EXPECT_EQ(snapshot.CollectionPointAt(99)->objectId, 99);
    EXPECT_EQ(snapshot.CollectionPointAt(100), nullptr);
}

}  // namespace

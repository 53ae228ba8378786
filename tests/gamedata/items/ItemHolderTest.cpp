#include "gamedata/items/ItemHolder.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kVillageCollectPointKey = 76;
constexpr int32_t kDrawTableKey = 26;

CItemStack Stack(int32_t item, uint8_t count) { return CItemStack(CItemId(item), count); }

// Holders over ItemParam rows 100 (display 7) and 101 (display 8), three
// collection-point rows and their draw rows, on a new game of day 1.
class ItemHolderTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        Attach(kItemKey, "size 140\nrow 100\ns32 40 7\nu8 123 99\nrow 101\ns32 40 8\nu8 123 99\n");
        // u8 8 gathers a day, s8 9 refill period, u8 10 first day, u8 11
        // waits for the gathers to run out.
        Attach(kVillageCollectPointKey, "size 12\n"
                                        "row 0\ns32 4 500\nu8 8 2 3 0 0\n"
                                        "row 1\ns32 4 500\nu8 8 2 3 0 1\n"
                                        "row 2\ns32 4 501\nu8 8 1 0 5 0\n");
        Attach(kDrawTableKey, "size 60\nrow 500\ns16 0 100\nu8 40 10\nrow 501\ns16 0 101\nu8 40 10\n");
        Boot();
    }

    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }
};

TEST_F(ItemHolderTest, StacksAreAddedUpToTheCapacityAndTakenInListOrder)
{
    CVillageSlotHolder one;
    EXPECT_TRUE(one.AddStack(Stack(100, 2)));
    EXPECT_FALSE(one.AddStack(Stack(100, 2)));  // the same item is refused too
    EXPECT_EQ(one.GetDisplayId(), 7);

    CItemHolder180 five;
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(five.AddStack(Stack(i == 1 ? 101 : 100, uint8_t(i + 1))));
    EXPECT_FALSE(five.AddStack(Stack(100, 1)));
    while (five.GetStackCount() > 3)
        five.Take(3);
    ASSERT_TRUE(five.Take(1));
    EXPECT_EQ(five.GetTakenDisplayId(), 8);
    ASSERT_EQ(five.GetStackCount(), 2u);
    EXPECT_EQ(five.StackAt(1)->GetCount(), 3u);  // the old third
    EXPECT_FALSE(five.Take(2));
    EXPECT_EQ(five.StackAt(2), nullptr);

    EXPECT_TRUE(five.HasItems());
    five.SetEnabled(false);
    EXPECT_FALSE(five.HasItems());
}

// Refill period 3: the day the countdown is 0 starts it (2 left, closed);
// two days later the point opens. A point that waits for its gathers keeps
// countdown 0 while some are left; one whose first day is 5 stays closed.
TEST_F(ItemHolderTest, CollectionPointsRefillByTheirRows)
{
    CVillageData& village = Village();
    CItemHolder88& point = *village.GetStock88(0);
    point.SetCountdown(0);
    point.DailyUpdate();
    EXPECT_EQ(point.GetCountdown(), 2);
    EXPECT_EQ(point.GetGathersLeft(), 2);
    EXPECT_FALSE(point.IsAvailable());
    point.DailyUpdate();
    point.DailyUpdate();
    EXPECT_EQ(point.GetCountdown(), 0);
    EXPECT_TRUE(point.IsAvailable());

    CItemHolder88& waiting = *village.GetStock88(1);
    waiting.SetCountdown(0);
    waiting.SetGathersLeft(1);
    waiting.DailyUpdate();
    EXPECT_EQ(waiting.GetCountdown(), 0);
    EXPECT_TRUE(waiting.IsAvailable());

    CItemHolder88& late = *village.GetStock88(2);
    late.SetCountdown(0);
    late.DailyUpdate();
    EXPECT_FALSE(late.IsAvailable());  // day 1 of 5
    // A point past the table's rows keeps its countdown: the day's pass
    // leaves it alone.
    village.GetStock88(3)->SetCountdown(4);
    village.UpdateHoldersForDay();
    EXPECT_EQ(village.GetStock88(3)->GetCountdown(), 4);
}

TEST_F(ItemHolderTest, AnEventBoxCountdownStopsAtZeroAndMinusOneStays)
{
    for (const int32_t start : {1, 0, -1}) {
        CItemHolder180& box = *Village().GetStock180(0);
        box.SetValueA(start);
        Village().UpdateHoldersForDay();
        Village().UpdateHoldersForDay();
        EXPECT_EQ(box.GetValueA(), start == 1 ? 0 : start);
    }
    // A box switched off keeps its countdown.
    CItemHolder180& off = *Village().GetStock180(1);
    off.SetValueA(3);
    off.SetEnabled(false);
    Village().UpdateHoldersForDay();
    EXPECT_EQ(off.GetValueA(), 3);
}

TEST_F(ItemHolderTest, SaveFormsComeBackAndACountOf7ReadsFiveStacks)
{
    CItemHolder180 box;
    box.AddStack(Stack(100, 4));
    box.SetFlag(3, true);
    box.SetFlag(8, true);  // no ninth flag
    *box.RegisterAt(7) = -5;
    box.SetValueA(-1);
    std::vector<uint8_t> form(CItemHolder180::kSaveSize, 0xAB);
    box.WriteSave(form);
    EXPECT_EQ(LoadLe32(form.data()), 1u);
    EXPECT_EQ(form[4 + 4 * 1], 0xAB);  // record slots past the count are left
    EXPECT_EQ(form[56], 0x08);
    EXPECT_EQ(LoadLe16(form.data() + 58), 0xFFFF);
    CItemHolder180 back;
    back.ReadSave(form);
    EXPECT_EQ(back.GetStackCount(), 1u);
    EXPECT_TRUE(back.TestFlag(3));
    EXPECT_EQ(*back.RegisterAt(7), -5);
    EXPECT_EQ(back.GetValueA(), -1);

    StoreLe32(form.data(), 7);
    back.ReadSave(form);
    EXPECT_EQ(back.GetStackCount(), 5u);

    CItemHolder88 point;
    point.SetDrawOverride(1234);
    point.SetCountdown(-1);
    std::vector<uint8_t> pointForm(CItemHolder88::kSaveSize, 0xAB);
    point.WriteSave(pointForm);
    EXPECT_EQ(pointForm[23], 0);  // reserved bytes are zero
    CItemHolder88 pointBack;
    pointBack.ReadSave(pointForm);
    EXPECT_EQ(pointBack.GetDrawOverride(), 1234);
    EXPECT_EQ(pointBack.GetCountdown(), -1);
}

// The village image check's holder tests: a count below 0, a countdown or an
// override below -1 refuse the form; -1 passes.
TEST_F(ItemHolderTest, SavedChecksRefuseNegativeCountsAndCountdownsBelowMinusOne)
{
    std::vector<uint8_t> box(CItemHolder180::kSaveSize, 0);
    std::vector<uint8_t> point(CItemHolder88::kSaveSize, 0);
    std::vector<uint8_t> slot(CVillageSlotHolder::kSaveSize, 0);
    EXPECT_TRUE(CItemHolder180::IsValidSaved(box) && CItemHolder88::IsValidSaved(point) &&
                CVillageSlotHolder::IsValidSaved(slot));
    StoreLe16(box.data() + 58, 0xFFFF);
    point[13] = 0xFF;
    StoreLe32(point.data() + 8, 0xFFFFFFFF);
    EXPECT_TRUE(CItemHolder180::IsValidSaved(box) && CItemHolder88::IsValidSaved(point));
    StoreLe16(box.data() + 58, 0xFFFE);
    EXPECT_FALSE(CItemHolder180::IsValidSaved(box));
    point[13] = 0xFE;
    EXPECT_FALSE(CItemHolder88::IsValidSaved(point));
    point[13] = 0;
    StoreLe32(point.data() + 8, 0xFFFFFFFE);
    EXPECT_FALSE(CItemHolder88::IsValidSaved(point));
    StoreLe32(slot.data(), 0xFFFFFFFF);
    EXPECT_FALSE(CVillageSlotHolder::IsValidSaved(slot));
    EXPECT_FALSE(CVillageSlotHolder::IsValidSaved(std::span<const uint8_t>(slot.data(), 4)));
}

}  // namespace

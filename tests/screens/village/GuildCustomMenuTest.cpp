/*
 * Works the guild decoration screen through pad presses and checks the village's decoration slots
 * it writes. The fixture fills an item table with parts, gives the village some of them, stores
 * the wanted page and opens the screen. Moving left or right on a row writes the chosen part's
 * object to its slot at once, so the tests read slots without confirming first. Leaving after a
 * change goes through a question, and the answer decides whether the slots return to their earlier
 * contents.
 */
#include "screens/village/GuildCustomMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "menu/UiSystem.h"

namespace {

using shoptest::ColourOf;

constexpr uint32_t kLeft = menupad::kLeft, kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kL = 0x100, kR = 0x200;

// Parts (decorations, kind 27; ItemParam s16 118 the part kind, s32 40 the
// object): 900 (kind 16, object 300, marked '*'), 901 (kind 16, object
// 301), 902 (kind 14, object 302), 910 (kind 100, object 200: the house),
// 7100 (kind 100, object 7100: the split house), 911 (kind 101, object 311)
// and 920 (a negative kind).
class GuildCustomMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6100, "Undo?"}, {6101, "Undo and leave?"}, {6110, "Sure?"}});
        // 900 and 901 share kind 16 and so fall into one category; the mark is what sets them
        // apart in the test of slots 18 to 22.
        part(900, 16, 300, '*');
        part(901, 16, 301);
        part(902, 14, 302);
        part(910, 100, 200);
        part(7100, 100, 7100);
        part(911, 101, 311);
        part(920, -1, 320);
        // One part more than a category offers: ids 1000 to 1128, objects 400 to 528.
        for (uint32_t i = 0; i < 129; ++i)
            part(1000 + i, 13, int32_t(400 + i));
    }
    // Builds a 140-byte item row by byte offset. The default mark only has to differ from '*'.
    void part(uint32_t item, int16_t kind, int32_t object, uint8_t mark = 27)
    {
        m_items.AddRow(item, CParamRowBuilder(140)
                                 .S32(0, int32_t(item))
                                 .S32(40, object)
                                 .S16(118, kind)
                                 .U8(121, mark)
                                 .U8(123, 1)
                                 .Bytes());
    }
    CGuildCustomMenu* OpenScreen(int32_t page, std::initializer_list<int32_t> owned)
    {
        // Boot comes first because the village must exist before parts are added; parts and page
        // are in place before the screen opens.
        Boot();
        for (int32_t item : owned)
            EXPECT_TRUE(Village()->GetDecorationSet().Add(item)) << item;
        UiValueSet(CGuildCustomMenu::kPageValue, page);
        auto* menu = Open<CGuildCustomMenu>(CGuildCustomMenu::kFlag);
        EXPECT_EQ(menu->GetStep(), CGuildCustomMenu::kStepMain);
        return menu;
    }
    static CVillageData* Village() { return GetGameData()->GetCurrentVillage(); }
    static int32_t Slot(int32_t slot) { return Village()->GetDecorationRecord().GetSlot(slot); }
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        // Rows count from 0 in the tests but from 01 in the layout, so row 0 is the item ending in
        // "_01".
        char name[40];
        std::snprintf(name, sizeof(name), "Custom_Ｉｔｅｍ_set_%02d", row + 1);
        return DialogFindItem(Find(CGuildCustomMenu::kLayout, {name}), item);
    }
};

TEST_F(GuildCustomMenuTest, LAndRWrapBetweenPagesOneAndFiveAndPageZeroIgnoresThem)
{
    CGuildCustomMenu* menu = OpenScreen(5, {});
    // The cases build on one another, starting at page 5: 5 to 1, back to 5, then 4, then 5.
    struct Case
    {
        uint32_t button;
        int32_t page;
    } cases[] = {{kR, 1}, {kL, 5}, {kL, 4}, {kR, 5}};
    for (const Case& c : cases) {
        Press(c.button);
        // An empty pad between the cases keeps the two kL in a row apart as separate presses.
        Press(0);
        EXPECT_EQ(menu->GetPage(), c.page);
        EXPECT_EQ(UiValueGet(CGuildCustomMenu::kPageValue), c.page);
    }
    menu->SetPage(0);
    Press(kR);
    Press(0);
    EXPECT_EQ(menu->GetPage(), 0);
}

TEST_F(GuildCustomMenuTest, AMarkedPartOnSlot16AlsoDressesSlots18To22AndCancelCanUndoIt)
{
    CGuildCustomMenu* menu = OpenScreen(1, {900, 901, 902, 920});
    // Categories count even when the village owns nothing for them: three here, with parts for the
    // first two only.
    ASSERT_EQ(menu->GetUsedCategories(), 3);
    EXPECT_EQ(menu->GetCategory(0).count, 2);
    EXPECT_EQ(menu->GetCategory(1).count, 1);  // 920's negative kind is never offered
    // The cursor starts on 900, so right reaches 901, which has no mark and leaves slot 18 empty
    // at -1.
    Press(kRight);
    EXPECT_EQ(Slot(16), 301);
    EXPECT_EQ(Slot(18), -1);
    Press(kLeft);
    EXPECT_EQ(Slot(16), 300);
    const int32_t marked[5] = {1002, 1003, 1004, 1005, 1020};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Slot(18 + i), marked[i]) << i;
    // Cancel asks (the second answer stays), then yes undoes the page.
    Press(kCancel);
    ASSERT_EQ(menu->GetStep(), CGuildCustomMenu::kStepQuestion);
    // The question opens on its second answer, so deciding at once keeps both the screen and the
    // change.
    Press(kDecide);
    EXPECT_EQ(menu->GetStep(), CGuildCustomMenu::kStepMain);
    EXPECT_EQ(Slot(16), 300);
    Press(kCancel);
    // Up moves to the first answer.
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(Slot(16), -1);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Slot(18 + i), -1) << i;
    EXPECT_EQ(UiFlagGet(CGuildCustomMenu::kFlag), 0);
    EXPECT_TRUE(menu->IsFinished());
}

TEST_F(GuildCustomMenuTest, LAfterAChangeAsksAndNoRestoresAndStays)
{
    CGuildCustomMenu* menu = OpenScreen(1, {900, 901});
    Press(kRight);
    ASSERT_EQ(Slot(16), 301);
    Press(kL);
    ASSERT_EQ(menu->GetStep(), CGuildCustomMenu::kStepQuestion);
    Press(kDecide);  // the second answer
    EXPECT_EQ(menu->GetPage(), 1);
    // Unlike the question after cancel, the second answer here undoes the change, and the page
    // does not turn.
    EXPECT_EQ(Slot(16), -1);
    EXPECT_EQ(menu->GetStep(), CGuildCustomMenu::kStepMain);
}

TEST_F(GuildCustomMenuTest, TheSplitHouseGreysAndSkipsItsPartRows)
{
    CGuildCustomMenu* menu = OpenScreen(0, {910, 7100, 911});
    ASSERT_EQ(menu->GetUsedCategories(), 4);
    EXPECT_EQ(menu->GetCategory(0).count, 2);
    // Right onto the split house: page 0 writes all four slots.
    Press(kRight);
    EXPECT_EQ(menu->ChosenPart(0), 7100);
    EXPECT_EQ(Slot(100), 7100);
    // 311 comes from 911, the only owned part of kind 101, although its row was never touched.
    // Nothing owned fits slot 103, so it holds -1.
    EXPECT_EQ(Slot(101), 311);
    EXPECT_EQ(Slot(103), -1);
    for (int32_t row = 1; row < 4; ++row)
        EXPECT_EQ(ColourOf(RowItem(row, "txt_item")), 2) << row;
    EXPECT_EQ(ColourOf(RowItem(0, "txt_item")), 1);
    // Rows 1 to 3 are greyed, so the cursor jumps from 0 to 4 and back.
    Press(kDown);
    EXPECT_EQ(menu->GetMainCursor().GetIndex(), 4);  // the OK row
    Press(kUp);
    EXPECT_EQ(menu->GetMainCursor().GetIndex(), 0);
    // OK with the split house changed asks first; yes keeps it.
    Press(kDown);
    Press(kDecide);
    ASSERT_EQ(menu->GetStep(), CGuildCustomMenu::kStepQuestion);
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(Slot(100), 7100);
    EXPECT_EQ(UiFlagGet(CGuildCustomMenu::kFlag), 0);
}

TEST_F(GuildCustomMenuTest, NoMoreThan128PartsAreOfferedToACategory)
{
    // Fills the set in a loop, which OpenScreen's fixed list of parts does not suit.
    Boot();
    for (uint32_t i = 0; i < 129; ++i)
        ASSERT_TRUE(Village()->GetDecorationSet().Add(int32_t(1000 + i)));
    UiValueSet(CGuildCustomMenu::kPageValue, 4);
    auto* menu = Open<CGuildCustomMenu>(CGuildCustomMenu::kFlag);
    ASSERT_EQ(menu->GetUsedCategories(), 5);
    // Slot 13 matches the kind of the 129 parts, so this category is the one that reaches the
    // limit.
    EXPECT_EQ(menu->GetCategory(4).slot, 13);
    EXPECT_EQ(menu->GetCategory(4).count, 128);
}

}  // namespace

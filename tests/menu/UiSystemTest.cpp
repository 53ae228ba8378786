/*
 * Checks the tables of UI values and flags, what a hold mask stops in the running menu, and the
 * village facts that menus read. The first two tests build their own CUiSystem and run without the
 * g_uiSystem singleton, while the hold test goes through the global menu and overlay managers one
 * frame at a time. The village tests gather ten facts into one row and compare the whole row, so a
 * fact that switches on by mistake fails as surely as one that stays off.
 */
#include "menu/UiSystem.h"

#include "MenuTestSupport.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/VillageData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/FlagScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(UiSystemTest, FreshTablesHoldTheirDefaults)
{
    CUiSystem ui;
    for (int32_t i = 0; i < CUiSystem::kValueCount; ++i) {
        int32_t expected = 0;
        // Indices 8, 15, 48, 49 and 92 start with a value of their own; for every other index no
        // case matches and expected stays 0.
        switch (i) {
        case 8:
            expected = 1;
            break;
        case 15:
            expected = 8000;
            break;
        case 48:
        case 49:
            expected = 3;
            break;
        case 92:
            expected = -1;
            break;
        }
        EXPECT_EQ(ui.ValueAt(i), expected) << i;
    }
    for (int32_t f = 0; f < CUiSystem::kFlagCount; ++f)
        EXPECT_EQ(ui.FlagAt(f), 0) << f;
}

TEST(UiSystemTest, FlagsKeepTheLowByteAndIndicesOutsideTheTablesAreIgnored)
{
    CUiSystem ui;
    // 0x101 is 257, whose low byte is 1; 0x100 below has a low byte of 0, so writing a non-zero
    // number can clear a flag.
    ui.SetFlagAt(5, 0x101);
    EXPECT_EQ(ui.FlagAt(5), 1);
    ui.SetFlagAt(5, 0x100);
    EXPECT_EQ(ui.FlagAt(5), 0);
    // A signed byte would give 200 back as -56, so this also fixes the unsigned reading.
    ui.SetFlagAt(39, 200);
    EXPECT_EQ(ui.FlagAt(39), 200);

    // Out of range writes must be dropped and reads of the same indices give 0. Value 113 is read
    // as well, to show that the refused write to 114 did not land on its neighbour.
    ui.SetFlagAt(93, 1);
    ui.SetFlagAt(-1, 1);
    ui.SetValueAt(114, 7);
    EXPECT_EQ(ui.FlagAt(93), 0);
    EXPECT_EQ(ui.FlagAt(-1), 0);
    EXPECT_EQ(ui.ValueAt(114), 0);
    EXPECT_EQ(ui.ValueAt(113), 0);

    // Without the singleton the free functions read 0 and write nothing.
    ASSERT_EQ(g_uiSystem, nullptr);
    UiFlagSet(0, 1);
    EXPECT_EQ(UiFlagGet(0), 0);
    // Index 92 holds -1 in a fresh table, so a 0 here shows that no table was read.
    EXPECT_EQ(UiValueGet(92), 0);
}

}  // namespace

namespace {

using menutest::MenuTest;

// The walker starts with its left edge at 10 and moves 100 to the right over 30 frames at an even
// speed, then loops. At frame 15 its left edge is therefore at 10 + 100 * 15 / 30 = 60.
constexpr const char* kWalker = R"(dialog Walk rect=0,0,480,272 schedules=walk,-,-,-,-
  item walker
    shape MonoRect rect=10,10,30,30 colour=#FFFFFFFF
    control Static
animation move length=30
  track position
    key frame=0 mode=1 curve=linear value=0,0
    key frame=30 mode=1 curve=linear value=100,0
schedule walk length=30
  target walker
    key start=0 length=30 kind=animation play=loop target=move
)";

// Screen maker for slot 6 in the test below. It ignores its argument and passes 84, the flag that
// the test raises.
CSequence* MakeTutorial(int32_t) { return NewInHeap<CFlagScreen>(kHeapGameResource, 84, false); }

TEST_F(MenuTest, AHoldMaskStillMakesScreensButFreezesLayouts)
{
    RegisterLayout("Test", "Walk.drb", 3, kWalker);
    g_menuManager->SelectSet("Test");
    g_menuManager->OpenLayout("Walk", "Walk", 0);
    CLayoutDialog* dialog = g_menuManager->FindLayout("Walk");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->PlayPrimaryAnimation(0));
    CLayoutControl* walker = dialog->FindItem("walker");
    ASSERT_NE(walker, nullptr);
    Frames(15);
    float moving[4];
    walker->GetAnimatedRect(moving);
    EXPECT_NEAR(moving[0], 60, 1);

    COverlayManager::SetScreenMaker(6, &MakeTutorial);
    // The hold is added before the flag goes up, so a screen found afterwards can only have been
    // made during held frames.
    SeHoldAdd(kHoldPause);
    UiFlagSet(84, 1);
    Frames(10);
    float held[4];
    walker->GetAnimatedRect(held);
    // The comparison is exact because a frozen layout must not advance at all, not even by a
    // fraction of a frame.
    EXPECT_EQ(held[0], moving[0]);
    EXPECT_NE(g_overlayManager->GetScreen(6), nullptr);

    SeHoldRemove(kHoldPause);
    // Frame 18 is still short of the loop at 30, so the walker can only be further right than
    // before.
    Frames(3);
    walker->GetAnimatedRect(held);
    EXPECT_GT(held[0], moving[0]);
}

class VillageMenuFactsTest : public GameDataTestHeaps
{
protected:
    void TearDown() override
    {
        // The first half of the test runs without game data, so a failure there can leave none to
        // destroy. What exists has to go before the base teardown.
        if (CGameData* data = GetGameData()) {
            data->Shutdown();
            DestroyGameData();
        }
        GameDataTestHeaps::TearDown();
    }

    // The six tests for the own village, then bits 0..3 for album card 0.
    static std::vector<int32_t> Facts()
    {
        return {TestVillageMenuBit0(-1), TestVillageMenuBit1(-1), TestVillageMenuBit2(-1), TestVillageMenuBit3(-1),
                TestVillageFlag975(),    TestVillageFlag979(),    TestVillageMenuBit0(0),  TestVillageMenuBit1(0),
                TestVillageMenuBit2(0),  TestVillageMenuBit3(0)};
    }

    // The kitchen record's second grade, as a loaded save holds it.
    static void SetKitchenSecondGrade(CVillageData& village, uint8_t grade)
    {
        // The village is saved, one byte is changed and the form is loaded again, so the other
        // fields keep the values they had. The + 1 selects the second byte of the kitchen record.
        std::vector<uint8_t> form(CVillageData::kSaveSize);
        village.WriteSave(CVillageData::SaveDest(form.data(), form.size()));
        form[CVillageData::kCoreOffset + CVillageCore::kKitchenOffset + 1] = grade;
        village.ReadSave(CVillageData::SaveSource(form.data(), form.size()));
    }
};

TEST_F(VillageMenuFactsTest, OwnVillageFactsComeFromItsProgressAndKitchen)
{
    const std::vector<int32_t> none(10, 0);
    EXPECT_EQ(Facts(), none);  // no game data
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    EXPECT_EQ(Facts(), none);  // a new game

    struct Case
    {
        const char* name;
        void (*set)(CGameData&);
        std::vector<int32_t> expected;
    };
    // Columns follow the order in Facts: flag 974 sets column 2, bit 2 of the own village, and
    // course 4 sets column 3. A grade byte of 0xFF counts as -1 and leaves the row empty. The last
    // four columns stay 0 throughout, since none of this concerns album card 0.
    const Case cases[] = {
        {"story cleared",
         [](CGameData& d) { d.GetVillageProgress()->SetStoryCleared(); },
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"kitchen second grade 1",
         [](CGameData& d) { SetKitchenSecondGrade(*d.GetVillage(0), 1); },
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"kitchen second grade -1", [](CGameData& d) { SetKitchenSecondGrade(*d.GetVillage(0), 0xFF); }, none},
        {"flag 974",
         [](CGameData& d) { d.GetVillageProgress()->GetFlags().Set(974, true); },
         {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"flag 975",
         [](CGameData& d) { d.GetVillageProgress()->GetFlags().Set(975, true); },
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"flag 979",
         [](CGameData& d) { d.GetVillageProgress()->GetFlags().Set(979, true); },
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"course 4 open",
         [](CGameData& d) { d.GetVillage(0)->GetRaceCourseRecord().SetCourse(4, 1); },
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the facts set by earlier cases would still be on in the later rows.
        data->ClearAll();
        c.set(*data);
        EXPECT_EQ(Facts(), c.expected);
    }
}

}  // namespace

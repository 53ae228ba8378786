/*
 * Opens the message box from the sample System layouts and checks how its wooden frame shrinks to
 * the text, stays centred, and handles answers and sounds. Open publishes the message and icon as
 * UI values and then opens the layout, and the checks read the result without running a frame.
 * Answers come back through UI value 92, and value 93 chooses the closing sound. Close and the
 * purge after it let one test go through several boxes.
 */
#include "menu/MenuWoodFrame.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "sound/SePlayer.h"

#include <string>

namespace {

using menutest::MenuTest;
using menutest::TestPad;

// The sample disc's "System" layouts, written from their source.
std::vector<uint8_t> SampleSystemLayouts()
{
    std::vector<uint8_t> image;
    std::string error;
    // A non-fatal check is used because the fatal ASSERT macros only compile in functions
    // returning void. If writing fails, the error text is reported and the image is returned as it
    // stands.
    EXPECT_TRUE(drbtool::WriteFromFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt",
                                       &image, &error))
        << error;
    return image;
}

class MenuWoodFrameTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The texts cover the sizing limits: ten characters, six lines, 27 and 26 characters, an
        // empty text, and two short lines.
        LoadMessages(5, {{1, "0123456789"},
                         {2, "a\nb\nc\nd\ne\nf"},
                         {3, std::string(27, 'x')},
                         {4, std::string(26, 'x')},
                         {5, ""},
                         {6, "one\ntwo"}});
        WriteHostFile("menu/System.drb", SampleSystemLayouts());
        ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/System.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("System", "System.drb", nullptr), 1);
    }
    void TearDown() override
    {
        // Runs before the base teardown, while the menu manager is still there to close the
        // layout. A test may have closed it already.
        Close();
        MenuTest::TearDown();
    }
    CMenuWoodFrame* Open(int32_t messageId, int32_t icon = 0)
    {
        // These values say which message and icon to show. They have to be set before OpenLayout,
        // because the frame is already sized when that call returns.
        UiValueSet(95, 5);
        UiValueSet(94, messageId);
        UiValueSet(96, icon);
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout("Layout_Dialpg_Info_b2", "Layout_Dialpg_Info_b2", 2);
        return dynamic_cast<CMenuWoodFrame*>(LayoutFindSubDialog("Layout_Dialpg_Info_b2", "Dialog_1b"));
    }
    static void Close() { g_menuManager->CloseLayout("Layout_Dialpg_Info_b2", 1, true); }
    // A missing item is reported as a failure and counted as hidden, so a renamed piece does not
    // crash the count.
    static bool Shown(CMenuWoodFrame* frame, const char* format, int32_t n)
    {
        char name[32];
        std::snprintf(name, sizeof(name), format, n);
        CLayoutControl* item = frame->FindItem(name);
        EXPECT_NE(item, nullptr) << name;
        return item != nullptr && item->IsVisible();
    }
    // Rows and columns still shown.
    static std::pair<int32_t, int32_t> Size(CMenuWoodFrame* frame)
    {
        int32_t rows = 0, columns = 0;
        for (int32_t n = 1; n <= CMenuWoodFrame::kMaxRows; ++n)
            rows += Shown(frame, "wood_CL%d", n) ? 1 : 0;
        for (int32_t n = 1; n <= CMenuWoodFrame::kMaxColumns; ++n)
            columns += Shown(frame, "wood_TC%d", n) ? 1 : 0;
        return {rows, columns};
    }
};

struct FrameCase
{
    int32_t messageId;
    int32_t rows, columns;  // r and c: rows r..7 and columns c..17 are hidden
};

class WoodFrameSizeTest : public MenuWoodFrameTest, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(WoodFrameSizeTest, ShrinksAroundTheText)
{
    CMenuWoodFrame* frame = Open(GetParam().messageId);
    ASSERT_NE(frame, nullptr);
    const auto [rows, columns] = Size(frame);
    // The first hidden row is r, so r - 1 remain. For ten characters on one line r is 2 and c is
    // 8, which leaves one row and seven columns.
    EXPECT_EQ(rows, GetParam().rows - 1);
    EXPECT_EQ(columns, GetParam().columns - 1);
    EXPECT_FALSE(frame->FindItem("Enter_mark")->IsVisible());
    EXPECT_FALSE(frame->FindItem("Standby_icon")->IsVisible());
}

// Messages 3 and 4, with 27 and 26 characters, both end at 17, so the width stops growing there.
// The empty message is sized as one line with the minimum of 2 columns.
INSTANTIATE_TEST_SUITE_P(MenuWoodFrame, WoodFrameSizeTest,
                         ::testing::Values(FrameCase{1, 2, 8}, FrameCase{2, 7, 2}, FrameCase{3, 2, 17},
                                           FrameCase{4, 2, 17}, FrameCase{5, 2, 2}));

TEST(WoodFrameCountsTest, ColumnsUseTheSinglePrecisionProduct)
{
    EXPECT_EQ(CMenuWoodFrame::ColumnsFor(10), 8);
    EXPECT_EQ(CMenuWoodFrame::ColumnsFor(0), 2);
    EXPECT_EQ(CMenuWoodFrame::ColumnsFor(26), 17);
    EXPECT_EQ(CMenuWoodFrame::RowsFor(6), 7);
    EXPECT_EQ(CMenuWoodFrame::RowsFor(1), 2);
    // A negative line count still gives row 1 and not a value below it.
    EXPECT_EQ(CMenuWoodFrame::RowsFor(-5), 1);
}

TEST_F(MenuWoodFrameTest, TheBoxStaysCentredWhereTheTemplatePutsIt)
{
    CMenuWoodFrame* frame = Open(6);
    ASSERT_NE(frame, nullptr);
    // Two lines: r 3, dy = 20 × 5; "one"/"two": c = trunc(floor(1.889) + 1) + 1 = 3, dx = 26 × 15.
    float base[4], box[4];
    frame->FindItem("base")->GetRect(base);
    EXPECT_FLOAT_EQ(base[2], 458 - 390);
    EXPECT_FLOAT_EQ(base[3], 156 - 100);
    // Columns 3 to 17 are hidden, fifteen of 26 units, and rows 3 to 7, five of 20. The right and
    // bottom edges move in by the full 390 and 100, so the box moves by half, 195 and 50, to keep
    // its centre.
    frame->GetRect(box);
    EXPECT_FLOAT_EQ(box[0], 3 + 195);
    EXPECT_FLOAT_EQ(box[1], 50 + 50);
    float corner[4];
    frame->FindItem("wood_BR")->GetRect(corner);
    EXPECT_FLOAT_EQ(corner[0], 458 - 390);
    EXPECT_FLOAT_EQ(corner[1], 156 - 100);
    EXPECT_STREQ(frame->FindItem("txt")->GetShape()->GetDisplayText(), "one\ntwo");
}

TEST_F(MenuWoodFrameTest, DecideWinsOverCancelAndSoundsFollowTheKind)
{
    const int32_t plays = GetSePlayCount();
    CMenuWoodFrame* frame = Open(1, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetLastSeId(), 1);
    EXPECT_EQ(GetSePlayCount(), plays + 1);
    EXPECT_EQ(UiValueGet(92), -1);
    EXPECT_TRUE(frame->FindItem("Standby_icon")->IsVisible());
    EXPECT_GT(TestPad::Get().enabled[menupad::kMessageLayer], 0);

    // Both buttons are down in the same poll. PollAnswer returns the raw bits 0x30, but the
    // recorded answer is 0 for decide; cancel alone records 1.
    TestPad::Get().pressed[menupad::kMessageLayer] = 0x30;
    EXPECT_EQ(frame->PollAnswer(), 0x30u);
    EXPECT_EQ(UiValueGet(92), 0);
    TestPad::Get().pressed[menupad::kMessageLayer] = 0x20;
    frame->PollAnswer();
    EXPECT_EQ(UiValueGet(92), 1);
    EXPECT_TRUE(frame->OnCommand(0x180, 1, 0));

    struct Kind
    {
        int32_t kind, sound;  // 0: silent
    };
    // The first pass closes the box opened above and later passes open their own. Value 93 is set
    // after opening, and the sound count is taken after it too, so the opening sound is not
    // counted as the closing one.
    for (const Kind k : {Kind{2, 0}, Kind{1, 3}, Kind{0, 2}, Kind{3, 2}}) {
        if (g_menuManager->FindLayout("Layout_Dialpg_Info_b2") == nullptr)
            Open(1);
        UiValueSet(93, k.kind);
        const int32_t before = GetSePlayCount();
        Close();
        // Removes the closed layout, so FindLayout gives null on the next pass and a new box is
        // opened.
        g_menuManager->PurgeClosedLayouts();
        EXPECT_EQ(UiValueGet(92), -1);
        EXPECT_EQ(GetSePlayCount(), before + (k.sound != 0 ? 1 : 0)) << k.kind;
        if (k.sound != 0) {
            EXPECT_EQ(GetLastSeId(), k.sound) << k.kind;
        }
    }
    // Every box that enabled the message pad layer must have released it on closing, or the count
    // would stay above zero.
    EXPECT_EQ(TestPad::Get().enabled[menupad::kMessageLayer], 0);
}

}  // namespace

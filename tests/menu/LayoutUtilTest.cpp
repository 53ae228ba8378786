/*
 * Checks the small helpers that menus use to fill layout controls, feed pad input to dialogs,
 * measure text and project world points. Layout tests open a panel described in kPanel and read
 * back what each helper did to its shapes. The pad test replaces the dialog with one that records
 * its commands, and the projection test builds a camera of its own. Many cases pass null or
 * out-of-range arguments, which the helpers must accept without changing anything.
 */
#include "menu/LayoutUtil.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

#include <array>
#include <vector>

namespace {

using menutest::MenuTest;
using menutest::TestPad;

// The KeyHelp dialog is nested in Panel through the key_Help_window item, so key_txt can be
// reached only through that sub-dialog. The item names matter, because the helpers and tests look
// controls up by them.
constexpr const char* kPanel = R"(dialog KeyHelp rect=0,0,480,24
  item key_txt
    shape Text rect=0,0,200,20 source=buffer capacity=64 font=0
    control Static

dialog Panel rect=0,0,480,272
  item bar
    shape MonoRect rect=0,0,10,10 colour=#FFFFFFFF
    control Static
  item label
    shape Text rect=0,20,200,40 source=buffer capacity=64 font=0
    control Static
  item item_00
    shape Sprite rect=0,50,32,82 uv=0,0,32,32 texture=0
    control Static
  item heart_mark
    shape MonoRect rect=40,50,50,60 colour=#FFFF0000
    control Static
  item key_Help_window
    shape Dialog rect=0,100,480,124 dialog=KeyHelp
    control Static
)";

class LayoutUtilTest : public MenuTest
{
protected:
    // Slot 3 links the two steps: the messages are loaded there and the layout is registered with
    // the same number. The set has to be selected before a dialog is opened from it.
    void SetUp() override
    {
        MenuTest::SetUp();
        LoadMessages(3, {{7, "Key seven"}});
        RegisterLayout("Util", "Util.drb", 3, kPanel);
        g_menuManager->SelectSet("Util");
        g_menuManager->OpenLayout("Panel", "Panel", 0);
        m_panel = g_menuManager->FindLayout("Panel");
        ASSERT_NE(m_panel, nullptr);
    }
    static const char* TextOf(CLayoutControl* control) { return control->GetShape()->GetDisplayText(); }

    CLayoutDialog* m_panel = nullptr;
};

// The full bar runs from 10 to 110, so a ratio of 0.25 puts its right edge at 10 + 25 = 35. A
// ratio of 1.5 stops at 110, and -1 leaves an empty bar at 10.
TEST_F(LayoutUtilTest, GaugesClampTheirRatio)
{
    CLayoutControl* bar = DialogFindItem(m_panel, "bar");
    ASSERT_NE(bar, nullptr);
    const float full[4] = {10, 20, 110, 30};
    float rect[4];
    LayoutSetGauge(bar, full, 1.5f);
    bar->GetRect(rect);
    EXPECT_FLOAT_EQ(rect[2], 110);
    LayoutSetGauge(bar, full, -1);
    bar->GetRect(rect);
    EXPECT_FLOAT_EQ(rect[0], 10);
    EXPECT_FLOAT_EQ(rect[2], 10);
    LayoutSetGauge(bar, full, 0.25f);
    bar->GetRect(rect);
    EXPECT_FLOAT_EQ(rect[2], 35);
    LayoutSetGauge(nullptr, full, 1);
}

TEST_F(LayoutUtilTest, TextsAndColoursChangeOnlyForValidArguments)
{
    CLayoutControl* bar = DialogFindItem(m_panel, "bar");
    uint32_t color = 0;
    LayoutSetTextColor(bar, 2);
    bar->GetShape()->GetColor(&color);
    EXPECT_EQ(color, 0xFF8C8C8Cu);
    // Colour index 3 is out of range, so the grey set by index 2 stays.
    LayoutSetTextColor(bar, 3);
    bar->GetShape()->GetColor(&color);
    EXPECT_EQ(color, 0xFF8C8C8Cu);
    LayoutSetTextColorDark(bar);
    bar->GetShape()->GetColor(&color);
    EXPECT_EQ(color, 0xFF121D35u);

    CLayoutControl* label = DialogFindItem(m_panel, "label");
    LayoutSetText(label, "first");
    // Empty and null texts are ignored and do not clear the label.
    LayoutSetText(label, "");
    LayoutSetText(label, nullptr);
    EXPECT_STREQ(TextOf(label), "first");

    CLayoutControl* key = DialogFindItem(DialogFindSubDialog(m_panel, "key_Help_window"), "key_txt");
    ASSERT_NE(key, nullptr);
    KeyHelpSetKeyText(m_panel, -1);
    EXPECT_STREQ(TextOf(key), "");
    KeyHelpSetKeyText(m_panel, 7);
    EXPECT_STREQ(TextOf(key), "Key seven");
    // An id of -1 means no change: the earlier text stays instead of being blanked.
    KeyHelpSetKeyText(m_panel, -1);
    EXPECT_STREQ(TextOf(key), "Key seven");
}

// Icon 23 lies in column 3 of row 2. With cells of 32 pixels its left edge is 3 * 32 = 96 and its
// top 2 * 32 = 64; right and bottom are 32 further on.
TEST_F(LayoutUtilTest, IconsAreCellsOfATenColumnAtlas)
{
    ASSERT_EQ(ItemSetIcon(m_panel, 1, 23, false), 1);
    int16_t cell[4];
    DialogFindItem(m_panel, "item_00")->GetShape()->GetTextureRect(cell);
    EXPECT_EQ(cell[0], 96);
    EXPECT_EQ(cell[1], 64);
    EXPECT_EQ(cell[2], 128);
    EXPECT_EQ(cell[3], 96);
    EXPECT_FALSE(DialogFindItem(m_panel, "heart_mark")->IsVisible());
    EXPECT_EQ(ItemSetIcon(nullptr, 1, 23, true), 0);
}

// Keeps each command instead of passing it to controls, so a test can count them and compare their
// arguments.
class CRecordingDialog : public CLayoutDialog
{
public:
    bool DispatchCommand(int32_t command, int32_t value, int32_t extra) override
    {
        sent.push_back({command, value, extra});
        return true;
    }
    std::vector<std::array<int32_t, 3>> sent;
};

TEST_F(MenuTest, PadInputFoldsTheStickOntoTheDirections)
{
    CRecordingDialog dialog;
    LayoutDialogFeedPad(&dialog);
    EXPECT_TRUE(dialog.sent.empty());
    TestPad::Get().repeat[menupad::kWindowLayer] = 0x2000 | 0x8000 | 0x10;
    LayoutDialogFeedPad(&dialog);
    ASSERT_EQ(dialog.sent.size(), 1u);
    EXPECT_EQ(dialog.sent[0][0], 0x180);
    // The direction bits 0x2000 and 0x8000 also set 0x2 and 0x8, while 0x10 passes through
    // unchanged. The original bits stay set, and the whole mask goes out as a single command.
    EXPECT_EQ(dialog.sent[0][1], 0x2000 | 0x8000 | 0x10 | 0x2 | 0x8);
    EXPECT_EQ(dialog.sent[0][2], 0);
    LayoutDialogFeedPad(nullptr);
}

struct CellCase
{
    const char* text;
    int32_t columns;
    int32_t lines;
};

class MeasureTextCellsTest : public ::testing::TestWithParam<CellCase>
{};

TEST_P(MeasureTextCellsTest, CountsCharactersAndLines)
{
    // Started at -1 so that a result of 0 proves the function wrote it, as in the null case.
    int32_t columns = -1, lines = -1;
    MeasureTextCells(GetParam().text, &columns, &lines);
    EXPECT_EQ(columns, GetParam().columns);
    EXPECT_EQ(lines, GetParam().lines);
}

// Columns are those of the longest line, so "a\nlonger\nxy" gives 6. A carriage return takes no
// column, a two-byte character takes one, and a lead byte cut off at the end still counts as one.
// A trailing newline opens another line, and an empty text has one line where null has none.
INSTANTIATE_TEST_SUITE_P(LayoutUtil, MeasureTextCellsTest,
                         ::testing::Values(CellCase{"ab\r\ncd", 2, 2}, CellCase{"\x82\xa0\x82\xa2", 2, 1},
                                           CellCase{"", 0, 1}, CellCase{"abc\n", 3, 2}, CellCase{"a\nlonger\nxy", 6, 3},
                                           CellCase{"ab\x82", 3, 1}, CellCase{nullptr, 0, 0}));

// Lead bytes form two ranges, 0x81 to 0x9F and 0xE0 to 0xFC. The values tested are their ends and
// neighbours; 0xA0 lies in the gap that holds single-byte katakana.
TEST(LayoutUtilLeadTest, ShiftJisLeadBytes)
{
    EXPECT_TRUE(IsShiftJisLead(0x81));
    EXPECT_TRUE(IsShiftJisLead(0x9F));
    EXPECT_TRUE(IsShiftJisLead(0xE0));
    EXPECT_TRUE(IsShiftJisLead(0xFC));
    EXPECT_FALSE(IsShiftJisLead(0x80));
    EXPECT_FALSE(IsShiftJisLead(0xA0));
    EXPECT_FALSE(IsShiftJisLead(0xFD));
}

TEST_F(MenuTest, TheLookAtPointLiesAtTheScreenCentre)
{
    float x = -1, y = -1;
    const float point[3] = {10, 5, -40};
    // With no camera manager yet, the point is set to 0, 0 and not left at -1.
    WorldToScreen(&x, &y, point);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    CreateCameraManager();
    ASSERT_NE(g_cameraManager, nullptr);
    auto* camera = NewInHeap<CGameCamera>(kHeapGameResource);
    ASSERT_NE(camera, nullptr);
    camera->eye = Vector4{0, 20, 30, 1};
    camera->LookAt(Vector4{10, 5, -40, 1});
    camera->UpdateProjection();
    ASSERT_TRUE(g_cameraManager->RegisterCamera(camera));
    ASSERT_EQ(g_cameraManager->ActivateCamera(camera), camera);
    WorldToScreen(&x, &y, point);
    // The point the camera looks at projects to the middle of the 480 by 272 screen.
    EXPECT_NEAR(x, 240, 0.01);
    EXPECT_NEAR(y, 136, 0.01);

    // Behind the eye: off the screen.
    const float behind[3] = {-10, 35, 100};
    // This point mirrors the target through the eye: 0 - 10, 20 + 15 and 30 + 70. Without a check
    // on depth, the perspective division would bring it back to the screen centre.
    WorldToScreen(&x, &y, behind);
    EXPECT_EQ(x, kOffScreen);
    EXPECT_EQ(y, kOffScreen);
    DestroyCameraManager();
}

}  // namespace

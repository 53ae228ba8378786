/*
 * Opens a real message window from the System layout and checks how it sizes itself, answers the
 * pad and closes. The fixture builds the layout image from its text source, loads and registers
 * it, then binds m_window to its controls. Sizing tests hand ready measurements to
 * InfoWindowFitMeasured and read the resulting rectangles back from those controls. Input tests
 * write button bits into the shared TestPad and step the window by hand, one InfoWindowUpdate at a
 * time.
 */
#include "menu/InfoWindow.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "sound/SePlayer.h"

namespace {

using menutest::MenuTest;
using menutest::TestPad;

class InfoWindowTest : public MenuTest
{
protected:
    // The steps build on one another: the image must be on the host path before LoadDrbSlot reads
    // it, and the set registered before the window opens from it. Bind then fills the element
    // pointers that the tests read through Get().
    void SetUp() override
    {
        MenuTest::SetUp();
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(
            std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt", &image, &error))
            << error;
        WriteHostFile("menu/System.drb", image);
        ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/System.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("System", "System.drb", nullptr), 1);
        InfoWindowEnsureOpen(m_window);
        ASSERT_TRUE(m_window.Bind());
    }
    // The window is closed first, while the menu manager of the base fixture still exists.
    void TearDown() override
    {
        InfoWindowClose(m_window);
        MenuTest::TearDown();
    }
    // Returns one edge of a control: 0 left, 1 top, 2 right, 3 bottom.
    static float Rect(CLayoutControl* control, int32_t edge)
    {
        float r[4];
        control->GetRect(r);
        return r[edge];
    }
    float BaseHeight() { return Rect(m_window.Get().base, 3) - Rect(m_window.Get().base, 1); }
    float DialogTop()
    {
        float r[4];
        m_window.Get().dialog->GetRect(r);
        return r[1];
    }

    CInfoWindow m_window;
};

TEST_F(InfoWindowTest, WidthsClampBeforeTheyFitWholeTiles)
{
    // The measured 50 is below the least text width, so it is raised to 180 before the tiles are
    // fitted.
    InfoWindowFitMeasured(m_window, "hi", 50, 17, 17);
    EXPECT_EQ(m_window.textWidth, 180);
    // 180 - 36 = 144 is 24 into a 30-pixel tile: 6 more make it whole.
    EXPECT_FLOAT_EQ(Rect(m_window.Get().base, 2) - Rect(m_window.Get().base, 0), 186);
    InfoWindowFitMeasured(m_window, "hi", 500, 17, 17);
    EXPECT_EQ(m_window.textWidth, 390);
    // Height has an upper limit as well: 170 comes down to 153, which is nine lines of 17.
    InfoWindowFitMeasured(m_window, "hi", 200, 170, 17);
    EXPECT_EQ(m_window.textHeight, 153);
}

struct HeightCase
{
    int32_t height;
    float frame;
};

class InfoWindowHeightTest : public InfoWindowTest, public ::testing::WithParamInterface<HeightCase>
{};

// The results fit a border of 40 and a C++ remainder that keeps its sign. For 50, 10 is left over
// and 6 more fill the tile, giving 56. For 33, -7 % 16 is -7, so 16 + 7 = 23 is added, again
// giving 56. For 24, -16 % 16 is 0 and the height stays 24.
TEST_P(InfoWindowHeightTest, HeightsFitSixteenPixelTilesWithTheTruncatingRemainder)
{
    InfoWindowFitMeasured(m_window, "text", 200, GetParam().height, 17);
    EXPECT_FLOAT_EQ(BaseHeight(), GetParam().frame);
    // The frame follows the panel: corners at its edges, tiles below it shown
    // only left of the inner corner.
    const CInfoWindow::Elements& e = m_window.Get();
    EXPECT_FLOAT_EQ(Rect(e.pbr, 1), Rect(e.base, 3) - 20);
    EXPECT_FLOAT_EQ(Rect(e.pbr, 0), Rect(e.base, 2) - 18);
    EXPECT_FLOAT_EQ(Rect(e.bottom[0], 1), Rect(e.base, 3));
    for (int32_t n = 0; n < CInfoWindow::kTopTiles; ++n)
        EXPECT_EQ(e.bottom[n]->IsVisible(), Rect(e.bottom[n], 0) < Rect(e.tr, 0)) << n;
    // The top strip is stretched to end exactly where the right corner begins, so no gap shows
    // between them.
    EXPECT_FLOAT_EQ(Rect(e.ts, 2), Rect(e.tr, 0));
    EXPECT_FLOAT_EQ(DialogTop(), 50);
    EXPECT_STREQ(e.txt->GetShape()->GetDisplayText(), "text");
}

INSTANTIATE_TEST_SUITE_P(InfoWindow, InfoWindowHeightTest,
                         ::testing::Values(HeightCase{33, 56}, HeightCase{24, 24}, HeightCase{50, 56}));

// UI value 97 selects the compact form. Two lines keep it: the frame is 32 high and the dialog
// sits at 155. A third line clears the value, and the dialog returns to its usual top of 50.
TEST_F(InfoWindowTest, TheCompactWindowIsLowAndGivesWayToALongerText)
{
    UiValueSet(97, 1);
    InfoWindowFitMeasured(m_window, "one\ntwo", 200, 34, 17);
    EXPECT_EQ(UiValueGet(97), 1);
    EXPECT_FLOAT_EQ(BaseHeight(), 32);
    EXPECT_FLOAT_EQ(DialogTop(), 155);
    InfoWindowFitMeasured(m_window, "one\ntwo\nthree", 200, 51, 17);
    EXPECT_EQ(UiValueGet(97), 0);
    EXPECT_FLOAT_EQ(DialogTop(), 50);
}

TEST_F(InfoWindowTest, AZeroSizeOrAZeroTileLeavesTheFrame)
{
    InfoWindowFitMeasured(m_window, "first", 200, 33, 17);
    // A height of 0 ends the fit before anything changes, so both the 56-pixel frame and the text
    // "first" remain.
    InfoWindowFitMeasured(m_window, "second", 200, 0, 17);
    EXPECT_FLOAT_EQ(BaseHeight(), 56);
    EXPECT_STREQ(m_window.Get().txt->GetShape()->GetDisplayText(), "first");
    // Left and right are both 18, so this tile is 0 wide. The fit takes a remainder by the tile
    // size and must stop before it divides by zero.
    const float flat[4] = {18, -4, 18, 0};
    m_window.Get().top[0]->SetRect(flat);
    InfoWindowFitMeasured(m_window, "third", 200, 50, 17);
    EXPECT_STREQ(m_window.Get().txt->GetShape()->GetDisplayText(), "first");
}

TEST_F(InfoWindowTest, ChoicesMoveWithSoundAndAnswerThreeFourOrTwo)
{
    InfoWindowOpen(m_window, "Go?", "Yes", "No", 0);
    EXPECT_EQ(m_window.choiceCount, 2u);
    const int32_t plays = GetSePlayCount();
    // The repeat bits move the cursor, here from 0 to 1, while the pressed bits below give the
    // answers.
    TestPad::Get().repeat[menupad::kWindowLayer] = 0x1000;
    EXPECT_EQ(InfoWindowUpdate(m_window), 0);
    EXPECT_EQ(m_window.cursor, 1);
    EXPECT_EQ(GetSePlayCount(), plays + 1);
    EXPECT_EQ(GetLastSeId(), 6);
    EXPECT_TRUE(m_window.Get().icon->IsVisible());
    // A repeat bit left set would move the cursor again and use up the next update, so 0x10 would
    // not be answered.
    TestPad::Get().Release();
    TestPad::Get().pressed[menupad::kWindowLayer] = 0x10;
    // The answer depends on the cursor: with the second choice selected, confirming gives 4.
    // Cancelling gives 2 wherever the cursor stands.
    EXPECT_EQ(InfoWindowUpdate(m_window), 4);
    TestPad::Get().pressed[menupad::kWindowLayer] = 0x20;
    EXPECT_EQ(InfoWindowUpdate(m_window), 2);
    InfoWindowOpen(m_window, "Go?", "Yes", "No", 5);  // 5 keeps the cursor
    EXPECT_EQ(m_window.cursor, 1);

    // One choice: moves change nothing and play nothing, but take the frame.
    m_window.choiceCount = 1;
    m_window.cursor = 0;
    TestPad::Get().Release();
    // A move and a confirm arrive in the same update. The move is handled first and ends the
    // update, so the answer is 0 although 0x10 is pressed.
    TestPad::Get().repeat[menupad::kWindowLayer] = 0x2002;
    TestPad::Get().pressed[menupad::kWindowLayer] = 0x10;
    const int32_t silent = GetSePlayCount();
    EXPECT_EQ(InfoWindowUpdate(m_window), 0);
    EXPECT_EQ(m_window.cursor, 0);
    EXPECT_EQ(GetSePlayCount(), silent);
}

TEST_F(InfoWindowTest, APlainMessageAnswersOneAndClosingTwiceAnswersZero)
{
    InfoWindowOpenText(m_window, "Notice");
    EXPECT_FALSE(m_window.Get().icon->IsVisible());
    TestPad::Get().pressed[menupad::kWindowLayer] = 0x10;
    EXPECT_EQ(InfoWindowUpdate(m_window), 1);
    TestPad::Get().pressed[menupad::kWindowLayer] = 0x20;
    EXPECT_EQ(InfoWindowUpdate(m_window), 2);
    TestPad::Get().Release();
    EXPECT_EQ(InfoWindowUpdate(m_window), 0);

    EXPECT_EQ(InfoWindowClose(m_window), 1);
    // Set again so that the second close has something to clear: it answers 0 but still resets
    // value 97.
    UiValueSet(97, 1);
    EXPECT_EQ(InfoWindowClose(m_window), 0);
    EXPECT_EQ(UiValueGet(97), 0);
    // The layout is gone: the operations find nothing and touch nothing.
    g_menuManager->PurgeClosedLayouts();
    // These calls run after the purge has removed the layout. Each has to look its controls up
    // again and accept finding none, since a kept pointer would dangle here.
    InfoWindowSetText(m_window, "late");
    InfoWindowPlaceCursor(m_window);
    InfoWindowFitMeasured(m_window, "late", 200, 33, 17);
    EXPECT_EQ(m_window.Get().dialog, nullptr);
}

}  // namespace

namespace {

TEST_F(InfoWindowTest, LongTextsAreCutAt255Characters)
{
    // Measured once so that the fit goes on without a font.
    InfoWindowFitMeasured(m_window, "x", 200, 33, 17);
    // The temporary string lives until the call returns, which is long enough for the window to
    // take its text. Of the 300 characters, 255 are shown.
    InfoWindowOpen(m_window, std::string(300, 'q').c_str(), "Yes", "No", 0);
    EXPECT_EQ(std::string(m_window.Get().txt->GetShape()->GetDisplayText()), std::string(255, 'q'));
    InfoWindowOpenText(m_window, std::string(400, 'r').c_str());
    EXPECT_EQ(std::string(m_window.Get().txt->GetShape()->GetDisplayText()).size(), 255u);
}

}  // namespace

/*
 * Plays the part of the running install: the tests write the percent, the restart and the question
 * into UI values and a flag, step the screen, and read back its layout, its sounds and the cancel
 * request. The screen is built and updated directly, without the overlay manager, so the fixture
 * itself calls OnAdd and OnRemove around its life. Two frames have already run when a test body
 * starts, and the sounds list holds what they played.
 */
#include "screens/front/MediaInstallScreen.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "sound/SePlayer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using menutest::TestPad;

std::string TitleSource()
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Title.drb.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MediaInstallScreenTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterLayout("Title", "Title.drb", 3, TitleSource());
        LoadMessages(0, {{5031, " min"}, {5032, " s"}});
        // Raised before the screen is added, because the screen finishes once this flag is down,
        // as the cancel test shows.
        UiFlagSet(81, 1);
        m_screen = NewInHeap<CMediaInstallScreen>(kHeapGameResource);
        m_screen->OnAdd();
        Run(2);
    }
    void TearDown() override
    {
        m_screen->OnRemove();
        DeleteInHeap(m_screen);
        MenuTest::TearDown();
    }
    // Frames of the screen; the sounds they played are kept.
    void Run(int32_t frames, uint32_t button = 0)
    {
        for (int32_t i = 0; i < frames; ++i) {
            TestPad::Get().pressed[menupad::kWindowLayer] = button;
            // The play count shows whether a frame made a sound. If one frame plays several, only
            // the last id is kept.
            const int32_t before = GetSePlayCount();
            m_screen->Update(1.0f / 30);
            if (GetSePlayCount() != before)
                sounds.push_back(GetLastSeId());
            TestPad::Get().Release();
        }
    }
    static CLayoutControl* Progress(const char* name)
    {
        return DialogFindItem(LayoutFindSubDialog(CMediaInstallScreen::kLayoutName, "Progress_Bar"), name);
    }
    static std::string Text(const char* name)
    {
        CLayoutControl* control = Progress(name);
        const char* text =
            control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
        return text != nullptr ? text : "";
    }
    static float BarWidth()
    {
        float rect[4];
        Progress("Bar")->GetRect(rect);
        return rect[2] - rect[0];
    }
    // Looks in the top layout, whereas Progress looks inside the Progress_Bar dialog. A missing
    // item counts as hidden.
    static bool Shown(const char* name)
    {
        CLayoutControl* item = DialogFindItem(g_menuManager->FindLayout(CMediaInstallScreen::kLayoutName), name);
        return item != nullptr && item->IsVisible();
    }

    CMediaInstallScreen* m_screen = nullptr;
    std::vector<int32_t> sounds;
};

TEST_F(MediaInstallScreenTest, TheEstimateFollowsThePercentFromTheRestart)
{
    // The layout's own text, which must stay in place as long as there is no percent to estimate
    // from.
    const std::string layoutText = Text("txt_num");
    UiValueSet(102, 1);
    Run(300);
    EXPECT_EQ(BarWidth(), 0.0f);
    EXPECT_EQ(Text("num"), "0");
    EXPECT_EQ(Text("txt_num"), layoutText);

    UiValueSet(101, 20);
    Run(1);
    // About 10 s went by for 20 percent, so the other 80 percent need about 40 s, and the text
    // expected is 41 s.
    EXPECT_EQ(Text("txt_num"), "41 s");
    EXPECT_EQ(Text("num"), "20");
    EXPECT_FLOAT_EQ(BarWidth(), 0.2f * 340);
    // The same percent again writes nothing.
    Progress("txt_num")->SetText("kept");
    Run(1);
    EXPECT_EQ(Text("txt_num"), "kept");

    UiValueSet(102, 1);
    Run(2999);
    // The 3000 frames since the restart are 100 s. At 25 percent the rest takes 100 * 75 / 25 =
    // 300 s, shown as 5 min. The screen also sets value 102 back to 0.
    UiValueSet(101, 25);
    Run(1);
    EXPECT_EQ(Text("txt_num"), "5 min");
    EXPECT_EQ(UiValueGet(102), 0);
}

TEST_F(MediaInstallScreenTest, TicksPlayOnceASecondUntilTheEndOrTheClosingAnimation)
{
    // The first tick came with the first frame.
    EXPECT_EQ(sounds, std::vector<int32_t>{1700});
    // 60 frames are 2 s, which gives two more ticks, each with the next sound id.
    Run(60);
    EXPECT_EQ(sounds, (std::vector<int32_t>{1700, 1701, 1702}));

    UiValueSet(101, 40);
    Run(1);
    // At -1 the animation hides and the ticks stop, but the number keeps the last real percent.
    UiValueSet(101, -1);
    sounds.clear();
    Run(60);
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(Shown("media_inst_ani"));
    EXPECT_EQ(Text("num"), "40");

    UiValueSet(101, 98);
    Run(1);  // shows the animation again
    // The ticks must not come back at 98: in these frames 1722 is the only sound, and the screen
    // ends up closed.
    Run(90);
    EXPECT_EQ(sounds, std::vector<int32_t>{1722});
    EXPECT_TRUE(m_screen->IsClosed());
}

TEST_F(MediaInstallScreenTest, CancelAsksOnceAndTheInstallsQuestionHidesTheDisplay)
{
    Run(1, menupad::kCancel);
    EXPECT_EQ(UiValueGet(100), 1);
    // A second press must leave the request at 1 rather than add to it.
    Run(1, menupad::kCancel);
    EXPECT_EQ(UiValueGet(100), 1);

    UiValueSet(103, 1);
    Run(1);
    for (const char* name : {"key_Help_window", "Progress_Bar", "media_inst_ani"})
        EXPECT_FALSE(Shown(name)) << name;
    UiValueSet(103, 0);
    Run(1);
    for (const char* name : {"key_Help_window", "Progress_Bar", "media_inst_ani"})
        EXPECT_TRUE(Shown(name)) << name;

    UiFlagSet(81, 0);
    Run(1);
    EXPECT_TRUE(m_screen->IsFinished());
}

}  // namespace

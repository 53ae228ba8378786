#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "image/PictureProbe.h"
#include "layout/LayoutControl.h"
#include "menu/InfoWindow.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/pad/Pad.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"
#include "screens/SampleDiscBoot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The game booted on the sample disc past its loading screen, then notice
// 3103 posted as the System host posts a read error: the wooden box shrinks
// around the one-line text and stays centred. The picture is written to
// notice_3103.png in the test's folder.
TEST(NoticePictureTest, Notice3103ShowsTheShrunkFrameCentredWithItsText)
{
    ASSERT_TRUE(BootOnSampleDisc());
    EXPECT_FALSE(IsLoadingMode());

    CNoticeHandle notice;
    NoticeQueuePost(g_noticeQueue, notice, 3103, 5, 1, 2, 0, 1);
    // The title waits behind a black fade until its start-up notice is
    // answered: lift it every frame, so only the box is measured.
    for (int32_t frame = 0; frame < 6; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
    EXPECT_EQ(UiFlagGet(7), 1);
    const std::string path = "notice_3103.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    notice.Release();
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    image::RgbaImage picture;
    std::string error;
    ASSERT_TRUE(image::ReadPngFile(path, &picture, &error)) << error;
    auto rgb = [&](int x, int y) {
        const uint32_t p = picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
        return std::array<int, 3>{int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
    };
    auto dark = [&](int x, int y) {
        const auto c = rgb(x, y);
        return c[0] < 0x50 && c[1] < 0x50 && c[2] < 0x50;
    };
    // 16 characters on one line: 12 columns and 2 rows, so the 474 × 172 box
    // of the template shrinks by 156 × 120 to (81, 110)-(399, 162).
    const auto wood = rgb(85, 114);
    EXPECT_GT(wood[0], wood[2] + 30) << "wood at the top-left corner";
    const auto woodRight = rgb(395, 158);
    EXPECT_GT(woodRight[0], woodRight[2] + 30) << "wood at the bottom-right corner";
    // Outside the shrunk box, where the full-size frame would be: only the dim backdrop.
    EXPECT_TRUE(dark(20, 60));
    EXPECT_TRUE(dark(430, 200));
    EXPECT_TRUE(dark(240, 100));
    EXPECT_TRUE(dark(240, 170));
    // Inside: the cream panel with dark glyph pixels of the text on it.
    int cream = 0, glyph = 0;
    for (int y = 127; y < 146; ++y) {
        for (int x = 98; x < 382; ++x) {
            const auto c = rgb(x, y);
            cream += c[0] > 0xC0 && c[1] > 0xB0 && c[2] > 0x90 ? 1 : 0;
            glyph += c[0] < 0x80 && c[1] < 0x80 ? 1 : 0;
        }
    }
    EXPECT_GT(cream, 1000);
    EXPECT_GT(glyph, 100);
}

// The game booted on the sample disc past its loading screen, with the
// title's fade lifted every frame so the boxes over it are what is measured.
class BoxPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_started = BootOnSampleDisc();
        ASSERT_TRUE(m_started);
        ASSERT_FALSE(IsLoadingMode());
    }
    void TearDown() override
    {
        if (m_started)
            GameAppFinalize(g_gameApp);
        plat::UmdReset();
        plat::UseRealClock();
    }
    // With only set, every other open layout is hidden first, so nothing
    // behind the measured one moves between pictures.
    static void Frames(int32_t n, const char* only = nullptr)
    {
        for (int32_t frame = 0; frame < n; ++frame) {
            FadeIn(0, 0);
            for (uint32_t i = 0; only != nullptr && g_menuManager != nullptr && i < g_menuManager->GetOpenCount();
                 ++i) {
                const CLayoutManager::OpenEntry* open = g_menuManager->GetOpenEntry(i);
                if (open != nullptr && open->dialog != nullptr && std::string(open->instanceName) != only)
                    open->dialog->SetVisible(0);
            }
            GameAppUpdate(g_gameApp);
        }
    }
    // Decides every notice the title shows at start (the start-up notice,
    // the stick's), as the player would with circle.
    static void AnswerStartNotices()
    {
        for (int32_t frame = 0; frame < 240; ++frame) {
            if (UiFlagGet(7) == 1 && frame % 8 == 0)
                plat::PadInjectPress(plat::kPadButtonCircle);
            else
                plat::PadInjectRelease(plat::kPadButtonCircle);
            Frames(1);
        }
        plat::PadInjectRelease(plat::kPadButtonCircle);
        Frames(2);
        EXPECT_EQ(UiFlagGet(7), 0);
    }
    static image::RgbaImage Picture()
    {
        image::RgbaImage picture;
        picture.width = 480;
        picture.height = 272;
        picture.texels.resize(480 * 272);
        EXPECT_TRUE(plat::DisplayReadPicture(picture.texels.data()));
        return picture;
    }
    // The text's own pixels (those that change when it is hidden) and the
    // light panel under it, with the text hidden; the text is shown again.
    struct TextOnPanel
    {
        image::PixelSet text;
        uint32_t outside = 0;  // text pixels outside the panel
        image::Panel panel;
        std::vector<std::pair<int32_t, int32_t>> lines;  // rows of text, top first
    };
    static TextOnPanel Measure(CLayoutControl* txt, const char* shot, const char* only = nullptr)
    {
        TextOnPanel result;
        const image::RgbaImage with = Picture();
        EXPECT_TRUE(plat::DisplayWriteScreenshot(shot));
        LayoutShow(txt, false);
        Frames(2, only);  // the engine draws a frame's list during the next one
        const image::RgbaImage without = Picture();
        LayoutShow(txt, true);
        const image::PixelRect screen{0, 0, 480, 272};
        result.text = image::Differ(with, without, screen);
        EXPECT_GT(result.text.count, 100u) << shot;
        EXPECT_TRUE(
            image::FindPanel(without, int32_t(result.text.centreX), int32_t(result.text.centreY), &result.panel))
            << shot;
        const image::PixelRect& box = result.panel.box;
        int32_t band = -1;
        for (int32_t y = 0; y < 272; ++y) {
            bool row = false;
            for (int32_t x = 0; x < 480; ++x) {
                if (((with.At(uint32_t(x), uint32_t(y)) ^ without.At(uint32_t(x), uint32_t(y))) & 0xFFFFFFu) == 0)
                    continue;
                row = true;
                if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1)
                    ++result.outside;
            }
            if (row && band < 0)
                band = y;
            if (!row && band >= 0) {
                result.lines.emplace_back(band, y);
                band = -1;
            }
        }
        return result;
    }
    bool m_started = false;
};

// The notice box of a full line: the start-up notice the title shows first,
// and 6002 (a banned name). Every pixel of its text lies on the box's panel.
class NoticeTextTest : public BoxPictureTest, public ::testing::WithParamInterface<int32_t>
{};

TEST_P(NoticeTextTest, EveryTextPixelLiesOnTheBoxesPanel)
{
    const int32_t message = GetParam();
    CNoticeHandle notice;
    if (message != 1006)
        NoticeQueuePost(g_noticeQueue, notice, message, 5, 1, 2, 0, 1);
    for (int32_t frame = 0; frame < 60 && !(UiFlagGet(7) == 1 && UiValueGet(94) == message); ++frame)
        Frames(1);
    ASSERT_EQ(UiValueGet(94), message);
    Frames(4);
    const TextOnPanel measured = Measure(LayoutFindSubElement("Layout_Dialpg_Info_b2", "Dialog_1b", "txt"),
                                         ("notice_" + std::to_string(message) + ".png").c_str());
    EXPECT_EQ(measured.outside, 0u) << measured.text.count << " text pixels in " << measured.text.box.x0 << ","
                                    << measured.text.box.x1 << " over the panel's " << measured.panel.box.x0 << ","
                                    << measured.panel.box.x1;
    EXPECT_EQ(measured.lines.size(), 2u);
    notice.Release();
}

INSTANTIATE_TEST_SUITE_P(NoticePicture, NoticeTextTest, ::testing::Values(1006, 6002));

struct QuestionCase
{
    int32_t question;
    int32_t cursor;
};

// The question windows of saving (5103) and of the new cat (6003): the text
// with its answers stays on the window's panel, and the choice mark stands on
// the row of the answer it chooses.
class QuestionTextTest : public BoxPictureTest, public ::testing::WithParamInterface<QuestionCase>
{};

TEST_P(QuestionTextTest, TheAnswersStayOnThePanelAndTheMarkOnItsAnswer)
{
    const QuestionCase& c = GetParam();
    AnswerStartNotices();
    CInfoWindow window;
    auto text = [](int32_t id) { return GetMessageBank()->GetMessage(5, id); };
    ASSERT_NE(text(c.question), nullptr);
    InfoWindowOpen(window, text(c.question), text(100), text(101), c.cursor);
    Frames(4, CInfoWindow::kLayoutName);
    const TextOnPanel measured = Measure(
        window.Get().txt, ("question_" + std::to_string(c.question) + "_" + std::to_string(c.cursor) + ".png").c_str());
    EXPECT_EQ(measured.outside, 0u) << "text " << measured.text.box.x0 << "," << measured.text.box.y0 << ","
                                    << measured.text.box.x1 << "," << measured.text.box.y1 << " panel "
                                    << measured.panel.box.x0 << "," << measured.panel.box.y0 << ","
                                    << measured.panel.box.x1 << "," << measured.panel.box.y1;
    // The question, then the two answers (the empty line between shows nothing).
    ASSERT_EQ(measured.lines.size(), 3u);
    // The mark's pixels: those that change when it is hidden.
    Frames(2, CInfoWindow::kLayoutName);
    const image::RgbaImage with = Picture();
    LayoutShow(window.Get().icon, false);
    Frames(2, CInfoWindow::kLayoutName);
    const image::PixelSet mark = image::Differ(with, Picture(), {0, 0, 480, 272});
    ASSERT_GT(mark.count, 50u);
    const auto [top, bottom] = measured.lines[size_t(1 + c.cursor)];
    EXPECT_GE(mark.centreY, float(top));
    EXPECT_LT(mark.centreY, float(bottom));
    // Left of its answer, not over it.
    EXPECT_LE(mark.box.x1, measured.text.box.x0 + 16 + 4);
    InfoWindowClose(window);
    Frames(1);
}

INSTANTIATE_TEST_SUITE_P(NoticePicture, QuestionTextTest,
                         ::testing::Values(QuestionCase{5103, 0}, QuestionCase{5103, 1}, QuestionCase{6003, 0},
                                           QuestionCase{6003, 1}));

}  // namespace

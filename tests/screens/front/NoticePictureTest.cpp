#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The game booted on the sample disc past its loading screen, then notice
// 3103 posted as the System host posts a read error: the wooden box shrinks
// around the one-line text and stays centred. The picture is written to
// notice_3103.png in the test's folder.
TEST(NoticePictureTest, Notice3103ShowsTheShrunkFrameCentredWithItsText)
{
    plat::UseVirtualClock(1000000);
    plat::DisplayReset();
    plat::DisplaySetHeadless(true);
    ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
    GameAppInitialize(g_gameApp);
    for (int32_t frame = 0; frame < 40 && (UiFlagGet(17) != 0 || IsLoadingMode()); ++frame)
        GameAppUpdate(g_gameApp);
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

}  // namespace

#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "screens/SampleDiscBoot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The game booted on the sample disc, the village screen opened (flag 1) and
// a resident's talk menu with three choices and "leave" (flag 64): four
// plates, the frame centred on the 272-pixel height, so the first plate
// starts at y 84 ((272 - (16 + 4 × 26)) / 2 + 8) and the plates follow every
// 26 pixels; only the cursor row shows its red paper. The title's start-up
// notice stays open over the middle plates (nobody answers it here), so the
// checks look at the first and the last plate. The picture is written to
// talk_menu.png in the test's folder.
TEST(TalkMenuPictureTest, ThreeChoicesAndLeaveShowFourCentredPlates)
{
    ASSERT_TRUE(BootOnSampleDisc());
    EXPECT_FALSE(IsLoadingMode());

    OpenVillageScreen();
    UiValueSet(34, 2);
    UiValueSet(37, 10);
    UiValueSet(38, 11);
    UiValueSet(39, 12);
    UiValueSet(40, -1);
    UiFlagSet(64, 1);
    for (int32_t frame = 0; frame < 6; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
    EXPECT_EQ(UiFlagGet(64), 1);
    const std::string path = "talk_menu.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    UiFlagSet(64, 0);
    UiFlagSet(1, 0);
    GameAppUpdate(g_gameApp);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    image::RgbaImage picture;
    std::string error;
    ASSERT_TRUE(image::ReadPngFile(path, &picture, &error)) << error;
    auto red = [&](int x, int y) {
        const uint32_t p = picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
        const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
        return r > g + 60 && r > b + 60;
    };
    // The cursor plate (the first) is red edge to edge from y 84.
    EXPECT_TRUE(red(145, 86));
    EXPECT_TRUE(red(335, 96));
    EXPECT_FALSE(red(145, 81)) << "above the first plate";
    EXPECT_FALSE(red(142, 112)) << "the second plate has no red paper";
    EXPECT_FALSE(red(145, 176)) << "nor the last";
    EXPECT_FALSE(red(145, 190)) << "below the last plate";
    EXPECT_FALSE(red(125, 95)) << "left of the plates";
}

}  // namespace

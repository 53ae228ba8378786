#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The game booted on the sample disc, the village screen opened (flag 1),
// the materials of the explosive shop's three products given, then the shop
// (flag 60): three rows a page from y 61 (the list at y 16, its rows 45 below
// its top, 24 apart) with the cursor row on its red paper, the other rows
// and the hidden rows 3..6 without it, and the details page on the right.
// The title's start-up notice stays open over the middle (nobody answers it
// here), so the checks look at the rows' left ends and the panels' edges.
// The picture is written to shop_explosive.png in the test's folder.
TEST(ShopPictureTest, TheExplosiveShopShowsThreeRowsWithTheCursorOnRedPaper)
{
    plat::UseVirtualClock(1000000);
    plat::DisplayReset();
    plat::DisplaySetHeadless(true);
    ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
    GameAppInitialize(g_gameApp);
    for (int32_t frame = 0; frame < 40 && (UiFlagGet(17) != 0 || IsLoadingMode()); ++frame)
        GameAppUpdate(g_gameApp);
    EXPECT_FALSE(IsLoadingMode());

    UiFlagSet(1, 1);
    for (int32_t frame = 0; frame < 3; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
    ASSERT_NE(GetGameData(), nullptr);
    CItemStorage& storage = GetGameData()->GetItemStorage();
    for (const int32_t item : {6311, 6312, 6313})
        ASSERT_TRUE(ItemStorageAdd(storage, CItemId(item), 9, kItemPoolBox, false)) << item;
    UiFlagSet(60, 1);
    for (int32_t frame = 0; frame < 6; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
    EXPECT_EQ(UiFlagGet(60), 1);
    const std::string path = "shop_explosive.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    UiFlagSet(60, 0);
    UiFlagSet(1, 0);
    GameAppUpdate(g_gameApp);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    image::RgbaImage picture;
    std::string error;
    ASSERT_TRUE(image::ReadPngFile(path, &picture, &error)) << error;
    auto texel = [&](int x, int y) {
        return picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
    };
    auto red = [&](int x, int y) {
        const uint32_t p = texel(x, y);
        const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
        return r > g + 60 && r > b + 60;
    };
    auto light = [&](int x, int y) {
        const uint32_t p = texel(x, y);
        const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
        // Warm: the picture page's ground is bluish.
        return r > 110 && g > 110 && r > b + 20;
    };
    // The cursor row (the first) on its red paper; the next two without it.
    EXPECT_TRUE(red(24, 64));
    EXPECT_TRUE(red(200, 82));
    EXPECT_FALSE(red(24, 88)) << "the second row has no red paper";
    EXPECT_FALSE(red(24, 112)) << "nor the third";
    EXPECT_FALSE(red(24, 140)) << "rows 3..6 are hidden";
    EXPECT_FALSE(red(24, 200)) << "rows 3..6 are hidden";
    // The details page's light ground on the right (dimmed under the
    // start-up notice nobody answers here), not the picture page's blue.
    EXPECT_TRUE(light(245, 230));
    EXPECT_TRUE(light(465, 30));
}

}  // namespace

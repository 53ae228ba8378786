#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "screens/SampleDiscBoot.h"
#include "menu/CultureShockQueue.h"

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
    ASSERT_TRUE(BootOnSampleDisc());
    EXPECT_FALSE(IsLoadingMode());

    OpenVillageScreen();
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

// A culture shock queued in the village (CultureShock_Item row 2, 5 points;
// the disc has no text for it, so the missing-shock text shows): after the
// banner's 2.5 s the popup's text panel shows its dark ground below the
// start-up notice, with the text in "txt_01". The picture is written to
// culture_notice.png.
TEST(ShopPictureTest, AVillageCultureShockOpensThePopupWithItsText)
{
    ASSERT_TRUE(BootOnSampleDisc());
    OpenVillageScreen();
    const bool ownQueue = GetCultureShockQueue() == nullptr;
    if (ownQueue) {
        ASSERT_TRUE(CultureShockQueueCreate());
    }
    GetCultureShockQueue()->Push(3, 2);
    for (int32_t frame = 0; frame < 85; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
    const char* shown = nullptr;
    if (CLayoutControl* text = LayoutFindSubElement("Layout_Culture_Shock", "Cultureshock_menu", "txt_01"))
        shown = text->GetShape()->GetDisplayText();
    const std::string text = shown != nullptr ? shown : "";
    const std::string path = "culture_notice.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    if (ownQueue)
        CultureShockQueueDestroy();
    UiFlagSet(1, 0);
    GameAppUpdate(g_gameApp);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    EXPECT_FALSE(text.empty());
    image::RgbaImage picture;
    std::string error;
    ASSERT_TRUE(image::ReadPngFile(path, &picture, &error)) << error;
    // The panel's dark brown, not the empty field's black behind it.
    auto brown = [&](int x, int y) {
        const uint32_t p = picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
        const int r = int(p & 0xFF), g = int((p >> 8) & 0xFF), b = int((p >> 16) & 0xFF);
        return r >= 16 && r < 90 && r > b + 8 && g < 70;
    };
    // The panel is the band x 6..474, y 190..214, below the screen's middle.
    EXPECT_TRUE(brown(60, 202));
    EXPECT_TRUE(brown(470, 194));
    EXPECT_FALSE(brown(60, 182)) << "above the panel";
    EXPECT_FALSE(brown(3, 202)) << "left of the panel";
}

}  // namespace

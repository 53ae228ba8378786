#include "app/GameApp.h"
#include "fmg/FmgWriter.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "screens/SampleDiscBoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// The game booted on the sample disc, its village at day 1000 with 1,000,000
// money and half the day marked, the village screen opened (flag 1) with the
// HUD on (flag 19 keeps the dial without a running clock), the status panel
// asked for (value 18) and the key guide's triangle code alone (value 61 =
// 1): the disc's layouts, textures and fonts draw the dial with its grey half,
// the panel with 999, the fourth condition's rank text and 999999, and the guide with message 9920 alone. The
// picture is written to hud.png in the test's folder.
TEST(HudPictureTest, TheDialThePanelAndTheKeyGuideDrawFromTheDisc)
{
    ASSERT_TRUE(BootOnSampleDisc());
    EXPECT_FALSE(IsLoadingMode());
    ASSERT_NE(GetGameData(), nullptr);
    CVillageData* village = GetGameData()->GetCurrentVillage();
    ASSERT_NE(village, nullptr);
    while (village->GetDayCounter() < 1000)
        village->GetProgress().AdvanceDay();
    village->GetProgress().SetMarkedTime(900000);
    GetGameData()->GetItemStorage().SetMoney(1000000);
    // The rank text is the day's condition (0..4), not the residents' rank.
    village->GetProfile().SetDailyCondition(3);

    UiFlagSet(1, 1);
    for (int32_t frame = 0; frame < 6; ++frame) {
        FadeIn(0, 0);
        UiFlagSet(19, 1);
        UiValueSet(18, 1);
        UiValueSet(61, 1);
        // The title's start-up notice has its plain backdrop behind it; the
        // village is opened under the notice here, so the backdrop goes.
        UiFlagSet(82, 0);
        GameAppUpdate(g_gameApp);
    }
    CLayoutDialog* panel = g_menuManager != nullptr ? g_menuManager->FindLayout("FE_2") : nullptr;
    EXPECT_STREQ(TextOf(DialogFindItem(panel, "day_num")), "999");
    EXPECT_STREQ(TextOf(DialogFindItem(panel, "num_1")), "999999");
    std::string menu;
    std::string error;
    std::string rank;
    EXPECT_TRUE(fmg::Utf8ToSjis("村ランク４", &rank, &error)) << error;
    EXPECT_EQ(TextOf(DialogFindItem(panel, "num_0")), rank);
    EXPECT_TRUE(fmg::Utf8ToSjis("△メニュー", &menu, &error)) << error;
    EXPECT_EQ(TextOf(LayoutFindSubElement("Layout_village_key_guide", "Action_Key_Guide", "txt")), menu);
    const std::string path = "hud.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    UiFlagSet(1, 0);
    GameAppUpdate(g_gameApp);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    image::RgbaImage picture;
    ASSERT_TRUE(image::ReadPngFile(path, &picture, &error)) << error;
    // The title's start-up notice stays open (nobody answers it here): its
    // backdrop dims the whole picture to 159/255.
    auto near = [&](int x, int y, int r, int g, int b) {
        const uint32_t p = picture.texels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
        const auto dim = [](int c) { return c * 159 / 255; };
        return std::abs(int(p & 0xFF) - dim(r)) <= 16 && std::abs(int((p >> 8) & 0xFF) - dim(g)) <= 16 &&
               std::abs(int((p >> 16) & 0xFF) - dim(b)) <= 16;
    };
    // The dial's light half on the left, greyed on the right, its dark half
    // below (each at two points the hand cannot cover at once).
    EXPECT_TRUE(near(428, 28, 250, 226, 140) || near(434, 20, 250, 226, 140)) << "the dial's day half";
    EXPECT_TRUE(near(452, 28, 134, 124, 85) || near(446, 20, 134, 124, 85)) << "the grey half from noon on";
    EXPECT_TRUE(near(428, 48, 60, 80, 150) || near(434, 56, 60, 80, 150)) << "the dial's night half";
    // The panel's day plate under the dial.
    EXPECT_TRUE(near(330, 82, 0xE0, 0xC0, 0x70));
    EXPECT_TRUE(near(466, 96, 0xE0, 0xC0, 0x70));
    // The guide's frame (dark, 128 wide for "△メニュー": x 276 to 404, its
    // caps 12 more each side) and the key plate above its middle, inside the
    // key's ring.
    EXPECT_TRUE(near(290, 250, 30, 40, 60));
    EXPECT_TRUE(near(390, 250, 30, 40, 60));
    EXPECT_FALSE(near(258, 250, 30, 40, 60)) << "left of the frame";
    EXPECT_TRUE(near(340, 230, 0xF0, 0xE6, 0xC8)) << "the key plate";
}

}  // namespace

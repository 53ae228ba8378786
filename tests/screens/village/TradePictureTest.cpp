#include "app/GameApp.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/TradeRecord.h"
#include "graphics/FadeSet.h"
#include "image/ImageWriters.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CLayoutDialog* list() { return DialogFindSubDialog(g_menuManager->FindLayout("Layout_Item_Production"), "Item_L3"); }

void Frames(int32_t count)
{
    for (int32_t frame = 0; frame < count; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
}

// The game booted on the sample disc, the village screen opened (flag 1),
// trade kinds 0 and 1 unlocked (Trade rows 1..4; row 5's kind stays locked)
// and the materials given, then the trade screen (flag 50): five rows a page
// from y 61, 24 apart, the first four the trades with the cursor row on its
// red paper, the fifth an empty row, rows 5 and 6 hidden, the details page
// on the right. The village scene's trade texts are loaded here. The
// start-up notice stays open over the middle (nobody answers it here), so
// the checks look at the rows' left ends and the panels' edges. The picture
// is written to trade.png in the test's folder.
TEST(TradePictureTest, TheTradeScreenShowsFourTradesWithTheCursorOnRedPaper)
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
    Frames(3);
    ASSERT_NE(GetGameData(), nullptr);
    CVillageData* village = GetGameData()->GetCurrentVillage();
    ASSERT_NE(village, nullptr);
    village->GetTradeRecord().SetKindUnlocked(0, true);
    village->GetTradeRecord().SetKindUnlocked(1, true);
    CItemStorage& storage = GetGameData()->GetItemStorage();
    for (const int32_t item : {1600, 1601, 1602, 1603, 1604})
        ASSERT_TRUE(ItemStorageAdd(storage, CItemId(item), 9, kItemPoolBox, false)) << item;
    // The village scene loads the trade texts; this test opens the village
    // screen without it.
    CMessageBank* bank = GetMessageBank();
    ASSERT_NE(bank, nullptr);
    const bool ownTexts = bank->GetMessage(107, 0) == nullptr;
    if (ownTexts) {
        ASSERT_TRUE(bank->Load(GetHeap(kHeapGameResource), 107, "game:/msg/Trade.fmg", false, false));
    }
    UiFlagSet(50, 1);
    Frames(6);
    const char* name = nullptr;
    if (CLayoutControl* text = DialogFindItem(DialogFindSubDialog(list(), "Itme_00"), "Item_name"))
        name = text->GetShape()->GetDisplayText();
    const std::string firstName = name != nullptr ? name : "";
    EXPECT_EQ(UiFlagGet(50), 1);
    const char* days = nullptr;
    if (CLayoutControl* num = DialogFindItem(DialogFindSubDialog(list(), "Itme_02"), "num"))
        days = num->GetShape()->GetDisplayText();
    const std::string thirdDays = days != nullptr ? days : "";
    const std::string path = "trade.png";
    ASSERT_TRUE(plat::DisplayWriteScreenshot(path.c_str()));
    UiFlagSet(50, 0);
    if (ownTexts)
        bank->Unload(107);
    UiFlagSet(1, 0);
    GameAppUpdate(g_gameApp);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();

    // Trade 1's name; trade 3 takes three days.
    EXPECT_EQ(firstName, "\211\226\202\314\214\360\210\325");
    EXPECT_EQ(thirdDays, "3\223\372");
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
        return r > 110 && g > 110 && r > b + 20;
    };
    EXPECT_TRUE(red(24, 64));
    EXPECT_TRUE(red(200, 82));
    for (const int y : {88, 112, 136, 160})
        EXPECT_FALSE(red(24, y)) << "row at " << y << " has no red paper";
    // Dark text in the empty fifth row ("none"), none where rows 5 and 6
    // would be.
    auto darkText = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 24; x < 80; ++x) {
                const uint32_t p = texel(x, y);
                if (int(p & 0xFF) < 60 && int((p >> 8) & 0xFF) < 60)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(darkText(158, 178));
    EXPECT_FALSE(darkText(182, 230)) << "rows 5 and 6 are hidden";
    EXPECT_TRUE(light(245, 230));
    EXPECT_TRUE(light(465, 30));
}

}  // namespace

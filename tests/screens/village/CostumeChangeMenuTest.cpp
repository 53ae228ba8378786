/*
 * Opens the costume screen on a booted test village and checks its list, its preview models and
 * the change of costume. The fixture writes the character rows, costume items and messages first;
 * a test then boots the game, adds items to the village's special set and opens the menu, which
 * builds its list from that set. Button presses advance the screen, and the results are read from
 * layout controls, model views, the player's character row and the recorded events.
 */
#include "screens/village/CostumeChangeMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "menu/MenuModelRegistry.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80;

// Character rows 5660 (the preview's base cat), 5661 and 5662 (costumes);
// costume items 800 (costume 5661, number 151), 801 (5662, number 150), 802
// (no costume) and 803 (costume 9999, which has no row).
class CostumeChangeMenuTest : public shoptest::ShopTest
{
protected:
    // Fills the tables without booting; each test boots afterwards, directly or through
    // OpenScreen.
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        CParamWriter cats;
        for (uint32_t id : {5660u, 5661u, 5662u})
            cats.AddRow(id, CParamRowBuilder(160).Bytes());
        m_params.Attach(2, cats);
        // The item id doubles as the name's message id, and the description is 100 above it: item
        // 800 is "Sailor" and message 900 its coat.
        const auto costume = [this](uint32_t item, int32_t character, int32_t number) {
            m_items.AddRow(item, CParamRowBuilder(140)
                                     .S32(0, int32_t(item))
                                     .S32(12, int32_t(item) + 100)
                                     .S32(52, character)
                                     .S32(128, number)
                                     .U8(121, 21)
                                     .U8(123, 1)
                                     .Bytes());
        };
        // The numbers run against the item ids, so sorting by number puts 801 (150) ahead of 800
        // (151).
        costume(800, 5661, 151);
        costume(801, 5662, 150);
        costume(802, -1, 152);
        costume(803, 9999, 153);
        LoadMessages(4, {{800, "Sailor"}, {801, "Knight"}, {900, "A sailor's coat"}, {901, "A knight's mail"}});
    }
    // Boots first, because the special set belongs to the village in the game data, and fills the
    // set before the menu reads it.
    CCostumeChangeMenu* OpenScreen(std::initializer_list<int32_t> owned)
    {
        Boot();
        for (int32_t item : owned)
            EXPECT_TRUE(GetGameData()->GetCurrentVillage()->GetSpecialSetA().Add(item)) << item;
        auto* menu = Open<CCostumeChangeMenu>(CCostumeChangeMenu::kFlag);
        EXPECT_EQ(menu->GetStep(), CCostumeChangeMenu::kStepPanelHidden);
        return menu;
    }
    // Rows count from 0, so row 3 is "L_member_03" inside "menu_L".
    static CLayoutControl* Row(int32_t row, const char* item)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", row);
        return DialogFindItem(Find(CCostumeChangeMenu::kLayout, {"menu_L", name}), item);
    }
    static CLayoutControl* PageItem(const char* item)
    {
        return DialogFindItem(Find(CCostumeChangeMenu::kLayout, {"menu_L", "select_number_set"}), item);
    }
};

TEST_F(CostumeChangeMenuTest, AnEmptySetShowsSixEmptyRowsNoArrowsNoPreviewAndRefusesDecide)
{
    CCostumeChangeMenu* menu = OpenScreen({});
    EXPECT_EQ(menu->GetEntryCount(), 0);
    for (int32_t row = 0; row < 6; ++row) {
        EXPECT_STREQ(TextOf(Row(row, "member_name")), "--") << row;
        EXPECT_STREQ(TextOf(Row(row, "member_Character")), "----") << row;
        EXPECT_FALSE(Row(row, "paper_red")->IsVisible());
    }
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        EXPECT_FALSE(PageItem(item)->IsVisible()) << item;
    EXPECT_FALSE(menu->IsBaseShown());
    EXPECT_FALSE(menu->IsPreviewShown());
    // With no entry under the cursor, decide plays the refusal sound 7 and the step stays as it
    // was.
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(menu->GetStep(), CCostumeChangeMenu::kStepPanelHidden);
    Press(kCancel);
    menu->Update(kDt);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(CostumeChangeMenuTest, TheListKeepsOnlyWearableCostumesByNumberAndTheWornOneRefuses)
{
    Boot();
    // Set between Boot and Open, which is why OpenScreen is not used here: the worn costume must
    // be known when the list is built.
    GameDataPlayer()->SetCharacterRowId(5661);
    for (int32_t item : {800, 801, 802, 803})
        GetGameData()->GetCurrentVillage()->GetSpecialSetA().Add(item);
    CCostumeChangeMenu* menu = Open<CCostumeChangeMenu>(CCostumeChangeMenu::kFlag);
    // Four items are owned, but 802 names no character and 803 names a row that does not exist, so
    // two remain.
    ASSERT_EQ(menu->GetEntryCount(), 2);
    EXPECT_EQ(menu->GetEntry(0)->item, 801);
    EXPECT_STREQ(TextOf(Row(0, "member_name")), "0");
    EXPECT_STREQ(TextOf(Row(1, "member_Character")), "Sailor");
    EXPECT_EQ(ColourOf(Row(0, "member_name")), 1);
    // Item 800's costume is the one worn: grey, and decide on it refuses.
    EXPECT_EQ(ColourOf(Row(1, "member_name")), 2);
    // Under the cursor the worn costume takes the ordinary colour 1, yet decide still refuses it.
    Press(kDown);
    EXPECT_EQ(ColourOf(Row(1, "member_name")), 1);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(GameDataPlayer()->GetCharacterRowId(), 5661);
    // Square shows the description of the cursor's costume.
    Press(kSquare);
    EXPECT_EQ(menu->GetStep(), CCostumeChangeMenu::kStepPanelShown);
    EXPECT_TRUE(DialogFindItem(Find(CCostumeChangeMenu::kLayout, {}), "nyan_power_txt")->IsVisible());
    EXPECT_STREQ(TextOf(DialogFindItem(Find(CCostumeChangeMenu::kLayout, {}), "nyan_power_txt")), "A sailor's coat");
    Press(kCancel);
    menu->Update(kDt);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(CostumeChangeMenuTest, TheBaseShowsUntilTheCostumeLoadsAndChoosingRedressesOnce)
{
    CCostumeChangeMenu* menu = OpenScreen({800, 801});
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(registry->GetView(menu->GetBaseView()), nullptr);
    ASSERT_NE(registry->GetView(menu->GetPreviewView()), nullptr);
    // Item 801 sorts first, so the preview starts on its character, 5662.
    EXPECT_EQ(registry->GetView(menu->GetPreviewView())->GetParamId(), 5662);
    EXPECT_TRUE(menu->IsBaseShown());
    EXPECT_FALSE(menu->IsPreviewShown());
    // Press(0) passes a frame without input; the cap of ten keeps a load that does not end from
    // hanging the test.
    for (int32_t frame = 0; frame < 10 && menu->IsPreviewLoading(); ++frame)
        Press(0);
    EXPECT_FALSE(menu->IsPreviewLoading());
    EXPECT_TRUE(menu->IsPreviewShown());
    EXPECT_FALSE(menu->IsBaseShown());
    EXPECT_EQ(registry->GetView(menu->GetPreviewView())->shown, 1);
    EXPECT_EQ(registry->GetView(menu->GetBaseView())->shown, 0);
    // A move starts the next costume's view: the base again meanwhile.
    Press(kDown);
    EXPECT_EQ(registry->GetView(menu->GetPreviewView())->GetParamId(), 5661);
    EXPECT_TRUE(menu->IsBaseShown());
    // Decide is accepted while the base still stands in for the loading costume.
    Press(kDecide);
    EXPECT_EQ(GameDataPlayer()->GetCharacterRowId(), 5661);
    for (int32_t frame = 0; frame < 10 && !menu->IsFinished(); ++frame)
        Press(0);
    EXPECT_EQ(UiFlagGet(CCostumeChangeMenu::kFlag), 0);
    // Comparing the whole vector also proves that the event was triggered once and not repeated
    // over the closing frames.
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CCostumeChangeMenu::kEventId});
    // Removal has to give back both the base view and the preview view, leaving the registry
    // empty.
    menu->OnRemove();
    EXPECT_EQ(registry->CountViews(), 0);
}

}  // namespace

/*
 * Opens the product total screen on a prepared facility list and checks its paging, texts, sounds
 * and closing. The fixture loads item rows and names for ids 1000 to 1009, and OpenType fills
 * facility 3 and names the wanted type in UI value 56 before opening the screen under flag 74. The
 * tests then compare the entries the screen collected with what was put in.
 */
#include "screens/village/ProductTotalMenu.h"

#include "ShopTestSupport.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"

#include <string>

namespace {

using shoptest::TextOf;

class ProductTotalMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        for (uint32_t id = 1000; id < 1010; ++id)
            AddItem(id);
        m_texts0.push_back({3601, "Mill products"});
        Boot();
        std::vector<fmg::Message> names;
        for (int32_t id = 1000; id < 1010; ++id)
            names.push_back({id, "Item " + std::to_string(id)});
        LoadMessages(4, names);
        LoadMessages(2, {{4201, "Mill help"}});
        LoadMessages(3, {{4201, "Mill keys"}});
    }
    // Adds entries 1000, 1001 and so on with amounts 1, 2 and so on. The list is that of facility
    // 3 whatever type is passed, so only type 3 shows it. The entry added last lets the count
    // checks prove that ids without an item row are dropped.
    CProductTotalMenu* OpenType(int32_t type, int32_t produced)
    {
        CFacilityKind* facility = GetGameData()->GetCurrentVillage()->GetFacility(3);
        for (int32_t i = 0; i < produced; ++i)
            facility->AddListEntry(1000 + i, i + 1);
        facility->AddListEntry(1500, 4);  // no item row: left out
        UiValueSet(56, type);
        return Open<CProductTotalMenu>(74);
    }
    // Gives false for a missing control as well as for a hidden one.
    static bool Shown(std::initializer_list<const char*> path, const char* item)
    {
        CLayoutControl* control = DialogFindItem(Find(kProductTotalLayout, path), item);
        return control != nullptr && control->IsVisible();
    }
};

TEST_F(ProductTotalMenuTest, SevenEntriesMakeOnePageAndEightTwo)
{
    // A page holds seven entries, so eight is the first count that needs a second page and its
    // arrows.
    for (const int32_t produced : {7, 8}) {
        SCOPED_TRACE(produced);
        CProductTotalMenu* menu = OpenType(3, produced);
        EXPECT_EQ(menu->GetEntries().Count(), produced);
        EXPECT_EQ(menu->GetCursor().GetPageCount(), produced == 7 ? 1 : 2);
        for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
            EXPECT_EQ(Shown({"Product_Item_dialog"}, name), produced == 8) << name;
        EXPECT_FALSE(Shown({}, "time_plate"));
        EXPECT_FALSE(Shown({}, "Key_Item_Window"));
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
        // The facility outlives the menu; without clearing, the second pass would add its eight
        // entries to the seven of the first.
        GetGameData()->GetCurrentVillage()->GetFacility(3)->ClearAll();
    }
}

TEST_F(ProductTotalMenuTest, TypeThreeShowsItsTitleAndMovesInAPageAreSilent)
{
    OpenType(3, 9);
    CLayoutDialog* layout = g_menuManager->FindLayout(kProductTotalLayout);
    EXPECT_STREQ(TextOf(layout->FindItem("titel_txt")), "Mill products");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductTotalLayout, {"key_Help_window"}), "Help_txt")), "Mill help");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductTotalLayout, {"key_Help_window"}), "key_txt")), "Mill keys");
    Press(menupad::kDown);
    // Still -1, so neither opening nor a move within the page played a sound.
    EXPECT_EQ(lastSound, -1);
    Press(menupad::kR);
    EXPECT_EQ(lastSound, 6);
    // The second page starts after seven entries, at 1000 + 7.
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductTotalLayout, {"Product_Item_dialog"}), "Item_name_01")),
                 "Item 1007");
    Press(menupad::kCancel);
    EXPECT_EQ(lastSound, 4);
    // The update after the cancel press completes the closing, which clears the flag and releases
    // the layout.
    Press(0);
    EXPECT_EQ(UiFlagGet(74), 0);
    EXPECT_EQ(g_menuManager->FindLayout(kProductTotalLayout), nullptr);
}

TEST_F(ProductTotalMenuTest, ANegativeTypeNamesNoFacility)
{
    EXPECT_EQ(CProductTotalMenu::MessageOffset(-2), -2);
    EXPECT_EQ(CProductTotalMenu::MessageOffset(12), 12);
    // Facility 3 holds three valid entries here, so a count of 0 shows that the negative type
    // didn't fall back to it.
    CProductTotalMenu* menu = OpenType(-1, 3);
    EXPECT_EQ(menu->GetEntries().Count(), 0);
}

}  // namespace

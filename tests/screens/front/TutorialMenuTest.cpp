/*
 * Opens tutorial books from small param tables and checks their pages through the texts,
 * visibility and positions of the layout's controls. A book is asked for through UI values 29
 * (first row id) and 30 (opened from the list) with flag 6 raised, and the menu drops that flag
 * when it closes. Its pages are the rows with consecutive ids from the first one on, up to the
 * first gap. The tests turn pages with decide (0x10) and cancel (0x20), and the fixture owns the
 * open menu.
 */
#include "screens/front/TutorialMenu.h"

#include "gamedata/GameDataTestParams.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using menutest::TestPad;

std::string SystemSource()
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Title id at offset 0, picture id at 4 and text id at 8. An id of -1 means that the page has no
// picture or no text.
std::vector<uint8_t> Row(int32_t title, int32_t picture, int32_t text)
{
    return CParamRowBuilder(16).S32(0, title).S32(4, picture).S32(8, text).Bytes();
}

// Rows 1-10 the ten-page book (no picture on page 3), 20 a one-page book,
// 30 a picture-only book; rows 100001-100002 a village book.
class TutorialMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, SystemSource());
        m_params.Create();
        CParamWriter rows;
        // Text ids lie 50 above the title ids, so a mixed-up field would show: page 1 must read
        // "Title 1" and "Text 51".
        for (int32_t id = 1; id <= 10; ++id)
            rows.AddRow(uint32_t(id), Row(id, id == 3 ? -1 : id, 50 + id));
        // The gaps after 10 and 20 end those books. Id 11 is also used below as a first id without
        // a row.
        rows.AddRow(20, Row(20, 7, 70));
        rows.AddRow(30, Row(30, 9, -1));
        m_params.Attach(53, rows);
        CParamWriter village;
        village.AddRow(100001, Row(100001, 1, 100001));
        village.AddRow(100002, Row(100002, 2, 100002));
        // Table 86 serves the village ids and table 53 the others. Their titles and texts come
        // from message groups 18 and 19 instead of 6 and 7.
        m_params.Attach(86, village);

        std::vector<fmg::Message> titles, texts;
        for (int32_t id = 1; id <= 30; ++id) {
            titles.push_back({id, "Title " + std::to_string(id)});
            texts.push_back({50 + id, "Text " + std::to_string(50 + id)});
        }
        LoadMessages(6, titles);
        LoadMessages(7, texts);
        LoadMessages(18, {{100001, "Village title 1"}, {100002, "Village title 2"}});
        LoadMessages(19, {{100001, "Village text 1"}, {100002, "Village text 2"}});
        LoadMessages(3, {{100, "Next"}, {101, "Close"}, {102, "Back"}, {105, "Return"}});
    }
    void TearDown() override
    {
        // Null when a test has already deleted its menu. A remaining one goes before the param
        // tables it was opened from.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        m_params.Destroy();
        MenuTest::TearDown();
    }
    // The values and the flag must be set before the menu's first update, which reads them. The
    // steps without a button then open the layout and fill the first page.
    CTutorialMenu* Open(int32_t first, int32_t fromList)
    {
        UiValueSet(29, first);
        UiValueSet(30, fromList);
        UiFlagSet(6, 1);
        m_menu = NewInHeap<CTutorialMenu>(kHeapGameResource);
        Step(0);
        Step(0);
        return m_menu;
    }
    // The button is released after one update, so the second does not take it as another press and
    // turn two pages.
    void Step(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        m_menu->Update(1.0f / 30);
        TestPad::Get().Release();
        // A turned page is filled on the next frame.
        m_menu->Update(1.0f / 30);
    }
    // Looks the layout up on each call, so it can be used only while the menu is open: closing
    // removes the layout.
    static CLayoutControl* Item(const char* name)
    {
        return DialogFindItem(g_menuManager->FindLayout(CTutorialMenu::kLayoutName), name);
    }
    static std::string Text(CLayoutControl* control)
    {
        const char* text =
            control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
        return text != nullptr ? text : "";
    }
    static std::string Sub(const char* dialog, const char* item)
    {
        return Text(DialogFindItem(LayoutFindSubDialog(CTutorialMenu::kLayoutName, dialog), item));
    }

    GameDataTestParams m_params;
    CTutorialMenu* m_menu = nullptr;
};

TEST_F(TutorialMenuTest, TenRowsMakeTenPagesTurnedWithDecideAndCancel)
{
    CTutorialMenu* menu = Open(1, 0);
    ASSERT_EQ(menu->GetPageCount(), 10);
    EXPECT_EQ(Text(Item("num_1")), "1");
    EXPECT_EQ(Text(Item("num_2")), "10");
    EXPECT_EQ(Sub("Tuto_title", "title_txt"), "Title 1");
    EXPECT_EQ(Sub("Dialog2", "txt"), "Text 51");
    EXPECT_EQ(Text(Item("Key_Gide_1")), "Next");
    EXPECT_FALSE(Item("Key_Gide_2")->IsVisible());
    EXPECT_FALSE(Item("button_2")->IsVisible());
    // The name is "tu" and the picture id in five digits, so id 1 gives tu00001. Page 3 has id -1
    // and an empty name.
    EXPECT_STREQ(menu->GetPictureName(0), "tu00001");
    EXPECT_STREQ(menu->GetPictureName(2), "");
    float rect[4];
    EXPECT_TRUE(menu->GetPictureRect(rect));

    Step(0x10);
    Step(0x10);
    // Pages count from 0 while the shown number counts from 1, so page 2 reads "3".
    EXPECT_EQ(menu->GetPage(), 2);
    EXPECT_EQ(Text(Item("num_1")), "3");
    EXPECT_FALSE(menu->GetPictureRect(rect));  // this page has no picture
    EXPECT_TRUE(Item("Key_Gide_2")->IsVisible());
    EXPECT_EQ(Text(Item("Key_Gide_2")), "Back");
    Step(0x20);
    EXPECT_EQ(menu->GetPage(), 1);
    EXPECT_EQ(Sub("Dialog2", "txt"), "Text 52");

    // Eight turns from page 1 reach page 9, the last, where the guide changes to "Close" and the
    // next decide closes the book.
    for (int32_t i = 0; i < 8; ++i)
        Step(0x10);
    EXPECT_EQ(menu->GetPage(), 9);
    EXPECT_EQ(Text(Item("Key_Gide_1")), "Close");
    Step(0x10);
    EXPECT_EQ(UiFlagGet(6), 0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(g_menuManager->FindLayout(CTutorialMenu::kLayoutName), nullptr);
}

TEST_F(TutorialMenuTest, CancelOnTheFirstPageClosesOnlyWhenOpenedFromTheList)
{
    for (const int32_t fromList : {0, 1}) {
        SCOPED_TRACE(fromList);
        CTutorialMenu* menu = Open(20, fromList);
        ASSERT_EQ(menu->GetPageCount(), 1);
        EXPECT_EQ(Text(Item("Key_Gide_1")), "Close");
        EXPECT_EQ(Item("Key_Gide_2")->IsVisible(), fromList == 1);
        if (fromList == 1) {
            EXPECT_EQ(Text(Item("Key_Gide_2")), "Return");
        }
        Step(0x20);
        // Cancel on the first page closes the book only when there is a list to return to.
        // Otherwise flag 6 stays up and decide has to close it.
        EXPECT_EQ(UiFlagGet(6), fromList == 1 ? 0 : 1);
        if (fromList == 0) {
            Step(0x10);
            EXPECT_EQ(UiFlagGet(6), 0);
        }
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        // Cleared so that TearDown does not delete the same menu a second time.
        m_menu = nullptr;
    }
}

TEST_F(TutorialMenuTest, VillageIdsReadTheVillageTableAndTexts)
{
    CTutorialMenu* menu = Open(100001, 1);
    EXPECT_EQ(menu->GetPageCount(), 2);
    EXPECT_EQ(Sub("Tuto_title", "title_txt"), "Village title 1");
    EXPECT_EQ(Sub("Dialog2", "txt"), "Village text 1");
    Step(0x10);
    EXPECT_EQ(Sub("Dialog2", "txt"), "Village text 2");
}

TEST_F(TutorialMenuTest, APictureOnlyBookHidesTheTextAndMovesDown)
{
    CTutorialMenu* menu = Open(30, 0);
    ASSERT_TRUE(menu->IsPictureOnly());
    EXPECT_FALSE(Item("Dialog2")->IsVisible());
    EXPECT_FALSE(Item("black_BG")->IsVisible());
    float top[4];
    g_menuManager->FindLayout(CTutorialMenu::kLayoutName)->GetRect(top);
    // Without text the whole layout moves down by 30 and keeps its height of 272.
    EXPECT_EQ(top[1], 30.0f);
    EXPECT_EQ(top[3] - top[1], 272.0f);
    float background[4], picture[4];
    Item("BG")->GetRect(background);
    ASSERT_TRUE(menu->GetPictureRect(picture));
    // The background's rectangle is relative to the layout, while the picture's is on the screen,
    // so the two differ by the layout's 30.
    EXPECT_EQ(picture[1], background[1] + 30);
    EXPECT_EQ(picture[3], background[3] + 30);
}

TEST_F(TutorialMenuTest, AFirstIdWithoutARowClosesAtOnce)
{
    UiValueSet(29, 11);
    UiFlagSet(6, 1);
    m_menu = NewInHeap<CTutorialMenu>(kHeapGameResource);
    // Open is not used here, because one update has to be enough to close the menu.
    m_menu->Update(1.0f / 30);
    EXPECT_EQ(UiFlagGet(6), 0);
    EXPECT_TRUE(m_menu->IsFinished());
}

}  // namespace

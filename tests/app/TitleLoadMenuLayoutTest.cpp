// The title load menu on the sample disc's layout: the items it shows and hides, the
// highlighted source and the line under the menu.
#include "app/TitleLoadMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

// Loads one layout and three message tables so that the menu's text lookups give known strings. In
// table 0, 5740 and 5741 become the two source names and 5750 and 5751 the line under the menu.
// Number 5740 comes back in tables 2 and 3 as the help text and the key text.
class TitleLoadMenuLayoutTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this check keeps the
        // rest from running on a half-built menu system.
        if (HasFatalFailure())
            return;
        std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Title.drb.txt");
        std::stringstream source;
        source << in.rdbuf();
        RegisterLayout("Title", "Title.drb", 0, source.str());
        LoadMessages(0, {{2, "Data transfer"},
                         {5740, "First game"},
                         {5741, "Second game"},
                         {5750, "Line one"},
                         {5751, "Line two"}});
        LoadMessages(2, {{5740, "Pick a source"}});
        LoadMessages(3, {{5740, "O pick  X back"}});
        // The highlight moves on repeats read here, so a test moves it by writing TestPad's repeat
        // entry for the window layer.
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
    }
    void TearDown() override
    {
        menupad::SetRepeatReader(nullptr);
        menutest::MenuTest::TearDown();
    }
    // Null means either that the layout is not loaded or that it has no such item.
    static CLayoutControl* Item(const char* name)
    {
        CLayoutDialog* dialog = g_menuManager->FindLayout(CTitleLoadMenu::kLayoutName);
        return dialog != nullptr ? dialog->FindItem(name) : nullptr;
    }
    // Both sub-dialogs use the same item names, so i picks the source and name only the part of
    // it. Any i but 0 means the second source.
    static CLayoutControl* Source(int i, const char* name)
    {
        CLayoutDialog* item =
            LayoutFindSubDialog2(CTitleLoadMenu::kLayoutName, "convert_menu", i == 0 ? "Contents_00" : "Contents_01");
        return item != nullptr ? item->FindItem(name) : nullptr;
    }
    static const char* Text(CLayoutControl* control) { return control->GetShape()->GetDisplayText(); }
};

TEST_F(TitleLoadMenuLayoutTest, ShowsTheSourcesHighlightsTheCurrentOneAndClosesItsLayout)
{
    {
        // The inner scope destroys the menu before the last check, which expects the layout to be
        // gone with it.
        CTitleLoadMenu menu;
        ASSERT_NE(Item("convert_menu"), nullptr);
        EXPECT_FALSE(Item("convert_menu")->IsVisible());
        EXPECT_FALSE(Item("mark_01")->IsVisible());
        ASSERT_NE(Source(0, "txt"), nullptr);
        EXPECT_STREQ(Text(Source(0, "txt")), "First game");
        EXPECT_STREQ(Text(Source(1, "txt")), "Second game");
        EXPECT_STREQ(Text(LayoutFindSubElement(CTitleLoadMenu::kLayoutName, "key_Help_window", "Help_txt")),
                     "Pick a source");
        EXPECT_STREQ(Text(LayoutFindSubElement(CTitleLoadMenu::kLayoutName, "key_Help_window", "key_txt")),
                     "O pick  X back");
        EXPECT_STREQ(Text(Item("title_txt")), "Data transfer");

        menu.Update(0);  // step 0
        for (const char* name : {"convert_menu", "newgame_down", "key_Help_window", "title", "title_txt", "mark_01"})
            EXPECT_TRUE(Item(name)->IsVisible()) << name;
        EXPECT_TRUE(Source(0, "forcus")->IsVisible());
        EXPECT_FALSE(Source(1, "forcus")->IsVisible());
        CLayoutControl* line = LayoutFindSubElement(CTitleLoadMenu::kLayoutName, "newgame_down", "txt");
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(Text(line), "Line one");

        // Release follows each Update so that one press is not read again by the next.
        TestPad::Get().repeat[menupad::kWindowLayer] = menupad::kDown;
        menu.Update(0);
        TestPad::Get().Release();
        EXPECT_FALSE(Source(0, "forcus")->IsVisible());
        EXPECT_TRUE(Source(1, "forcus")->IsVisible());
        // The control found before the move is still the one on screen; only its text was
        // replaced.
        EXPECT_STREQ(Text(line), "Line two");

        TestPad::Get().pressed[menupad::kWindowLayer] = menupad::kDecide;
        menu.Update(0);
        TestPad::Get().Release();
        EXPECT_EQ(menu.GetChosenItem(), 1);
        EXPECT_FALSE(Item("convert_menu")->IsVisible());
    }
    EXPECT_EQ(g_menuManager->FindLayout(CTitleLoadMenu::kLayoutName), nullptr);
}

}  // namespace

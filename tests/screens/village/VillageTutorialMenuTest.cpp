/*
 * Drives the tutorial list menu through a small two-level tree and checks what its plates, marks
 * and shared UI flags and values show after each button. Start writes the rows as parameter data,
 * boots the game, sets the root value and opens the menu; Press then moves it along. The results
 * are read back through the layout by control name, and the read list in the game data links the
 * opening of a book to the marks.
 */
#include "screens/village/VillageTutorialMenu.h"

#include "ShopTestSupport.h"

namespace {

using shoptest::TextOf;

struct KickRow
{
    uint32_t id;
    // A row is a folder when key names the parent value of the rows below it, and a leaf when
    // tutorial holds a value; the unused one of the two is -1. pageTitle and title are message
    // numbers.
    int32_t pageTitle, parent, key, tutorial, title, sort;
};

// The root 100000 lists a leaf (sort 1) after a folder row (sort 2); the
// folder 100100 holds two leaves.
const std::vector<KickRow> kTree = {
    {1, 7000, 100000, 100100, -1, 7001, 2},
    {2, -1, 100000, -1, 100001, 7002, 1},
    {3, -1, 100100, -1, 100002, 7003, 0},
    {4, -1, 100100, -1, 100003, 7004, 0},
};

class VillageTutorialMenuTest : public shoptest::ShopTest
{
protected:
    // The table is attached before Boot and the root value set before Open, so that both are in
    // place when the menu starts. A root of 0 makes the menu use 100000 here.
    void Start(const std::vector<KickRow>& rows, int32_t root)
    {
        CParamWriter table;
        for (const KickRow& row : rows)
            table.AddRow(row.id, CParamRowBuilder(28)
                                     .S32(4, row.pageTitle)
                                     .S32(8, row.parent)
                                     .S32(12, row.key)
                                     .S32(16, row.tutorial)
                                     .S32(20, row.title)
                                     .S32(24, row.sort)
                                     .Bytes());
        m_params.Attach(84, table);
        Boot();
        LoadMessages(18, {{7000, "Basics"}, {7001, "Folder"}, {7002, "Leaf"}, {7003, "Inner 1"}, {7004, "Inner 2"}});
        UiValueSet(73, root);
        m_list = Open<CVillageTutorialMenu>(68);
    }
    static CLayoutDialog* Plate(const char* pattern, int32_t plate)
    {
        char name[48];
        std::snprintf(name, sizeof name, pattern, plate);
        return Find(CVillageTutorialMenu::kLayoutName, {"tutorial_village_L", name});
    }
    static std::string Name(int32_t plate)
    {
        // A plate without text gives an empty string, since building a std::string from a null
        // pointer is undefined.
        const char* text = TextOf(DialogFindItem(Plate("txt_plate_%d", plate), "Item_name"));
        return text != nullptr ? text : "";
    }
    static bool Marked(int32_t plate, const char* mark)
    {
        CLayoutControl* item = DialogFindItem(Plate("tutorial_village_mark_%d", plate), mark);
        // A control that is not found counts as hidden, so a true result alone proves that the
        // mark exists.
        return item != nullptr && item->IsVisible();
    }
    static int32_t TimesRead(int32_t id)
    {
        const CTutorialReadList& list = GetGameData()->GetTutorialReadList();
        // Goes over the whole capacity and does not stop at the first hit, so a tutorial entered
        // twice gives 2.
        int32_t n = 0;
        for (int32_t i = 0; i < CTutorialReadList::kCapacity; ++i)
            n += list.GetId(i) == id ? 1 : 0;
        return n;
    }
    // The book the leaf opened is read and closed.
    void CloseBook()
    {
        // Flag 6 stands at 1 while the book is open; the menu is given a press without a button to
        // react to its clearing.
        UiFlagSet(6, 0);
        Press(0);
    }

    CVillageTutorialMenu* m_list = nullptr;
};

TEST_F(VillageTutorialMenuTest, TheRootListsItsRowsSortedWithTheirMarks)
{
    Start(kTree, 0);
    EXPECT_EQ(m_list->GetRootKey(), 100000);
    ASSERT_EQ(m_list->GetEntryCount(), 2);
    EXPECT_EQ(Name(1), "Leaf");
    EXPECT_EQ(Name(2), "Folder");
    for (int32_t plate = 3; plate <= 7; ++plate)
        EXPECT_EQ(Name(plate), "----") << plate;
    EXPECT_TRUE(Marked(1, "New_mark_1"));
    EXPECT_FALSE(Marked(1, "arrow_red"));
    // Neither 100002 nor 100003 below the folder has been read, so the folder carries the mark as
    // well; the red arrow sets it apart from a leaf.
    EXPECT_TRUE(Marked(2, "New_mark_1"));
    EXPECT_TRUE(Marked(2, "arrow_red"));
    EXPECT_FALSE(Marked(3, "New_mark_1"));
    EXPECT_STREQ(TextOf(DialogFindItem(Find(CVillageTutorialMenu::kLayoutName, {"tutorial_village_L"}), "title_txt")),
                 "Basics");
    CLayoutControl* paper = DialogFindItem(Plate("txt_plate_%d", 1), "paper_red");
    EXPECT_TRUE(paper->IsVisible());
    EXPECT_FALSE(DialogFindItem(Plate("txt_plate_%d", 2), "paper_red")->IsVisible());
}

TEST_F(VillageTutorialMenuTest, ALeafOpensItsBookAndIsReadOnceHoweverOftenOpened)
{
    Start(kTree, 100000);
    Press(menupad::kDecide);
    EXPECT_EQ(UiFlagGet(6), 1);
    EXPECT_EQ(UiValueGet(29), 100001);
    EXPECT_EQ(UiValueGet(30), 1);
    Press(0);
    EXPECT_FALSE(g_menuManager->FindLayout(CVillageTutorialMenu::kLayoutName)->IsVisible());

    CloseBook();
    EXPECT_TRUE(g_menuManager->FindLayout(CVillageTutorialMenu::kLayoutName)->IsVisible());
    EXPECT_EQ(UiValueGet(30), 0);
    EXPECT_FALSE(Marked(1, "New_mark_1"));
    EXPECT_EQ(m_list->GetCursor().GetIndex(), 0);

    Press(menupad::kDecide);
    CloseBook();
    EXPECT_EQ(TimesRead(100001), 1);
}

TEST_F(VillageTutorialMenuTest, AFolderKeepsItsMarkUntilAllBelowAreReadAndCancelReturnsToIt)
{
    Start(kTree, 0);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    ASSERT_EQ(m_list->GetCurrentKey(), 100100);
    EXPECT_EQ(Name(1), "Inner 1");
    EXPECT_EQ(Name(2), "Inner 2");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(CVillageTutorialMenu::kLayoutName, {"tutorial_village_L"}), "title_txt")),
                 "Folder");

    Press(menupad::kDecide);
    CloseBook();
    Press(menupad::kCancel);
    ASSERT_EQ(m_list->GetCurrentKey(), 100000);
    EXPECT_EQ(m_list->GetCursor().GetIndex(), 1);
    // 100002 is read but 100003 is not, and one unread leaf is enough to keep the mark.
    EXPECT_TRUE(Marked(2, "New_mark_1"));

    Press(menupad::kDecide);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    CloseBook();
    Press(menupad::kCancel);
    EXPECT_FALSE(Marked(2, "New_mark_1"));
    EXPECT_TRUE(Marked(1, "New_mark_1"));  // the root's own leaf is still unread
}

TEST_F(VillageTutorialMenuTest, CancelClosesAtTheRootButNotWithTriangleHeld)
{
    Start(kTree, 0);
    Press(menupad::kCancel | 0x40);
    EXPECT_EQ(UiFlagGet(68), 1);
    EXPECT_FALSE(m_list->IsFinished());
    Press(menupad::kCancel);
    Press(0);
    EXPECT_EQ(UiFlagGet(68), 0);
    EXPECT_TRUE(m_list->IsFinished());
}

TEST_F(VillageTutorialMenuTest, AFolderListingItsAncestorCountsAsUnread)
{
    std::vector<KickRow> rows = kTree;
    rows.push_back({5, -1, 100100, 100000, -1, 7001, 5});  // back up to the root
    Start(rows, 0);
    // Read both inner leaves and the root's leaf: the loop still leaves the
    // folder unread.
    for (const int32_t id : {100001, 100002, 100003})
        GetGameData()->GetTutorialReadList().Add(id);
    // The reads were added after the menu had opened, so the marks are checked once the folder has
    // been entered and left again. The extra row leads from 100100 back to 100000, a circle that a
    // plain walk down the tree would never leave.
    Press(menupad::kDown);
    Press(menupad::kDecide);
    Press(menupad::kCancel);
    EXPECT_EQ(m_list->GetCurrentKey(), 100000);
    EXPECT_FALSE(Marked(1, "New_mark_1"));
    EXPECT_TRUE(Marked(2, "New_mark_1"));
}

}  // namespace

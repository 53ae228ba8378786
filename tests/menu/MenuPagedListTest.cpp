/*
 * Drives the paged list dialog with pad commands and checks cursor, page, sounds, row highlight
 * and page display. The layouts are put together as text, registered as the set Paged and selected
 * before each test. OnCommand moves the cursor at once, but a page turn also makes the rows play
 * their entering schedule, and input is dropped until that ends. Tests therefore settle the list,
 * by updating it, before they send the next command.
 */
#include "menu/MenuPagedList.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "sound/SePlayer.h"

#include <string>

namespace {

using menutest::MenuTest;
using menutest::TestPad;

// Writes n items stacked from the top, each showing the given dialog. With a height of 20, row 2
// spans 40 to 60 and the format L_member_%02d names it L_member_02. The format must take exactly
// one int, and names are cut at 31 characters.
std::string Rows(const char* format, int32_t n, const char* dialog, int32_t height)
{
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), format, i);
        out += "  item " + std::string(name) + "\n    shape Dialog rect=0," + std::to_string(i * height) + ",100," +
               std::to_string(i * height + height) + " dialog=" + dialog + "\n    control Static\n";
    }
    return out;
}

// "List" with five rows whose plates play a schedule when they enter, a
// page display with arrows; "Motion_Expression_MenuSet" with 33 rows and
// no display.
std::string PagedLayouts()
{
    // The text of Rows ends with a line break and the next piece starts with an indented item, so
    // select_number_set still belongs to List. It is not counted as a row. The schedule that Plate
    // and Arrow name is defined once at the end.
    return R"(dialog Plate rect=0,0,100,20 schedules=enter,-,-,-,-
  item paper_red
    shape MonoRect rect=0,0,100,20 colour=#FFFF0000
    control Static

dialog Still rect=0,0,100,20
  item paper_red
    shape MonoRect rect=0,0,100,20 colour=#FFFF0000
    control Static

dialog Arrow rect=0,0,10,10 schedules=enter,-,-,-,-
  item a
    shape MonoRect rect=0,0,10,10 colour=#FFFFFFFF
    control Static

dialog Numbers rect=0,0,60,20
  item num_01
    shape Text rect=0,0,20,20 source=buffer capacity=8 font=0
    control Static
  item num_02
    shape Text rect=30,0,50,20 source=buffer capacity=8 font=0
    control Static
  item arrow_L
    shape Dialog rect=0,0,10,10 dialog=Arrow
    control Static
  item arrow_R
    shape Dialog rect=50,0,60,10 dialog=Arrow
    control Static

dialog List rect=0,0,100,200
)" + Rows("L_member_%02d", 5, "Plate", 20) +
           R"(  item select_number_set
    shape Dialog rect=0,180,60,200 dialog=Numbers
    control Static

dialog Motion_Expression_MenuSet rect=0,0,100,700
)" + Rows("L_member_%02d", 33, "Still", 20) +
           R"(
schedule enter length=6
)";
}

class MenuPagedListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterLayout("Paged", "Paged.drb", 3, PagedLayouts());
        g_menuManager->SelectSet("Paged");
    }
    // Gives null both when the dialog did not open and when it is some other kind of dialog, so
    // each caller checks the result before using it.
    static CMenuPagedList* Open(const char* name)
    {
        g_menuManager->OpenLayout(name, name, 0);
        return dynamic_cast<CMenuPagedList*>(g_menuManager->FindLayout(name));
    }
    // Runs the list until its rows have stopped entering, for at most 30 updates or one second, so
    // a list that never settles fails a later check instead of hanging.
    static void Settle(CMenuPagedList* list)
    {
        for (int32_t i = 0; i < 30 && list->GetSliding() != 0; ++i)
            list->Update(1.0f / 30);
    }
    // A row is highlighted when the paper_red item in its own child dialog is visible. The row
    // counts within the page, from 0.
    static bool Highlighted(CMenuPagedList* list, int32_t row)
    {
        return DialogFindItem(list->Row(row)->GetChildDialog(), "paper_red")->IsVisible();
    }
    static const char* Text(CLayoutDialog* d, const char* name)
    {
        return DialogFindItem(d, name)->GetShape()->GetDisplayText();
    }
};

TEST_F(MenuPagedListTest, UpAndDownWrapInThePageAndLAndRTurnPages)
{
    CMenuPagedList* list = Open("List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 5);
    // The total counts entries over all pages, not the rows in the layout: 20 entries on 5 rows
    // make 4 pages.
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 20);
    EXPECT_EQ(list->GetPageSize(), 5);
    EXPECT_EQ(list->GetPageCount(), 4);

    struct Step
    {
        uint32_t bits;
        int32_t cursor, page;
        bool pageSound;
    };
    // Up from the first row goes to the page's last; down from its last
    // back to the first; L from page 0 to the last page; R from the last
    // page to the first, keeping the row.
    const Step steps[] = {{0x01, 4, 0, false},  {0x02, 0, 0, false}, {0x02, 1, 0, false},
                          {0x100, 16, 3, true}, {0x200, 1, 0, true}, {0x200, 6, 1, true}};
    // Holds the row on the page, while the cursor counts through all pages. L from cursor 1 leads
    // to page 3 and 3 * 5 + 1 = 16; R then gives 1, and R again 5 + 1 = 6.
    int32_t before = 0;
    for (const Step& s : steps) {
        // Without this the step after a page turn would be ignored, because the rows are still
        // entering.
        Settle(list);
        const int32_t sounds = GetSePlayCount();
        EXPECT_TRUE(list->OnCommand(0x180, static_cast<int32_t>(s.bits), 0));
        EXPECT_EQ(list->GetCursor(), s.cursor) << s.bits;
        EXPECT_EQ(list->GetPage(), s.page) << s.bits;
        EXPECT_EQ(GetSePlayCount(), sounds + 1) << s.bits;
        EXPECT_EQ(GetLastSeId(), 6);
        // The row left loses its highlight, the row reached shows it.
        const int32_t onPage = s.cursor % 5;
        EXPECT_TRUE(Highlighted(list, onPage)) << s.bits;
        // A page turn keeps the row: cursor 1 and cursor 16 are both row 1. The same plate is then
        // left and reached, and must stay highlighted.
        if (before != onPage) {
            EXPECT_FALSE(Highlighted(list, before)) << s.bits;
        }
        before = onPage;
    }
    // An update brings the display up to date, even with no time passing. It counts pages from 1,
    // so page 1 of 4 reads 2 and 4.
    list->Update(0);
    EXPECT_STREQ(Text(list->GetPageDisplay(), "num_01"), "2");
    EXPECT_STREQ(Text(list->GetPageDisplay(), "num_02"), "4");
    EXPECT_TRUE(DialogFindSubDialog(list->GetPageDisplay(), "arrow_R")->IsAnimPlaying(1));
}

TEST_F(MenuPagedListTest, InputWaitsWhileRowsEnterAndADecideNeedsANewPress)
{
    CMenuPagedList* list = Open("List");
    ASSERT_NE(list, nullptr);
    list->OnCommand(0x180, 0x200, 0);
    EXPECT_EQ(list->GetSliding(), CLayoutButtonListDialog::kEntering);
    // This press comes while the rows enter and is lost, not kept for later: the cursor stays at
    // 5, and the same press after settling moves it to 6.
    list->OnCommand(0x180, 0x02, 0);
    EXPECT_EQ(list->GetCursor(), 5);
    Settle(list);
    EXPECT_EQ(list->GetSliding(), 0);
    list->OnCommand(0x180, 0x02, 0);
    EXPECT_EQ(list->GetCursor(), 6);

    // A held decide (no new press) is read as no direction: nothing moves
    // and nothing sounds.
    const int32_t sounds = GetSePlayCount();
    EXPECT_TRUE(list->OnCommand(0x180, 0x10, 0));
    EXPECT_EQ(GetSePlayCount(), sounds);
    EXPECT_EQ(list->GetCursor(), 6);
}

TEST_F(MenuPagedListTest, OnePageTurnsSilentlyAndNoRowsKeepEverythingAtZero)
{
    CMenuPagedList* list = Open("List");
    ASSERT_NE(list, nullptr);
    // Five entries fit on the five rows, so there is a single page and L has nowhere to turn. The
    // arrow still reacts although no sound is played.
    list->SetUpCursor(3, 5);
    EXPECT_EQ(list->GetPageCount(), 1);
    const int32_t sounds = GetSePlayCount();
    list->OnCommand(0x180, 0x100, 0);
    EXPECT_EQ(GetSePlayCount(), sounds);
    EXPECT_EQ(list->GetPage(), 0);
    EXPECT_TRUE(DialogFindSubDialog(list->GetPageDisplay(), "arrow_L")->IsAnimPlaying(2));

    // Rows beyond 32 are not collected.
    CMenuPagedList* many = Open("Motion_Expression_MenuSet");
    // The layout has 33 rows, one more than the list takes, and no select_number_set item, so the
    // page display is null.
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetRowCount(), CMenuPagedList::kMaxRows);
    EXPECT_EQ(many->GetPageDisplay(), nullptr);

    // A window without entries still reports one page, not zero. Moving by a row or a page leaves
    // cursor, page and top at 0, although the page move answers that it wrapped.
    CPagedScrollWindow empty;
    empty.Init(7, 0);
    EXPECT_EQ(empty.GetTotal(), 0);
    EXPECT_EQ(empty.GetPageCount(), 1);
    EXPECT_EQ(empty.Move(1), 0);
    EXPECT_EQ(empty.MovePage(1), CScrollWindow::kWrapped);
    EXPECT_EQ(empty.GetCursor(), 0);
    EXPECT_EQ(empty.GetPage(), 0);
    EXPECT_EQ(empty.GetTop(), 0);
}

}  // namespace

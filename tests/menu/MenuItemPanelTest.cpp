#include "menu/MenuItemPanel.h"

#include "MenuTestSupport.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "sound/SePlayer.h"

#include <memory>
#include <string>

namespace {

using menutest::MenuTest;
using menutest::TestPad;

std::string Cells(int32_t n)
{
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "item_%02d", i);
        const int32_t x = (i % 10) * 24, y = (i / 10) * 24;
        out += "  item " + std::string(name) + "\n    shape Dialog rect=" + std::to_string(x) + "," +
               std::to_string(y) + "," + std::to_string(x + 24) + "," + std::to_string(y + 24) +
               " dialog=Cell\n    control Static\n";
    }
    return out;
}

const char* const kExtras = R"(  item SELECT_FRAME
    shape Dialog rect=0,0,24,24 dialog=Frame
    control Static
  item Aroow_L
    shape Dialog rect=0,60,10,70 dialog=Arrow
    control Static
  item Aroow_R
    shape Dialog rect=230,60,240,70 dialog=Arrow
    control Static
  item L_key
    shape MonoRect rect=0,70,10,80 colour=#FFFFFFFF
    control Static
  item R_key
    shape MonoRect rect=230,70,240,80 colour=#FFFFFFFF
    control Static
  item num_01
    shape Text rect=100,60,120,70 source=buffer capacity=8 font=0
    control Static
  item num_02
    shape Text rect=130,60,150,70 source=buffer capacity=8 font=0
    control Static
)";

std::string PanelLayouts()
{
    return std::string(R"(dialog Cell rect=0,0,24,24
  item item_00
    shape Sprite rect=0,0,24,24 uv=0,0,24,24 texture=0
    control Static
  item heart_mark
    shape MonoRect rect=16,0,24,8 colour=#FFFF0000
    control Static

dialog Frame rect=0,0,24,24 schedules=pop,-,-,-,-
  item select_1
    shape MonoFrame rect=0,0,24,24 colour=#FFFFFF00
    control Static
  item select_2
    shape MonoFrame rect=0,0,24,24 colour=#FF00FFFF
    control Static

dialog Arrow rect=0,0,10,10 schedules=pop,-,-,-,-
  item a
    shape MonoRect rect=0,0,10,10 colour=#FFFFFFFF
    control Static

dialog Item_menu_L_set rect=0,0,240,80
)") + Cells(12) +
           kExtras + "\ndialog Warehouse_R rect=0,0,240,80\n" + Cells(20) + kExtras +
           "\ndialog Warehouse_L rect=0,0,240,80\n" + kExtras + "\ndialog Item_menu_R1_2 rect=0,0,240,300\n" +
           Cells(101) + "\nschedule pop length=4\n";
}

constexpr int32_t kItemKey = 7;

class MenuItemPanelTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Items 100..199: sort key 1000 - id (against the ids), heart on
        // odd ids, usable on even ids; 150 and 151 share a key. 300 has no row.
        CParamWriter items;
        for (uint32_t id = 100; id < 200; ++id) {
            const int32_t key = id == 151 ? 1000 - 150 : 1000 - static_cast<int32_t>(id);
            items.AddRow(id, CParamRowBuilder(140)
                                 .S32(16, static_cast<int32_t>(id % 10))
                                 .U8(49, id % 2 == 0 ? 1 : 0)
                                 .U8(63, id % 2)
                                 .U8(123, 99)
                                 .S32(128, key)
                                 .Bytes());
        }
        m_table = items.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kItemKey, m_table.data(),
                                                   static_cast<uint32_t>(m_table.size())));
        RegisterLayout("Panels", "Panels.drb", 3, PanelLayouts());
        g_menuManager->SelectSet("Panels");
        m_storage = std::make_unique<CItemStorage>();
    }
    void TearDown() override
    {
        m_storage.reset();
        MenuTest::TearDown();
    }
    static CMenuItemPanel* Open(const char* name)
    {
        g_menuManager->OpenLayout(name, name, 0);
        return dynamic_cast<CMenuItemPanel*>(g_menuManager->FindLayout(name));
    }
    // Pool 2 slot i := item, count.
    void Put(uint32_t slot, int32_t item, uint32_t count, uint32_t pool = kItemPoolBox)
    {
        ASSERT_TRUE(m_storage->GetStackAt(slot, pool).Set(CItemId(item), count)) << item;
    }
    static bool Shown(CLayoutDialog* d, const char* name) { return d->FindItem(name)->IsVisible(); }
    static CLayoutDialog* Cell(CMenuItemPanel* p, int32_t j) { return p->Row(j)->GetChildDialog(); }

    std::vector<uint8_t> m_table;
    std::unique_ptr<CItemStorage> m_storage;
};

TEST_F(MenuItemPanelTest, TwelveRowsMakeTwoPagesOfTenByTwoAndMovesWrapOrClamp)
{
    CMenuItemPanel* p = Open("Item_menu_L_set");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetRowCount(), 12);
    // The default cursor set-up: 24 entries rounded to whole pages.
    p->SetUpCursor(24, 10, 2);
    EXPECT_EQ(p->GetColumns(), 10);
    EXPECT_EQ(p->GetPageSize(), 20);
    EXPECT_EQ(p->GetGrid()->GetTotal(), 40);
    EXPECT_EQ(p->GetPageCount(), 2);

    struct Step
    {
        uint32_t bits;
        int32_t cursor;
    };
    // Right from the last column wraps to the row's first; up with right
    // moves diagonally (and wraps the row); R turns the page keeping the slot.
    p->SetCursorInPage(9);
    for (const Step& s : {Step{0x08, 0}, Step{0x09, 11}, Step{0x200, 31}, Step{0x100, 11}}) {
        p->OnCommand(0x180, static_cast<int32_t>(s.bits), 0);
        for (int32_t i = 0; i < 10 && p->GetSliding() != 0; ++i)
            p->Update(1.0f / 30);
        EXPECT_EQ(p->GetCursor(), s.cursor) << s.bits;
    }
    p->Update(0);
    EXPECT_STREQ(p->FindItem("num_01")->GetShape()->GetDisplayText(), "1");
    EXPECT_STREQ(p->FindItem("num_02")->GetShape()->GetDisplayText(), "2");

    // Clamped without wrapping.
    p->GetGrid()->SetWrap(false, false);
    p->SetCursorInPage(9);
    p->OnCommand(0x180, 0x08, 0);
    EXPECT_EQ(p->GetCursor(), 9);
    p->OnCommand(0x180, 0x02, 0);
    p->OnCommand(0x180, 0x02, 0);
    EXPECT_EQ(p->GetCursor(), 19);

    // One page: L and R do nothing.
    p->SetUpCursor(20, 10, 2);
    p->OnCommand(0x180, 0x200, 0);
    EXPECT_EQ(p->GetPage(), 0);
    EXPECT_EQ(p->GetCursor(), 0);

    // Without rows the arrows are still found and the cursor stays at 0.
    CMenuItemPanel* bare = Open("Warehouse_L");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetRowCount(), 0);
    EXPECT_NE(bare->GetArrow(false), nullptr);
    EXPECT_NE(bare->GetArrow(true), nullptr);
    bare->OnCommand(0x180, 0x0A, 0);
    EXPECT_EQ(bare->GetCursor(), 0);
    // Neither frame nor stacks nor rows to show: it fills and lays out.
    bare->Fill(*m_storage, kItemPoolBox, false);
    EXPECT_EQ(bare->GetCount(), 0);

    // A 101st row is not collected.
    CMenuItemPanel* many = Open("Item_menu_R1_2");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetRowCount(), CMenuItemList::kMaxRows);
    EXPECT_EQ(many->GetFrame(), nullptr);
    float rect[4] = {1, 1, 1, 1};
    many->GetFrameRect(rect);
    EXPECT_EQ(rect[2], 0);
}

TEST_F(MenuItemPanelTest, FillSortsByKeyKeepsStorageOrderOnTiesAndShowsArrowsPastFifty)
{
    CMenuItemPanel* p = Open("Warehouse_R");
    ASSERT_NE(p, nullptr);
    // Slots 1..50 hold items 101..150; 151 shares 150's key and comes
    // before it in storage; 300 has no row and sorts last.
    Put(0, 151, 4);
    for (uint32_t i = 1; i <= 50; ++i)
        Put(i, static_cast<int32_t>(100 + i), i);
    Put(60, 300, 1);
    Put(5, 120, 2, kItemPoolWarehouse);
    p->Fill(*m_storage, kItemPoolBox, false);
    ASSERT_EQ(p->GetCount(), 52);
    EXPECT_EQ(p->GetItemId(0), 151);
    EXPECT_EQ(p->GetItemId(1), 150);
    EXPECT_EQ(p->GetStackCount(1), 50);
    EXPECT_EQ(p->GetItemId(2), 149);
    EXPECT_EQ(p->GetItemId(51), 300);
    EXPECT_EQ(p->GetItemId(52), -1);
    EXPECT_EQ(p->GetStackCount(-1), -1);
    for (const char* name : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        EXPECT_TRUE(Shown(p, name)) << name;

    // The cells of the page show the icon and heart of their stack.
    EXPECT_TRUE(Shown(Cell(p, 0), "item_00"));
    EXPECT_TRUE(Shown(Cell(p, 0), "heart_mark"));   // 151 is odd
    EXPECT_FALSE(Shown(Cell(p, 1), "heart_mark"));  // 150 is even

    // Fifty stacks (both pools, usable only: the even ids) hide the arrows;
    // the page's empty cells show neither icon nor heart.
    m_storage->GetStackAt(60, kItemPoolBox).Clear();
    p->Fill(*m_storage, kItemPoolBox | kItemPoolWarehouse, true);
    EXPECT_EQ(p->GetCount(), 26);
    EXPECT_EQ(p->GetItemId(0), 150);
    for (const char* name : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        EXPECT_FALSE(Shown(p, name)) << name;
    p->MovePageQuiet(1);
    p->SetCursorInPage(0);
    EXPECT_TRUE(Shown(Cell(p, 5), "item_00"));
    EXPECT_FALSE(Shown(Cell(p, 6), "item_00"));
    EXPECT_FALSE(Shown(Cell(p, 6), "heart_mark"));

    for (uint32_t i = 0; i < 50; ++i)
        Put(100 + i, 102, 1, kItemPoolWarehouse);
    p->Fill(*m_storage, kItemPoolWarehouse, false);
    EXPECT_EQ(p->GetCount(), 51);
    EXPECT_TRUE(Shown(p, "R_key"));
    m_storage->GetStackAt(5, kItemPoolWarehouse).Clear();
    p->Fill(*m_storage, kItemPoolWarehouse, false);
    EXPECT_EQ(p->GetCount(), 50);
    EXPECT_FALSE(Shown(p, "R_key"));

    TestPad::Get().pressed[2] = 0x10;
    p->OnCommand(0x180, 0x10, 0);
    EXPECT_EQ(p->GetDecided(), p->GetCursor());
}

TEST_F(MenuItemPanelTest, ALinkedPanelParksItsCursorWhenItLeavesOverAnEdge)
{
    CMenuItemPanel* p = Open("Warehouse_R");
    ASSERT_NE(p, nullptr);
    for (uint32_t i = 0; i < 20; ++i)
        Put(i, static_cast<int32_t>(100 + i), 1);
    p->Fill(*m_storage, kItemPoolBox, false);
    p->SetUpCursor(20, 10, 2);
    p->SetLinked(true);
    p->SetCursorInPage(3);
    ASSERT_TRUE(p->GetFrame()->IsVisible());

    // Up from the first row would wrap: the cursor stays, the frame hides.
    p->OnCommand(0x180, 0x01, 0);
    EXPECT_EQ(p->GetCursor(), 3);
    EXPECT_TRUE(p->IsAway());
    EXPECT_FALSE(p->GetFrame()->IsVisible());
    // A move with a horizontal part goes to the lower remembered slot and
    // stays away.
    p->OnCommand(0x180, 0x08, 0);
    EXPECT_EQ(p->GetCursor(), 3);
    EXPECT_TRUE(p->IsAway());
    // A vertical move comes back: down from the parked cursor lands on the
    // last row, so on the higher slot.
    const int32_t sounds = GetSePlayCount();
    p->OnCommand(0x180, 0x02, 0);
    EXPECT_FALSE(p->IsAway());
    EXPECT_EQ(p->GetCursor(), 13);
    EXPECT_TRUE(p->GetFrame()->IsVisible());
    EXPECT_EQ(GetSePlayCount(), sounds + 1);

    // Not linked: the same move wraps.
    p->SetLinked(false);
    p->SetCursorInPage(3);
    p->OnCommand(0x180, 0x01, 0);
    EXPECT_EQ(p->GetCursor(), 13);
    EXPECT_FALSE(p->IsAway());
}

}  // namespace

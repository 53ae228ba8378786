/*
 * Builds a small layout as text, registers it, and drives the paged list widgets (music, imported
 * cats, gallery, downloads) through it with pad commands. A test opens a widget by dialog name,
 * sends it pad bits, then reads back plate texts, visibility, the last sound number and the
 * numbered UI values through which the widgets report. The base fixture loads messages, attaches
 * the item table, creates the game data and selects the layout set; the gallery and download
 * fixtures add their rows or catalogue on top and run their own setup after the base one. Music
 * list, thumbnail hooks, import hooks and session are global state, so they are reset before the
 * game data and menu go away or at the end of the test that set them.
 */
#include "MenuTestSupport.h"
#include "gamedata/GameData.h"
#include "gamedata/records/DlcCatalog.h"
#include "gamedata/records/VillageMusicList.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuDownloadList.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuImportCatList.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuMusicList.h"
#include "menu/MenuPartyMembers.h"
#include "multiplayer/AdhocRequests.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "save/SaveImportSession.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using menutest::MenuTest;

std::string Text(const std::string& name, int32_t y)
{
    return "  item " + name + "\n    shape Text rect=0," + std::to_string(y) + ",100," + std::to_string(y + 10) +
           " source=buffer capacity=48 font=0\n    control Static\n";
}

std::string Box(const std::string& name, int32_t y)
{
    return "  item " + name + "\n    shape MonoRect rect=0," + std::to_string(y) + ",10," + std::to_string(y + 10) +
           " colour=#FFFFFFFF\n    control Static\n";
}

// The plate is an item whose shape refers to another dialog by name; the tests reach the items
// inside it by finding that sub-dialog first.
std::string Plate(const std::string& name, const char* dialog, int32_t y)
{
    return "  item " + name + "\n    shape Dialog rect=0," + std::to_string(y) + ",100," + std::to_string(y + 20) +
           " dialog=" + dialog + "\n    control Static\n";
}

// Item and dialog names must match what the widgets and the assertions look up, including
// spellings such as "Itme_" and "forcus". The plate counts (seven, five and six) equal the page
// sizes behind the expected totals, so changing a loop bound here means reworking those numbers.
std::string Layouts()
{
    std::string s = "dialog MusicPlate rect=0,0,100,20\n" + Box("paper_red", 0) + Text("Item_name", 0) +
                    Box("arrow_L", 0) + Box("arrow_R", 0) + Text("num", 0) + "\n";
    s += "dialog Item_L3 rect=0,0,200,200\n";
    // Gives Itme_00 at y=0 to Itme_06 at y=120. The formatted name takes seven characters and a
    // terminator, well within the 16 bytes.
    for (int32_t i = 0; i < 7; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", i);
        s += Plate(name, "MusicPlate", 20 * i);
    }
    for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "object2"})
        s += Box(name, 180);
    s += Text("Titletxt", 0) + Text("num_1", 190) + Text("num_2", 190) + "\n";
    s += "dialog CatPlate rect=0,0,100,20\n" + Box("forcus", 0) + Text("name", 0) + Text("HairType", 0) +
         Text("Level", 10) + "\n";
    s += "dialog sabri_Kemi_select rect=0,0,200,200\n";
    // These plates are numbered from 1, so list entry 0 is shown on Sabri_Kemi_plate_1 and entry 1
    // on plate 2.
    for (int32_t i = 1; i <= 5; ++i)
        s += Plate("Sabri_Kemi_plate_" + std::to_string(i), "CatPlate", 20 * i);
    for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R"})
        s += Box(name, 180);
    s += Text("num1", 190) + Text("num2", 190) + "\n";
    s += "dialog ContentPlate rect=0,0,100,20\n" + Box("paper_red", 0) + Text("member_name", 0) +
         Text("member_Character", 10) + "\n";
    s += "dialog Numbers rect=0,0,60,20\n" + Box("arrow_L", 0) + Box("arrow_R", 0) + Box("L_key", 0) + Box("R_key", 0) +
         Text("num_01", 0) + Text("num_02", 0) + "\n";
    s += "dialog Download_contents_menu_L rect=0,0,200,200\n";
    for (int32_t i = 0; i < 6; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Contents_%02d", i);
        s += Plate(name, "ContentPlate", 20 * i);
    }
    s += Text("Title_txt", 150) + Text("txt", 160) + Box("Arrow_L", 170) + Box("Arrow_R", 170) +
         Plate("select_number_set", "Numbers", 180) + "\n";
    s += "dialog Desc rect=0,0,100,20\n" + Text("txt", 0) + "\n";
    s += "dialog KeyHelp rect=0,0,100,20\n" + Text("Help_txt", 0) + Text("key_txt", 10) + "\n";
    // The surrounding screen: it holds the key help, description and thumbnail dialogs that the
    // gallery and download fixtures pass to their widgets through setters.
    s += "dialog Screen rect=0,0,480,272\n" + Plate("key_Help_window", "KeyHelp", 0) + Box("Loading_Thumbnail", 0) +
         Box("BG", 0) + Plate("Download_contents_menu_R_down", "Desc", 30) +
         Plate("Download_contents_menu_Rup", "Desc", 60);
    return s;
}

class MenuListWidgetsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so it has to be
        // checked here before building on a half-made environment.
        if (HasFatalFailure())
            return;
        // 5110 "--" and 5111 "none" are the texts the tests expect on empty plates; 2830 and 2500
        // come back as the titles of the music and download lists.
        LoadMessages(0, {{2500, "Downloads"},
                         {2510, "Gallery"},
                         {2511, "Pick"},
                         {2830, "Music"},
                         {5110, "--"},
                         {5111, "none"},
                         {9800, "quests"},
                         {9801, "cats"},
                         {9802, "nothing"}});
        LoadMessages(4, {{1, "Song A"}, {2, "Song B"}, {3, "Song C"}});
        LoadMessages(111, {{4, "Tabby"}});
        LoadMessages(5, {{3106, "Replace?"}, {100, "Yes"}, {101, "No"}});
        // The word at offset 0 is the message number of the name in bank 4, and the byte at 62 is
        // the music number. Item 12, for example, gets name 1 + 12 % 3 = 1, "Song A", and music
        // number 2.
        CParamWriter items;
        // Items 10..19 with music numbers 0..9; item 11 has no row.
        for (uint32_t id = 10; id < 20; ++id)
            if (id != 11)
                items.AddRow(id, CParamRowBuilder(64).S32(0, 1 + id % 3).U8(62, id - 10).Bytes());
        // 255 marks an item that has a name but no music number; the music test expects it to be
        // listed yet refused.
        items.AddRow(30, CParamRowBuilder(64).S32(0, 1).U8(62, 255).Bytes());
        m_items = items.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 7, m_items.data(),
                                                   static_cast<uint32_t>(m_items.size())));
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        RegisterLayout("Title", "Lists.drb", 3, Layouts());
        g_menuManager->SelectSet("Title");
    }
    // Undoes the setup in reverse: global pointers and hooks first, then the game data, and the
    // menu environment of the base class last. A music list set by a test was a local of the test
    // body and no longer exists at this point, so the pointer is dropped before anything else
    // runs.
    void TearDown() override
    {
        SetVillageMusicList(nullptr);
        SetGalleryThumbnailHooks({});
        DestroyGameData();
        MenuTest::TearDown();
    }
    // Gives null both when no layout of that name is open and when the dialog built for it is of
    // another class, so callers assert on the result before using it.
    template <typename Widget>
    static Widget* Open(const char* name)
    {
        g_menuManager->OpenLayout(name, name, 0);
        return dynamic_cast<Widget*>(g_menuManager->FindLayout(name));
    }
    // Runs one frame after the close, before the caller goes on to open the same name again.
    static void Close(const char* name)
    {
        g_menuManager->CloseLayout(name, 1, true);
        Frame();
    }
    // A null plate means the item sits directly on the dialog; otherwise the search is made inside
    // the plate's sub-dialog.
    static CLayoutControl* Item(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        return DialogFindItem(plate != nullptr ? DialogFindSubDialog(dialog, plate) : dialog, name);
    }
    // A missing item and a null text both give "(null)", so a failed lookup shows as a mismatch in
    // the assertion. An empty text stays distinguishable as "", which the cat list test relies on
    // before a slot is chosen.
    static std::string TextOf(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        CLayoutControl* item = Item(dialog, plate, name);
        const char* text = item != nullptr ? item->GetShape()->GetDisplayText() : nullptr;
        return text != nullptr ? text : "(null)";
    }
    static bool PlateShown(CLayoutDialog* dialog, const char* plate)
    {
        return DialogFindSubDialog(dialog, plate)->IsVisible() != 0;
    }
    // Sends the bits as a command, and with press also holds them in the pad state for the length
    // of the dispatch. As the tests use them, 0x02 steps to the next entry, 0x01 to the previous
    // one, 0x200 turns to the next page and 0x10 decides; deciding is done with press set.
    static void Pad(CLayoutDialog* dialog, uint32_t bits, bool press = false)
    {
        menutest::TestPad::Get().pressed[2] = press ? bits : 0;
        dialog->DispatchCommand(0x180, static_cast<int32_t>(bits), 0);
        menutest::TestPad::Get().Release();
    }

    // Kept as members, so the bytes handed to AttachTable stay alive for as long as the fixture
    // does.
    std::vector<uint8_t> m_items;
    std::vector<uint8_t> m_gallery;
};

TEST_F(MenuListWidgetsTest, TheMusicListSkipsIdsWithoutARowAndAlwaysReportsAChosenNumber)
{
    // Without a list: one page of empty plates, decide refused and unreported.
    UiValueSet(109, 1);
    auto* list = Open<CMenuMusicList>("Item_L3");
    ASSERT_NE(list, nullptr);
    // With no entries the total is still one full page of seven, so the cursor has plates to stand
    // on.
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 7);
    EXPECT_EQ(TextOf(list, "Itme_00", "Item_name"), "none");
    EXPECT_EQ(TextOf(list, nullptr, "Titletxt"), "Music");
    EXPECT_FALSE(Item(list, nullptr, "num_1")->IsVisible());
    // A recognisable value is put in first; finding 77 afterwards shows that the refused decide
    // wrote nothing.
    UiValueSet(110, 77);
    Pad(list, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(UiValueGet(110), 77);
    Close("Item_L3");

    // Eight valid ids (11 has no row, 30 no music number): two pages.
    CVillageMusicList music;
    const int16_t ids[] = {10, 11, 12, 13, 14, 15, 16, 17, 30};
    for (size_t i = 0; i < std::size(ids); ++i)
        music.ids[i] = ids[i];
    SetVillageMusicList(&music);
    list = Open<CMenuMusicList>("Item_L3");
    ASSERT_NE(list, nullptr);
    // Nine ids go in and eight count: item 11 has no row and is skipped, while item 30 has a row
    // and counts despite lacking a music number.
    EXPECT_EQ(CMenuMusicList::CountEntries(), 8);
    // The total is the entry count rounded up to whole pages: 8 entries on pages of 7 give 2 * 7 =
    // 14.
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 14);
    EXPECT_EQ(list->GetPageCount(), 2);
    EXPECT_EQ(TextOf(list, nullptr, "num_2"), "2");
    // The skipped id leaves no gap: item 12 moves up to entry 1 directly after item 10.
    EXPECT_EQ(TextOf(list, "Itme_01", "Item_name"), "Song A");  // item 12
    EXPECT_TRUE(Item(list, "Itme_00", "paper_red")->IsVisible());
    EXPECT_FALSE(Item(list, "Itme_01", "paper_red")->IsVisible());

    // One decide per case: the entry to stand on, the sound expected, and the music number
    // expected in value 110.
    struct Case
    {
        int32_t entry;
        int32_t se;
        int32_t value;
    };
    // Starts music 2, the number of item 12, so that deciding on entry 1 meets a track that is
    // already playing.
    PlayBgmNow(2, 100);
    // Entry 1 is item 12 (music 2, playing): refused by sound, still set.
    const Case cases[] = {{0, 3, 0}, {1, 7, 2}, {2, 3, 3}};
    for (const Case& c : cases) {
        // The entries are listed in rising order from the cursor's start at 0, so the next-entry
        // step reaches them in turn: items 10, 12 and 13, with music numbers 0, 2 and 3.
        while (list->GetCursor() != c.entry)
            Pad(list, 0x02);
        // No item has music number -5, so a written value can be told from an untouched one, even
        // for entry 0 where the expected number is 0.
        UiValueSet(110, -5);
        Pad(list, 0x10, true);
        EXPECT_EQ(GetLastSeId(), c.se) << c.entry;
        EXPECT_EQ(UiValueGet(110), c.value) << c.entry;
    }
    // paper_red is the focus frame; it has followed the cursor from plate 0 to plate 2, the last
    // case.
    EXPECT_TRUE(Item(list, "Itme_02", "paper_red")->IsVisible());
    // Page 2 holds entry 7 (item 30, no music number) and empty plates.
    Pad(list, 0x200);
    EXPECT_EQ(TextOf(list, "Itme_00", "Item_name"), "Song A");  // item 30
    EXPECT_EQ(TextOf(list, "Itme_01", "Item_name"), "none");
    // num_1 shows the current page counted from 1, num_2 the number of pages.
    EXPECT_EQ(TextOf(list, nullptr, "num_1"), "2");
    // Entry 7 is the first plate of page 2. Stepping until it is reached avoids depending on which
    // plate the page turn left the cursor on.
    while (list->GetCursor() != 7)
        Pad(list, 0x02);
    UiValueSet(110, -5);
    Pad(list, 0x10, true);
    // Unlike the track already playing, which is refused but still reported, an entry without a
    // music number is refused and leaves value 110 alone.
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(UiValueGet(110), -5);
}

// Says which positions of each of the three save slots hold a cat.
struct FakeCats
{
    bool present[3][CSaveImportSession::kPositionsFirst] = {};
};
// At namespace scope because the lambdas below capture nothing and have no other way to reach it.
FakeCats g_cats;

// Import hooks that ignore the save bytes and their size and answer from g_cats by slot and
// position. The two null entries leave the other operations without an implementation.
const CSaveImportSession::Contents kFakeCats{
    nullptr,
    [](const uint8_t*, uint32_t, int32_t slot) {
        int32_t n = 0;
        for (bool p : g_cats.present[slot])
            n += p ? 1 : 0;
        return n;
    },
    [](const uint8_t*, uint32_t, int32_t slot, int32_t position, CSaveImportSession::CatInfo& out) {
        // An empty position returns false before anything is written to out.
        if (!g_cats.present[slot][position])
            return false;
        // Position 2 yields "Cat2" with level 2, so a text on a plate tells which save position it
        // came from. Coat 4 is the message loaded as "Tabby".
        std::snprintf(out.name, sizeof(out.name), "Cat%d", static_cast<int>(position));
        out.coatId = 4;
        out.level = position;
        return true;
    },
    nullptr,
};

TEST_F(MenuListWidgetsTest, TheImportCatListCountsOnlyPositionsHoldingACat)
{
    g_cats = {};
    // Slot 0 has a gap at position 1, which makes list index and save position differ: the second
    // entry is position 2.
    g_cats.present[0][0] = g_cats.present[0][2] = true;
    for (int32_t p = 0; p < 6; ++p)
        g_cats.present[1][p] = true;
    CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, kFakeCats);
    ASSERT_NE(CreateSaveImportSession(), nullptr);
    // The kind is set directly, so the session uses the fake hooks registered for it without an
    // actual import.
    GetSaveImportSession()->m_kind = CSaveImportSession::kKindFirst;

    auto* list = Open<CMenuImportCatList>("sabri_Kemi_select");
    ASSERT_NE(list, nullptr);
    // Before a slot nothing is filled.
    EXPECT_EQ(list->GetSelectedCatIndex(), -1);
    EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "name"), "");

    // second is the name expected on plate 2; entry1Position is the save position
    // GetSelectedCatIndex should give once the cursor is on entry 1.
    struct Case
    {
        int32_t slot;
        int32_t total;
        const char* second;
        int32_t entry1Position;
    };
    // Totals are again rounded up to whole pages, here of five: two cats give 5, six give 10, and
    // none still gives 5 with "none" on the plates and -1 as the selected position.
    const Case cases[] = {{0, 5, "Cat2", 2}, {1, 10, "Cat1", 1}, {2, 5, "none", -1}};
    for (const Case& c : cases) {
        // The slot goes in first, then OnOpen is called by hand, since the layout was already
        // opened before any slot was known.
        list->SetSourceSlot(c.slot);
        list->OnOpen();
        EXPECT_EQ(list->GetPagedWindow()->GetTotal(), c.total) << c.slot;
        EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_2", "name"), c.second) << c.slot;
        // Both filled slots hold a cat at position 0, so entry 0 gives 0 there; in the empty slot
        // there is no position to give.
        EXPECT_EQ(list->GetSelectedCatIndex(), c.slot == 2 ? -1 : 0) << c.slot;
        Pad(list, 0x02);
        EXPECT_EQ(list->GetSelectedCatIndex(), c.entry1Position) << c.slot;
        EXPECT_TRUE(Item(list, "Sabri_Kemi_plate_2", "forcus")->IsVisible());
        EXPECT_FALSE(Item(list, "Sabri_Kemi_plate_1", "forcus")->IsVisible());
        // The right arrow appears just when there is a second page, which here is slot 1 with its
        // total of 10.
        EXPECT_EQ(Item(list, nullptr, "arrow_R")->IsVisible(), c.total > 5) << c.slot;
        if (c.slot == 2) {
            EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "HairType"), "none");
            EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "Level"), "--");
        }
        // Puts the cursor back on entry 0, where the next case makes its first check.
        Pad(list, 0x01);
    }
    // Six cats: page 2 shows the sixth on plate 1 and empty plates after it.
    list->SetSourceSlot(1);
    list->OnOpen();
    EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "HairType"), "Tabby");
    // The fake stores level 0 for position 0 and the plate shows 1: the displayed level is one
    // higher than the stored one.
    EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "Level"), "1");
    Pad(list, 0x200);
    EXPECT_EQ(TextOf(list, nullptr, "num2"), "2");
    // Page 2 starts at entry 5. Slot 1 has no gaps, so that is position 5, the sixth and last cat.
    EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_1", "name"), "Cat5");
    EXPECT_EQ(TextOf(list, "Sabri_Kemi_plate_2", "name"), "none");
    Close("sabri_Kemi_select");
    // Session and hooks are global, so both are taken down before the next test.
    DestroySaveImportSession();
    CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, {});
}

// The gallery rows: group 1 holds seven pictures (rows 10..16, thumbnails
// 100..106), group 2 one (row 20).
class MenuGalleryTest : public MenuListWidgetsTest
{
protected:
    void SetUp() override
    {
        MenuListWidgetsTest::SetUp();
        if (HasFatalFailure())
            return;
        // A row is five words: group at 0, a running number at 4, thumbnail number at 8, title
        // message at 12 and description message at 16. Row 11 is thus the second picture of group
        // 1, with thumbnail 101, title 301 and description 400.
        CParamWriter rows;
        for (int32_t i = 0; i < 7; ++i)
            rows.AddRow(static_cast<uint32_t>(10 + i),
                        CParamRowBuilder(20).S32(0, 1).S32(4, i).S32(8, 100 + i).S32(12, 300 + i).S32(16, 400).Bytes());
        rows.AddRow(20, CParamRowBuilder(20).S32(0, 2).S32(8, -1).S32(12, 310).S32(16, 400).Bytes());
        m_gallery = rows.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 79, m_gallery.data(),
                                                   static_cast<uint32_t>(m_gallery.size())));
        // These are static and outlive a single test, so they are reset for every one.
        g_requests.clear();
        g_loaded = false;
        GalleryThumbnailHooks hooks;
        // Records the path and returns the number of requests so far as the handle. The first is
        // 1, so a handle can't be confused with -1, which the grid gives when it has no request.
        hooks.request = [](const char* path, int32_t, int32_t) {
            g_requests.push_back(path);
            return static_cast<int32_t>(g_requests.size());
        };
        hooks.remove = [](int32_t) { return 1; };
        // Lets the test decide when loading finishes: the grid sees the thumbnail as pending until
        // g_loaded is set.
        hooks.isLoaded = [](int32_t) { return g_loaded; };
        SetGalleryThumbnailHooks(hooks);
    }
    // The gallery and the download list share one dialog name. Value 106 selects which of them is
    // built (0 gives the gallery, 1 the downloads), so it must be set before the layout is opened.
    CMenuGalleryGrid* OpenGrid()
    {
        UiValueSet(106, 0);
        auto* grid = Open<CMenuGalleryGrid>("Download_contents_menu_L");
        g_menuManager->OpenLayout("Screen", "Screen", 0);
        m_screen = g_menuManager->FindLayout("Screen");
        if (grid != nullptr && m_screen != nullptr) {
            grid->SetKeyHelpDialog(m_screen);
            grid->SetDescriptionDialog(DialogFindSubDialog(m_screen, "Download_contents_menu_R_down"));
            grid->SetThumbnailFrame(DialogFindSubDialog(m_screen, "Download_contents_menu_Rup"));
        }
        return grid;
    }
    CLayoutDialog* m_screen = nullptr;
    // Static because the hook lambdas have no captures and therefore can't reach a fixture object.
    static inline std::vector<std::string> g_requests;
    static inline bool g_loaded = false;
};

// Groups exist through their names in message bank 17. The first half runs before that bank is
// loaded; the second names 1, 2 and 4 and leaves out 3.
TEST_F(MenuGalleryTest, GroupsAreCountedToTheHighestNamedOneAndNoNamesGiveOneEmptyPage)
{
    auto* grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetPagedWindow()->GetTotal(), 0);
    EXPECT_EQ(grid->GetPageSize(), 0);
    EXPECT_EQ(grid->GetPageCount(), 1);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FALSE(PlateShown(grid, ("Contents_0" + std::to_string(i)).c_str()));
    // With a page size of 0, stepping and paging must leave the cursor at 0.
    Pad(grid, 0x02);
    Pad(grid, 0x200);
    EXPECT_EQ(grid->GetCursor(), 0);
    Close("Download_contents_menu_L");

    LoadMessages(17, {{1, "Cats"}, {2, "Homes"}, {4, "Feasts"}, {101, "About"}, {201, "Locked"}});
    grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    // -1 stands for the group page. It is shown again because OpenGrid attached the description
    // and thumbnail dialogs after the grid had opened, and the checks below read those dialogs.
    grid->ShowGroup(-1);
    // The count runs to the highest named group, so unnamed group 3 keeps its place as entry 2
    // with a hidden plate, and group 4 stays on Contents_03.
    EXPECT_EQ(grid->GetPagedWindow()->GetTotal(), 4);
    EXPECT_TRUE(PlateShown(grid, "Contents_01"));
    EXPECT_FALSE(PlateShown(grid, "Contents_02"));
    EXPECT_TRUE(PlateShown(grid, "Contents_03"));
    EXPECT_FALSE(PlateShown(grid, "Contents_04"));
    EXPECT_EQ(TextOf(grid, "Contents_03", "member_Character"), "Feasts");
    EXPECT_EQ(TextOf(grid, "Contents_03", "member_name"), "4");
    EXPECT_EQ(TextOf(m_screen, "Download_contents_menu_R_down", "txt"), "About");
    EXPECT_FALSE(DialogFindSubDialog(m_screen, "Download_contents_menu_Rup")->IsVisible());
    // Cancel on the group page asks to leave.
    grid->Back();
    // Value 108 carries the request to leave; sound 4 goes with the cancel.
    EXPECT_EQ(UiValueGet(108), 1);
    EXPECT_EQ(GetLastSeId(), 4);
}

// Follows one path: into group 1, over a locked and an unlocked picture, on to the second page,
// back to the groups and into group 2. The later request checks depend on the moves made before
// them.
TEST_F(MenuGalleryTest, PicturePagesLockTitlesAndFollowTheFocusWithOneThumbnailRequest)
{
    LoadMessages(17, {{1, "Cats"},
                      {2, "Homes"},
                      {201, "Locked"},
                      {202, "Empty"},
                      {300, "First"},
                      {301, "Second"},
                      {306, "Seventh"},
                      {400, "Story"}});
    GetGameData()->GetGalleryUnlockRecord().ClearAll();
    // Unlocking goes by row id, not by position: rows 11 and 16 are the second and the seventh
    // picture.
    GetGameData()->GetGalleryUnlockRecord().SetUnlocked(11, true);
    GetGameData()->GetGalleryUnlockRecord().SetUnlocked(16, true);
    auto* grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    Pad(grid, 0x10, true);  // group 1
    EXPECT_EQ(grid->GetGroup(), 1);
    EXPECT_EQ(grid->GetPictureCount(), 7);
    // Seven pictures on pages of six round up to 2 * 6 = 12.
    EXPECT_EQ(grid->GetPagedWindow()->GetTotal(), 12);
    EXPECT_EQ(TextOf(grid, "Contents_00", "member_Character"), "Locked");
    EXPECT_EQ(TextOf(grid, "Contents_01", "member_Character"), "Second");
    EXPECT_EQ(TextOf(m_screen, "Download_contents_menu_R_down", "txt"), "Locked");
    EXPECT_TRUE(Item(grid, "select_number_set", "R_key")->IsVisible());
    EXPECT_EQ(TextOf(grid, nullptr, "txt"), "Cats");
    EXPECT_EQ(grid->GetPictureRowId(6), 16);
    EXPECT_EQ(grid->GetThumbnailNumber(1), 101);
    // Index 7 lies within the rounded total but past the seven pictures, so it has no row.
    EXPECT_EQ(grid->GetPictureRowId(7), -1);

    // A locked picture requests nothing and cannot be chosen.
    grid->UpdateThumbnail(0);
    EXPECT_TRUE(g_requests.empty());
    UiValueSet(107, -1);
    Pad(grid, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(UiValueGet(107), -1);

    // Two moves before the update: only the last entry's thumbnail.
    Pad(grid, 0x02);
    Pad(grid, 0x02);
    Pad(grid, 0x01);
    // The moves went from entry 0 to 1, 2 and back to 1. That is row 11, which is unlocked, so its
    // own description is shown rather than "Locked".
    EXPECT_EQ(TextOf(m_screen, "Download_contents_menu_R_down", "txt"), "Story");
    grid->UpdateThumbnail(0);
    ASSERT_EQ(g_requests.size(), 1u);
    // The thumbnail number is padded to four digits in the file name: 101 becomes g0101.
    EXPECT_EQ(g_requests[0], "game:/menu/TexBnd/gallery/g0101.gim");
    EXPECT_EQ(grid->GetThumbnailPicture(), 101);
    // Asking and installing are separate steps; a later update installs the picture once the
    // loaded hook says yes.
    EXPECT_FALSE(grid->IsThumbnailInstalled());
    g_loaded = true;
    grid->UpdateThumbnail(0);
    EXPECT_TRUE(grid->IsThumbnailInstalled());
    Pad(grid, 0x10, true);
    // The decide reports the row id 11, not the cursor entry 1.
    EXPECT_EQ(UiValueGet(107), 11);

    // Page 2: picture 7 and empty plates that refuse a decide.
    Pad(grid, 0x200);
    EXPECT_EQ(TextOf(grid, "Contents_00", "member_name"), "7");
    EXPECT_EQ(TextOf(grid, "Contents_00", "member_Character"), "Seventh");
    EXPECT_EQ(TextOf(grid, "Contents_01", "member_name"), "--");
    EXPECT_EQ(TextOf(grid, "Contents_01", "member_Character"), "Empty");
    // The page turn kept the plate: entry 1 on page 1 became 6 + 1 = 7. That is one past the last
    // picture, so the decide below is refused.
    EXPECT_EQ(grid->GetCursor(), 7);
    Pad(grid, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);

    // Back lands on the group just left; the thumbnail is dropped at the
    // next update and none is asked for a group.
    grid->Back();
    EXPECT_EQ(grid->GetGroup(), -1);
    EXPECT_EQ(grid->GetCursor(), 0);
    grid->UpdateThumbnail(0);
    EXPECT_EQ(grid->GetThumbnailRequest(), -1);
    // Picture 7 was pending until Back replaced it with a group.
    EXPECT_EQ(g_requests.size(), 1u);
    // Entry 1 on the group page is group 2, whose single picture still fills a page of six.
    Pad(grid, 0x02);
    Pad(grid, 0x10, true);
    EXPECT_EQ(grid->GetGroup(), 2);
    EXPECT_EQ(grid->GetPagedWindow()->GetTotal(), 6);
    // A group without pictures still has a page of six.
    grid->ShowGroup(3);
    EXPECT_EQ(grid->GetPictureCount(), 0);
    EXPECT_EQ(grid->GetPagedWindow()->GetTotal(), 6);
    EXPECT_EQ(grid->GetPageCount(), 1);
}

// The download list over a catalogue the test fills.
class MenuDownloadTest : public MenuListWidgetsTest
{
protected:
    // Has the catalogue create its working list, then points that list at arrays owned by the
    // fixture. Three categories cover the different cases: more items than the list can show, cats
    // that can be current, and a count that leaves a page partly filled.
    void SetUp() override
    {
        MenuListWidgetsTest::SetUp();
        if (HasFatalFailure())
            return;
        CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
        ASSERT_TRUE(catalog.CreateList());
        m_list = catalog.GetList();
        // An item is id, name, description and image number. The ids repeat 9711, 9712, 9713, and
        // item 1 alone refers to image 800, which has no picture.
        for (int32_t i = 0; i < 600; ++i)
            m_many[i] = {9711 + i % 3, "Quest", "About the quest", i == 1 ? 800 : 3};
        m_cats[0] = {2001, "Cat A", "first", 0};
        m_cats[1] = {2002, "Cat B", "second", 0};
        for (int32_t i = 0; i < 7; ++i)
            m_seven[i] = {3000 + i, "Thing", "thing", 0};
        m_groups[0] = {600, m_many, "Quests"};
        m_groups[1] = {2, m_cats, "Cats"};
        m_groups[2] = {7, m_seven, "Things"};
        m_list->groups = m_groups;
        m_list->groupCount = 3;
        // A non-zero size makes image 3 count as loaded, which the thumbnail check needs.
        m_list->images[3].size = 10;
    }
    // The group arrays belong to the fixture, so they are detached before the list is released,
    // and both happen before the base class destroys the catalogue's owner. m_list is null if
    // SetUp stopped early.
    void TearDown() override
    {
        if (m_list != nullptr) {
            m_list->groups = nullptr;
            m_list->groupCount = 0;
            GetGameData()->GetDlcCatalog().ReleaseList();
        }
        MenuListWidgetsTest::TearDown();
    }
    CMenuDownloadList* OpenList()
    {
        UiValueSet(106, 1);
        auto* list = Open<CMenuDownloadList>("Download_contents_menu_L");
        g_menuManager->OpenLayout("Screen", "Screen", 0);
        m_screen = g_menuManager->FindLayout("Screen");
        if (list != nullptr && m_screen != nullptr) {
            list->SetDescriptionDialog(DialogFindSubDialog(m_screen, "Download_contents_menu_R_down"));
            list->SetKeyHelpDialog(m_screen);
        }
        return list;
    }
    // Expects the list to be on its category page: it steps the cursor to the category and
    // decides, which opens its items.
    void Enter(CMenuDownloadList* list, int32_t category)
    {
        while (list->GetCursor() != category)
            Pad(list, 0x02);
        Pad(list, 0x10, true);
    }
    CDlcCatalog::WorkingList* m_list = nullptr;
    CDlcCatalog::Item m_many[600];
    CDlcCatalog::Item m_cats[2];
    CDlcCatalog::Item m_seven[7];
    CDlcCatalog::Group m_groups[3];
    CLayoutDialog* m_screen = nullptr;
};

TEST_F(MenuDownloadTest, CategoriesOpenPagesOfItemsAndTheirThumbnails)
{
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 3);
    EXPECT_EQ(TextOf(list, "Contents_01", "member_Character"), "Cats");
    EXPECT_FALSE(PlateShown(list, "Contents_03"));
    EXPECT_EQ(TextOf(list, nullptr, "Title_txt"), "Downloads");
    // A category has no picture of its own, so there is nothing to show until its items are open.
    EXPECT_EQ(list->UpdateThumbnail(m_screen), nullptr);

    // 600 items: the cursor covers 594; quest 9711 (slot 20) is received.
    GetGameData()->GetDlcCatalog().SetFlag(20, true);
    Enter(list, 0);
    ASSERT_TRUE(list->IsItemMode());
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 594);
    // 594 is 99 pages of 6. The full 600 would need 100 pages, so the last six items are out of
    // reach.
    EXPECT_EQ(list->GetPageCount(), 99);
    uint32_t colour = 0;
    Item(list, "Contents_00", "member_Character")->GetShape()->GetColor(&colour);
    // Text colour 2 marks an item as already received.
    EXPECT_EQ(colour, kMenuTextColors[2]);
    EXPECT_EQ(TextOf(m_screen, "Download_contents_menu_R_down", "txt"), "About the quest");
    // When the image is loaded the call returns its resource name and the loading mark is hidden;
    // otherwise it returns null and the mark stays visible, as item 1 shows below.
    EXPECT_STREQ(list->UpdateThumbnail(m_screen), "DLC_IMAGE_0003");
    EXPECT_FALSE(Item(m_screen, nullptr, "Loading_Thumbnail")->IsVisible());
    Pad(list, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);
    // The received quest answers with the refusing sound, yet value 88 still reads 1. An empty
    // plate, checked further down, leaves 88 at the value the test put there.
    EXPECT_EQ(UiValueGet(88), 1);
    EXPECT_EQ(UiValueGet(89), 0);
    // Image 800 never loads.
    Pad(list, 0x02);
    EXPECT_EQ(list->UpdateThumbnail(m_screen), nullptr);
    EXPECT_TRUE(Item(m_screen, nullptr, "Loading_Thumbnail")->IsVisible());
    list->Back();
    EXPECT_FALSE(list->IsItemMode());

    // Seven items: plates past the seventh are empty and refuse a decide.
    Enter(list, 2);
    Pad(list, 0x200);
    list->UpdateList(0);
    EXPECT_TRUE(Item(list, "select_number_set", "L_key")->IsVisible());
    EXPECT_EQ(TextOf(list, "Contents_00", "member_name"), "7");
    EXPECT_EQ(TextOf(list, "Contents_01", "member_name"), "--");
    EXPECT_EQ(TextOf(list, "Contents_01", "member_Character"), "none");
    UiValueSet(88, 0);
    // The page turn left the cursor on entry 6, the seventh item, so one step reaches entry 7, the
    // first empty plate.
    Pad(list, 0x02);
    Pad(list, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(UiValueGet(88), 0);
    list->Back();
    // The first Back closes the items; the second, on the category page, asks to leave by setting
    // value 88 to 2.
    list->Back();
    EXPECT_EQ(UiValueGet(88), 2);
}

TEST_F(MenuDownloadTest, ReplacingTheCurrentCatIsAskedAndANoChangesNothing)
{
    // Makes "Cat B", entry 1 of the category, the current cat.
    GetGameData()->GetDlcCatalog().SetFirstKindCat(2002);
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    Enter(list, 1);
    // The current cat is refused without a report.
    Pad(list, 0x02);
    UiValueSet(88, 0);
    Pad(list, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(UiValueGet(88), 0);
    EXPECT_FALSE(list->IsAsking());
    // Another cat asks; the question takes the input and "no" leaves it all.
    Pad(list, 0x01);
    Pad(list, 0x10, true);
    EXPECT_TRUE(list->IsAsking());
    EXPECT_EQ(GetLastSeId(), 1);
    // The answer is read from the pad state by UpdateList, not from a dispatched command, so the
    // button is set directly. Deciding without moving the choice gives "no".
    menutest::TestPad::Get().pressed[2] = 0x10;
    // Returns 1 while the question takes the input, and 0 again once it is gone, as the last line
    // of the test checks.
    EXPECT_EQ(list->UpdateList(0), 1);
    menutest::TestPad::Get().Release();
    EXPECT_FALSE(list->IsAsking());
    EXPECT_EQ(UiValueGet(88), 0);
    EXPECT_EQ(GetGameData()->GetDlcCatalog().GetFirstKindCat(), 2002);
    EXPECT_EQ(list->UpdateList(0), 0);
}

// Zero groups must still give a page count of 1, and neither stepping, paging nor deciding may
// move the cursor or open a category.
TEST_F(MenuDownloadTest, AnEmptyCatalogueHidesEveryPlateAndDividesByNothing)
{
    m_list->groupCount = 0;
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 0);
    EXPECT_EQ(list->GetPageCount(), 1);
    EXPECT_FALSE(PlateShown(list, "Contents_00"));
    Pad(list, 0x02);
    Pad(list, 0x200);
    Pad(list, 0x10, true);
    EXPECT_FALSE(list->IsItemMode());
    EXPECT_EQ(list->GetCursor(), 0);
}

}  // namespace

namespace {

// Every list widget on a dialog of its name that holds none of its plates,
// texts, frames or arrows: it builds, takes input and runs its operations
// without drawing them.
TEST_F(MenuListWidgetsTest, WidgetsOnBareDialogsBuildAndRunWithoutTheirElements)
{
    RegisterLayout("Bare", "Bare.drb", 4, R"(dialog Download_contents_menu_L rect=0,0,100,100
dialog Item_L3 rect=0,0,100,100
dialog sabri_Kemi_select rect=0,0,100,100
dialog Layout_Multiplay rect=0,0,100,100
dialog Multi_Play_Menu rect=0,0,100,100
dialog Multi_Play_Menu_Details rect=0,0,100,100
dialog ItemTrademenu rect=0,0,100,100
)");
    // The widgets are built from the selected set, so this has to come before any of them is
    // opened.
    g_menuManager->SelectSet("Bare");
    CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
    ASSERT_TRUE(catalog.CreateList());
    CDlcCatalog::Item items[1] = {{2001, "Cat", "cat", 5}};
    CDlcCatalog::Group groups[2] = {{1, items, "Cats"}, {1, items, "More"}};
    catalog.GetList()->groups = groups;
    catalog.GetList()->groupCount = 2;
    // Gives image 5 a size, so the thumbnail path with a loaded picture also runs on a dialog
    // without a loading mark.
    catalog.GetList()->images[5].size = 1;
    CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, kFakeCats);
    ASSERT_NE(CreateSaveImportSession(), nullptr);
    GetSaveImportSession()->m_kind = CSaveImportSession::kKindFirst;
    CNetPlayerRecord record;
    CNetMember host;
    host.player = &record;
    AdhocLocal() = {};
    AdhocLocal().hasParty = true;
    // Host and self are the same member, and its record is a local of this test; AdhocLocal is
    // therefore emptied before the test returns.
    AdhocLocal().host = AdhocLocal().self = &host;
    AdhocLocal().foundPartyCount = 3;
    CNetTradeRecord trade;
    trade.offers[0][0] = {1, 0, 2};
    AdhocLocal().trade = &trade;
    CVillageMusicList music;
    music.ids[0] = 10;
    SetVillageMusicList(&music);

    // The first name appears twice because it can build two widgets: index 0 opens it as the
    // download list, index 1 as the gallery.
    const char* const names[] = {
        "Download_contents_menu_L", "Download_contents_menu_L", "Item_L3",      "sabri_Kemi_select", "Layout_Multiplay",
        "Multi_Play_Menu",          "Multi_Play_Menu_Details",  "ItemTrademenu"};
    for (size_t n = 0; n < std::size(names); ++n) {
        UiValueSet(106, n == 0 ? 1 : 0);
        UiValueSet(109, 1);
        g_menuManager->OpenLayout(names[n], names[n], 0);
        CLayoutDialog* dialog = g_menuManager->FindLayout(names[n]);
        ASSERT_NE(dialog, nullptr) << names[n];
        // Takes away the outer dialogs too, so the list runs with neither its own elements nor the
        // panels it normally writes to.
        if (auto* list = dynamic_cast<CMenuDownloadList*>(dialog)) {
            list->SetDescriptionDialog(nullptr);
            list->SetPageElement(nullptr);
            list->SetKeyHelpDialog(nullptr);
        }
        if (auto* cats = dynamic_cast<CMenuImportCatList*>(dialog)) {
            cats->SetSourceSlot(0);
            cats->OnOpen();
        }
        // The first 0x10 can open a category or group; the step and second 0x10 after it then act
        // one level further in.
        for (uint32_t bits : {0x01u, 0x02u, 0x04u, 0x08u, 0x100u, 0x200u, 0x10u, 0x02u, 0x10u}) {
            menutest::TestPad::Get().pressed[2] = bits;
            dialog->DispatchCommand(0x180, static_cast<int32_t>(bits), 0);
            menutest::TestPad::Get().Release();
            if (auto* list = dynamic_cast<CMenuDownloadList*>(dialog)) {
                list->UpdateList(0);
                list->UpdateThumbnail(dialog);
            }
            if (auto* grid = dynamic_cast<CMenuGalleryGrid*>(dialog))
                grid->UpdateThumbnail(0);
            if (auto* party = dynamic_cast<CMenuPartyMembers*>(dialog)) {
                party->RefreshBySlots();
                party->RefreshByProfiles(nullptr);
            }
            if (auto* tradeDialog = dynamic_cast<CMenuItemTrade*>(dialog))
                tradeDialog->Refresh(dialog);
        }
        // Called twice to cover both levels: out of the items, then out of the category page.
        if (auto* list = dynamic_cast<CMenuDownloadList*>(dialog)) {
            list->Back();
            list->Back();
        }
        if (auto* grid = dynamic_cast<CMenuGalleryGrid*>(dialog)) {
            grid->Back();
            grid->Back();
        }
        Frames(2);
        Close(names[n]);
    }
    // Music list, multiplayer state and groups all point at locals of this test, so they are
    // cleared while those still exist, and the groups before the list is released.
    SetVillageMusicList(nullptr);
    AdhocLocal() = {};
    catalog.GetList()->groups = nullptr;
    catalog.GetList()->groupCount = 0;
    catalog.ReleaseList();
    DestroySaveImportSession();
    CSaveImportSession::SetContents(CSaveImportSession::kKindFirst, {});
}

}  // namespace

namespace {

// Each category's received rule greys its item: quests by their slot,
// cats by the current selections, contents by their index; category 3's
// own record holds nothing yet.
TEST_F(MenuDownloadTest, EachCategoryGreysWhatItsRuleCallsReceived)
{
    CDlcCatalog::Item items[6] = {{9712, "Q", "q", 0}, {2001, "C", "c", 0}, {3005, "T", "t", 0},
                                  {1, "X", "x", 0},    {5005, "F", "f", 0}, {6005, "S", "s", 0}};
    // A seventh category has no plate: the window covers six.
    CDlcCatalog::Group groups[7];
    // Category i holds the one item i; the seventh reuses item 0, since 6 % 6 = 0.
    for (int32_t i = 0; i < 7; ++i)
        groups[i] = {1, &items[i % 6], "G"};
    m_list->groups = groups;
    m_list->groupCount = 7;
    CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
    auto* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPagedWindow()->GetTotal(), 6);
    // The pass with nothing received comes first and fixes the normal colour 1, so the second pass
    // shows that the flags cause the change to colour 2.
    for (bool received : {false, true}) {
        // Quest 9711 uses slot 20 in the earlier test, so 9712 has slot 21. Slots 105, 155 and 165
        // belong to items 3005, 5005 and 6005, which are categories 2, 4 and 5.
        for (int32_t slot : {21, 105, 155, 165})
            catalog.SetFlag(slot, received);
        // Cats have no flag here: 2001 is received while it is the current cat, and 0 matches none
        // of the items.
        catalog.SetFirstKindCat(received ? 2001 : 0);
        for (int32_t category = 0; category < 6; ++category) {
            Enter(list, category);
            ASSERT_TRUE(list->IsItemMode());
            uint32_t colour = 0;
            Item(list, "Contents_00", "member_Character")->GetShape()->GetColor(&colour);
            const bool grey = received && category != 3;
            EXPECT_EQ(colour, kMenuTextColors[grey ? 2 : 1]) << category << received;
            // Returns to the category page, where Enter needs the list to be for the next round.
            list->Back();
        }
    }
}

}  // namespace

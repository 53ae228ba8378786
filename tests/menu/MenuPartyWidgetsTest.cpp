/*
 * Runs the multiplayer menu, the room list, the party plates and the trade dialog on a small
 * hand-written layout and checks what they show and answer. The fixture loads that layout with a
 * short message table, and a test opens a dialog by name to get its widget. Where party state
 * matters, the test puts it into the global AdhocLocal(), refreshes the dialog, sends pad bits as
 * a command and reads back texts, colours, visibility, UI values and the last sound. AdhocLocal()
 * holds raw pointers to objects in the test body, so those must outlive the dialog calls that read
 * them.
 */
#include "MenuTestSupport.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuMultiplayMenu.h"
#include "menu/MenuPartyMembers.h"
#include "menu/MenuRoomList.h"
#include "multiplayer/AdhocRequests.h"
#include "sound/SePlayer.h"

#include <cstdio>
#include <string>

namespace {

using menutest::MenuTest;

// The buffer source leaves the words to the widget at run time, and TextOf reads back what it
// wrote.
std::string Text(const char* name, int32_t y)
{
    return std::string("  item ") + name + "\n    shape Text rect=0," + std::to_string(y) + ",100," +
           std::to_string(y + 10) + " source=buffer capacity=48 font=0\n    control Static\n";
}

// A white rectangle is enough for a picture item, because these tests ask such items about
// visibility and nothing else.
std::string Box(const char* name, int32_t y)
{
    return std::string("  item ") + name + "\n    shape MonoRect rect=0," + std::to_string(y) + ",10," +
           std::to_string(y + 10) + " colour=#FFFFFFFF\n    control Static\n";
}

// Nests another dialog in an item. Several plates may name the same dialog and still show
// different texts, as the sixteen MultiPlate plates do, so a nested item is found through its
// plate first.
std::string Plate(const std::string& name, const char* dialog, int32_t y)
{
    return "  item " + name + "\n    shape Dialog rect=0," + std::to_string(y) + ",100," + std::to_string(y + 20) +
           " dialog=" + dialog + "\n    control Static\n";
}

// Item names are the contract with the widgets, odd spellings included, and must match exactly.
// Many rects coincide, which does not matter as no test here reads a position. A nested dialog is
// written ahead of the dialog that uses it.
std::string Layouts()
{
    std::string s = "dialog MultiPlate rect=0,0,100,20\n" + Box("forcus", 0) + Text("txt", 0) + "\n";
    s += "dialog Layout_Multiplay rect=0,0,200,400\n";
    for (int32_t i = 1; i <= 16; ++i) {
        char name[32];
        // Two digits with a leading zero: 1 gives Multi_plate_01 and 16 gives Multi_plate_16.
        std::snprintf(name, sizeof(name), "Multi_plate_%02d", i);
        s += Plate(name, "MultiPlate", i * 20);
    }
    s += "\ndialog RoomPlate rect=0,0,100,20\n" + Box("forcus", 0) + Box("key_icon", 0) + Text("num1", 0) +
         Text("num_1", 10) + Text("num_2", 10) + "\n";
    s += "dialog Multi_Play_Menu rect=0,0,200,200\n";
    // multi_plate_01 and multi_plate_1 are two different plates: the first holds place 0 of a
    // page, and multi_plate_1 to multi_plate_5 hold places 1 to 5, which makes six rooms a page.
    for (const char* name :
         {"multi_plate_01", "multi_plate_1", "multi_plate_2", "multi_plate_3", "multi_plate_4", "multi_plate_5"})
        s += Plate(name, "RoomPlate", 0);
    s += Text("page_number", 150) + Box("arrow_L", 160) + Box("arrow_R", 160) + Box("L_key", 160) + Box("R_key", 160) +
         Box("object2", 160) + "\n";
    s += "dialog Bar rect=0,0,50,10\n" + Box("bar", 0) + "\n";
    s += "dialog MemberPlate rect=0,0,100,20\n" + Text("Player_No", 0) + Text("name", 0) + Text("State", 10) +
         Box("mark", 0) + Box("forcus", 0) + "\n";
    s += "dialog Multi_Play_Menu_Details rect=0,0,200,200\n" + Plate("obi_1", "Bar", 0) + Plate("obi_2", "Bar", 0);
    for (int32_t i = 1; i <= 4; ++i)
        s += Plate("multi_plate_2_0" + std::to_string(i), "MemberPlate", 20 * i);
    s += Text("txt_1", 120) + Text("txt_2", 130) + "\n";
    s += "dialog ItemTrademenu rect=0,0,200,200\n" + Box("Item_select_paper_red", 0) +
         Box("Item_Completion_paper_red", 0) + Text("Item_select_txt", 0) + Text("Item_Completion_txt", 10);
    // Rows 1 to 5 show one side's offer and rows 6 to 10 the other's, so offers[1][2] lands in row
    // 1 * 5 + 2 + 1 = 8.
    for (int32_t i = 1; i <= 10; ++i) {
        s += Text(("Item_txt_" + std::to_string(i)).c_str(), 20 + 10 * i);
        s += Text(("Item_num_txt_" + std::to_string(i)).c_str(), 20 + 10 * i);
    }
    s += Text("player_name", 150) + Text("other_player_name", 160) + Text("state_txt", 170) + "\n";
    s += "dialog KeyHelp rect=0,0,100,20\n" + Text("Help_txt", 0) + Text("key_txt", 10) + "\n";
    s += "dialog Keys rect=0,0,100,20\n" + Plate("key_Help_window", "KeyHelp", 0);
    return s;
}

class MenuPartyWidgetsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A failed ASSERT leaves just the base SetUp, so this one must stop by itself before it
        // uses managers that may not exist.
        if (HasFatalFailure())
            return;
        // The adhoc state is global to the process and would otherwise carry a party over from an
        // earlier test.
        AdhocLocal() = {};
        // Slot 0 takes the general texts and slot 2 the key helps. The strings are short and
        // distinct so that a check can tell which id a widget picked.
        std::vector<fmg::Message> general = {
            {101, "x"},     {5110, "--"},   {5111, "none"}, {6201, "T1"},     {6209, "T9"},    {7002, "wait"},
            {7003, "ok"},   {7004, "undo"}, {7005, "host"}, {7006, "not"},    {7007, "ready"}, {8000, "pick"},
            {8001, "done"}, {8005, "busy"}, {8006, "set"},  {8007, "unpick"}, {8008, "trade"}};
        LoadMessages(0, general);
        LoadMessages(2, {{4500, "h0"}, {4501, "h1"}, {4502, "h2"}, {4503, "h3"}, {4504, "h4"}});
        RegisterLayout("Party", "Party.drb", 3, Layouts());
        g_menuManager->SelectSet("Party");
    }
    void TearDown() override
    {
        // Drops the pointers to the finished test's records and trade before the base takes the
        // menus down.
        AdhocLocal() = {};
        MenuTest::TearDown();
    }
    // The one name serves as both the instance's and the layout dialog's. A dialog of another
    // class comes back as null, so callers assert the result before using it.
    template <typename Widget>
    static Widget* Open(const char* name)
    {
        g_menuManager->OpenLayout(name, name, 0);
        return dynamic_cast<Widget*>(g_menuManager->FindLayout(name));
    }
    // A null plate searches the dialog itself; otherwise the search goes through the dialog nested
    // in that plate.
    static CLayoutControl* Item(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        return DialogFindItem(plate != nullptr ? DialogFindSubDialog(dialog, plate) : dialog, name);
    }
    // A missing item gives null, which EXPECT_STREQ reports as a mismatch instead of crashing.
    static const char* TextOf(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        CLayoutControl* item = Item(dialog, plate, name);
        return item != nullptr ? item->GetShape()->GetDisplayText() : nullptr;
    }
    // Unlike TextOf, this needs an item that exists, and so does Shown.
    static uint32_t Colour(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        uint32_t colour = 0;
        Item(dialog, plate, name)->GetShape()->GetColor(&colour);
        return colour;
    }
    static bool Shown(CLayoutDialog* dialog, const char* plate, const char* name)
    {
        return Item(dialog, plate, name)->IsVisible();
    }
    // Moves are sent as the command alone, while decisions (0x10) also pass press, so that layer 2
    // reports a new press during the command. The release afterwards keeps that press from leaking
    // into the next step.
    static void Pad(CLayoutDialog* dialog, uint32_t bits, bool press = false)
    {
        menutest::TestPad::Get().pressed[2] = press ? bits : 0;
        dialog->DispatchCommand(0x180, static_cast<int32_t>(bits), 0);
        menutest::TestPad::Get().Release();
    }
};

// With 16 entries in 2 columns, entry e sits in column e % 2 and row e / 2, and its zero-based
// plate is column * 8 + row. Entry 1 gives 1 * 8 + 0 = 8, the item Multi_plate_09, and entry 15
// gives 8 + 7 = 15.
TEST_F(MenuPartyWidgetsTest, TheMultiplayMenuNumbersItsPlatesDownTheColumnsAndEntriesAcrossTheRows)
{
    auto* menu = Open<CMenuMultiplayMenu>("Layout_Multiplay");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetGrid()->GetTotal(), 16);
    EXPECT_EQ(menu->GetGrid()->GetColumns(), 2);
    EXPECT_STREQ(TextOf(menu, "Multi_plate_01", "txt"), "T1");
    EXPECT_STREQ(TextOf(menu, "Multi_plate_09", "txt"), "T9");
    EXPECT_TRUE(Shown(menu, "Multi_plate_01", "forcus"));
    EXPECT_FALSE(Shown(menu, "Multi_plate_02", "forcus"));
    EXPECT_EQ(CMenuMultiplayMenu::PlateOf(1), 8);
    EXPECT_EQ(CMenuMultiplayMenu::PlateOf(15), 15);

    // Right moves to entry 1: the right column's top plate.
    Pad(menu, 0x08);
    EXPECT_EQ(menu->GetCursor(), 1);
    EXPECT_TRUE(Shown(menu, "Multi_plate_09", "forcus"));
    EXPECT_FALSE(Shown(menu, "Multi_plate_01", "forcus"));
    // Colour 1 marks the focused entry and colour 0 an ordinary one, so a move has to repaint both
    // the plate it enters and the one it leaves.
    EXPECT_EQ(Colour(menu, "Multi_plate_09", "txt"), kMenuTextColors[1]);
    EXPECT_EQ(Colour(menu, "Multi_plate_01", "txt"), kMenuTextColors[0]);
    // Value 78 starts at 5 so that the 0 read below must come from the decision. Value 77 carries
    // entry number 1, not plate 8.
    UiValueSet(78, 5);
    Pad(menu, 0x10, true);
    EXPECT_EQ(UiValueGet(77), 1);
    EXPECT_EQ(UiValueGet(78), 0);
    EXPECT_EQ(GetLastSeId(), 3);
}

// Tries the paging at its borders: no room, six rooms that just fill the six plates, and a seventh
// that opens a second page. An empty list still counts as one page, 1/1.
TEST_F(MenuPartyWidgetsTest, TheRoomListPagesTheFoundPartiesAndDecidesOnlyARoom)
{
    static const char* const kHosts[] = {"A", "B", "C", "D", "E", "F", "G"};
    struct Case
    {
        int32_t rooms;
        const char* firstPage;
        bool arrows;
    };
    const Case cases[] = {{0, "1/1", false}, {6, "1/1", false}, {7, "1/2", true}};
    for (const Case& c : cases) {
        AdhocLocal() = {};
        AdhocLocal().hasParty = true;
        AdhocLocal().foundPartyCount = c.rooms;
        for (int32_t i = 0; i < c.rooms; ++i) {
            // The option value is an intptr_t, so the host name goes in as a pointer; the static
            // array keeps the strings alive throughout.
            AdhocLocal().foundParties[i].SetOption(CNetPartyInfo::kHostNameOption,
                                                   reinterpret_cast<intptr_t>(kHosts[i]));
            // Counts differ from room to room, so a plate showing the wrong room is caught: room 5
            // has 6 members, and the sixth plate, multi_plate_5, must read 6.
            AdhocLocal().foundParties[i].SetOption(CNetPartyInfo::kMemberCountOption, i + 1);
        }
        auto* rooms = Open<CMenuRoomList>("Multi_Play_Menu");
        ASSERT_NE(rooms, nullptr);
        EXPECT_STREQ(TextOf(rooms, nullptr, "page_number"), c.firstPage) << c.rooms;
        EXPECT_EQ(Shown(rooms, nullptr, "arrow_R"), c.arrows) << c.rooms;
        EXPECT_FALSE(Shown(rooms, nullptr, "object2"));
        EXPECT_FALSE(Shown(rooms, "multi_plate_01", "num_1"));
        EXPECT_STREQ(TextOf(rooms, "multi_plate_01", "num1"), c.rooms > 0 ? "A" : "none") << c.rooms;
        EXPECT_STREQ(TextOf(rooms, "multi_plate_5", "num_2"), c.rooms >= 6 ? "6" : "--") << c.rooms;
        // Starting from -1 tells an ignored decision from the choice of room 0.
        UiValueSet(79, -1);
        Pad(rooms, 0x10, true);
        EXPECT_EQ(UiValueGet(79), c.rooms > 0 ? 0 : -1) << c.rooms;
        if (c.rooms == 7) {
            // 0x200 turns the page. Page 2 starts at room index 6, so G takes the first plate and
            // the plate after it is empty.
            Pad(rooms, 0x200);
            EXPECT_STREQ(TextOf(rooms, nullptr, "page_number"), "2/2");
            EXPECT_STREQ(TextOf(rooms, "multi_plate_01", "num1"), "G");
            EXPECT_STREQ(TextOf(rooms, "multi_plate_1", "num1"), "none");
            // Plate 1 of page 2 holds no room: deciding there does nothing.
            Pad(rooms, 0x02);
            UiValueSet(79, -1);
            Pad(rooms, 0x10, true);
            EXPECT_EQ(UiValueGet(79), -1);
        }
        // The next case opens the same name again, so this dialog is closed and given a frame
        // first.
        g_menuManager->CloseLayout("Multi_Play_Menu", 1, true);
        Frame();
    }
}

// Four players whose records and members live in this object, while AdhocLocal() receives plain
// pointers to them, so the object must stay alive as long as a dialog may read the party. Player 0
// is the host and self picks the local player; the others join through Add.
class PartyFixture
{
public:
    CNetPlayerRecord records[4];
    CNetMember members[4];
    explicit PartyFixture(int32_t self)
    {
        const char* names[] = {"Hana", "Mio", "Sora", "Ren"};
        for (int32_t i = 0; i < 4; ++i) {
            std::snprintf(records[i].name, sizeof(records[i].name), "%s", names[i]);
            members[i].slot = i;
            members[i].player = &records[i];
        }
        AdhocLocal().hasParty = true;
        AdhocLocal().host = &members[0];
        AdhocLocal().self = &members[self];
    }
    // n counts the host, who is reached through the host pointer, so the loop starts at 1: Add(3)
    // links slots 1 and 2.
    void Add(int32_t n)
    {
        for (int32_t i = 1; i < n; ++i)
            AdhocLocal().members[i] = &members[i];
    }
};

TEST_F(MenuPartyWidgetsTest, PartyPlatesFollowTheMembersAndTheChoicesTheirReadiness)
{
    // Opened while there is no party, so the dialog stays hidden, though its first choice bar is
    // already switched on.
    auto* party = Open<CMenuPartyMembers>("Multi_Play_Menu_Details");
    ASSERT_NE(party, nullptr);
    EXPECT_FALSE(party->IsVisible());
    EXPECT_TRUE(Shown(party, nullptr, "obi_1"));
    EXPECT_FALSE(Shown(party, nullptr, "obi_2"));

    // The host alone: nobody else is ready, so confirming in mode 1 is refused.
    {
        PartyFixture fixture(0);
        party->SetMode(true);
        party->RefreshBySlots();
        EXPECT_TRUE(party->IsVisible());
        EXPECT_EQ(party->IsAllReady(), 0);
        EXPECT_STREQ(TextOf(party, "multi_plate_2_01", "Player_No"), "1P");
        EXPECT_STREQ(TextOf(party, "multi_plate_2_01", "State"), "host");
        EXPECT_TRUE(Shown(party, "multi_plate_2_01", "forcus"));
        EXPECT_FALSE(Shown(party, nullptr, "multi_plate_2_02"));
        // Colour 2 marks a choice that would be refused, so the refusal can be seen before it is
        // heard as sound 7.
        EXPECT_EQ(Colour(party, nullptr, "txt_1"), kMenuTextColors[2]);
        Pad(party, 0x10, true);
        EXPECT_EQ(GetLastSeId(), 7);
        EXPECT_EQ(UiValueGet(81), 0);
    }
    // Mode 1 lists the group: the member outside it is passed over, so not
    // everybody is ready; the next plate shows the next group member.
    {
        PartyFixture fixture(2);
        fixture.Add(4);
        // The local player, slot 2, is in group 1 and slot 1 is in group 0. Slot 1 gets no plate,
        // so slot 2 moves up to plate 2, slot 3 to plate 3, and plate 4 is left hidden.
        fixture.records[1].group = 0;
        fixture.records[2].group = 1;
        fixture.records[2].ready = 1;
        fixture.records[3].group = 1;
        fixture.records[3].ready = 1;
        party->SetMode(true);
        party->RefreshBySlots();
        EXPECT_STREQ(TextOf(party, "multi_plate_2_02", "name"), "Sora");
        EXPECT_STREQ(TextOf(party, "multi_plate_2_02", "State"), "ready");
        EXPECT_EQ(Colour(party, "multi_plate_2_02", "State"), CMenuPartyMembers::kReadyColour);
        EXPECT_STREQ(TextOf(party, "multi_plate_2_03", "name"), "Ren");
        EXPECT_FALSE(Shown(party, nullptr, "multi_plate_2_04"));
        // The two questions are separate: all-ready fails because of slot 1, while the local
        // player's own readiness holds and turns the first choice into the undo text.
        EXPECT_EQ(party->IsAllReady(), 0);
        EXPECT_EQ(party->IsSelfReady(), 1);
        EXPECT_STREQ(TextOf(party, nullptr, "txt_1"), "undo");

        // A ready guest in mode 0: the second choice is refused by sound
        // but still answers; left and right move between the bars, up does not.
        party->SetMode(false);
        Pad(party, 0x08);
        EXPECT_EQ(party->GetCursor(), 1);
        EXPECT_TRUE(Shown(party, nullptr, "obi_2"));
        Pad(party, 0x01);
        EXPECT_EQ(party->GetCursor(), 1);
        UiFlagSet(87, 1);
        Pad(party, 0x10, true);
        EXPECT_EQ(GetLastSeId(), 7);
        EXPECT_EQ(UiValueGet(83), 1);
        EXPECT_EQ(UiValueGet(85), 0);
        UiFlagSet(87, 0);
        Pad(party, 0x04);
        EXPECT_EQ(party->GetCursor(), 0);
        EXPECT_FALSE(Shown(party, nullptr, "obi_2"));
    }
}

TEST_F(MenuPartyWidgetsTest, PartyPlatesByProfilesHideUnlistedGuestsAndTheKeyHelpWithoutMembers)
{
    PartyFixture fixture(0);
    fixture.Add(3);
    fixture.records[1].activityFlags = CNetPlayerRecord::kListedBit | CNetPlayerRecord::kReadyBit;
    fixture.records[2].activityFlags = CNetPlayerRecord::kReadyBit;  // not listed
    auto* party = Open<CMenuPartyMembers>("Multi_Play_Menu_Details");
    g_menuManager->OpenLayout("Keys", "Keys", 0);
    CLayoutDialog* keys = g_menuManager->FindLayout("Keys");
    ASSERT_NE(party, nullptr);
    ASSERT_NE(keys, nullptr);
    // No session block: no member ids, every plate hidden.
    UiValueSet(84, 1);
    // Linked members are not enough for this refresh, which goes by member ids: even the host's
    // plate stays hidden, while the key help, which depends on the party, is shown.
    party->RefreshByProfiles(keys);
    EXPECT_FALSE(Shown(party, nullptr, "multi_plate_2_01"));
    EXPECT_TRUE(Shown(keys, nullptr, "key_Help_window"));
    // Nothing but hasParty changes and the members stay linked, yet that alone hides both the key
    // help and the party dialog.
    AdhocLocal().hasParty = false;
    party->RefreshByProfiles(keys);
    EXPECT_FALSE(Shown(keys, nullptr, "key_Help_window"));
    EXPECT_FALSE(party->IsVisible());
}

// While the own side is not ready, completing is allowed whatever the partner does. Once it is
// ready, the partner must be ready too and something must be on offer, or the dialog answers with
// sound 7 and colour 2.
TEST_F(MenuPartyWidgetsTest, TheTradeDialogShowsBothOffersAndRefusesCompletingWhatCannotComplete)
{
    PartyFixture fixture(0);
    fixture.Add(2);
    // Add(2) has just linked slot 1, so records[1] supplies the partner's readiness.
    AdhocLocal().giftPartnerSlot = 1;
    CNetTradeRecord trade;
    // The dialog reads the trade through this pointer, so the cases below overwrite the same
    // object in place instead of linking a new one.
    AdhocLocal().trade = &trade;
    auto* dialog = Open<CMenuItemTrade>("ItemTrademenu");
    g_menuManager->OpenLayout("Keys", "Keys", 0);
    CLayoutDialog* keys = g_menuManager->FindLayout("Keys");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(dialog, nullptr, "Item_select_paper_red"));
    EXPECT_FALSE(Shown(dialog, nullptr, "Item_Completion_paper_red"));

    struct Case
    {
        bool ownReady, partnerReady, offer;
        int32_t completeSound;
        bool canComplete;
        uint32_t completeColour;
    };
    const Case cases[] = {
        {false, false, false, 3, true, kMenuTextColors[1]},  // not ready: completing always sounds decide
        {true, true, false, 7, false, kMenuTextColors[2]},   // ready with nothing offered anywhere
        {true, false, true, 7, false, kMenuTextColors[2]},   // the partner is not ready
        {true, true, true, 3, true, kMenuTextColors[1]},
    };
    for (const Case& c : cases) {
        trade = {};
        // One item on side 1 is enough to count as an offer; its last field, 4, is the number
        // shown later as x4.
        if (c.offer)
            trade.offers[1][2] = {1, 2, 4};
        fixture.records[0].tradeReady = c.ownReady ? 1 : 0;
        fixture.records[1].tradeReady = c.partnerReady ? 1 : 0;
        // Focus on completing, then refresh.
        if (dialog->GetCursor() == 0)
            Pad(dialog, 0x08);
        // The cursor stays on completing from one case to the next, so the move above happens just
        // once. Refresh has to pick up the new readiness before anything is read.
        dialog->Refresh(keys);
        EXPECT_EQ(dialog->CanComplete(), c.canComplete ? 1 : 0) << c.ownReady << c.partnerReady << c.offer;
        // Completing has the focus here, so its allowed colour is 1 and not 0; a refusal takes
        // colour 2 in spite of the focus.
        EXPECT_EQ(Colour(dialog, nullptr, "Item_Completion_txt"), c.completeColour);
        EXPECT_STREQ(TextOf(dialog, nullptr, "state_txt"), c.partnerReady ? "set" : "busy");
        EXPECT_STREQ(TextOf(keys, "key_Help_window", "Help_txt"), c.ownReady ? "h3" : "h1");
        Pad(dialog, 0x10, true);
        EXPECT_EQ(GetLastSeId(), c.completeSound);
        // Both values are expected in the refused cases as well: a refusal changes the sound, not
        // the answer.
        EXPECT_EQ(UiValueGet(86), 1);
        EXPECT_EQ(UiValueGet(87), 1);
    }
    // Offers fill both columns; empty rows show the empty texts; the count
    // takes the general prefix.
    EXPECT_STREQ(TextOf(dialog, nullptr, "Item_txt_1"), "none");
    // The last case leaves side 0 without items, so row 1 falls back to messages 5111 and 5110,
    // while row 8 joins message 101 and the number 4 into x4.
    EXPECT_STREQ(TextOf(dialog, nullptr, "Item_num_txt_1"), "--");
    EXPECT_STREQ(TextOf(dialog, nullptr, "Item_num_txt_8"), "x4");
    // The waiting key help overrides.
    fixture.records[0].tradeKeyHelp = 1;
    dialog->Refresh(keys);
    EXPECT_STREQ(TextOf(keys, "key_Help_window", "Help_txt"), "h4");
    // Choosing items while ready takes the readiness back: the cancel sound.
    Pad(dialog, 0x04);
    Pad(dialog, 0x10, true);
    EXPECT_EQ(GetLastSeId(), 4);
    // The loop left both values at 1, so reading 0 shows that this decision wrote them.
    EXPECT_EQ(UiValueGet(86), 0);
    EXPECT_EQ(UiValueGet(87), 0);
}

}  // namespace

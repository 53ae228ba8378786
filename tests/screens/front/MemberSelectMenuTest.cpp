/*
 * Drives the party selection screen with button presses, frame by frame, and checks the pages it
 * shows, what it writes to the saved parties, and the event or request it leaves behind. The
 * fixture lays down fourteen cats and two quests, then opens the screen as the quest board or as a
 * talk would. Presses lead between the party list, the depart window, the grid, the member list
 * and the sort menu; Press(0) is a frame with no button. The flow works on its own copy of the
 * parties, so a test that edits the selection after Start must call LoadParties before going on.
 */
#include "screens/front/MemberSelectMenu.h"

#include "screens/village/ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/progress/VillageProgress.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/PartyRecord.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "save/PlayerProfile.h"

#include <string>
#include <vector>

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40;
constexpr uint32_t kUp = menupad::kUp, kDown = menupad::kDown;
constexpr int32_t kFirstCat = 100, kCatCount = 14;

// Cats 100..113 live in the village, numbered 1..14, job 1 with 50 points;
// saved party 0 holds cats 100 and 101 in slots 0 and 1. Quest 1001 is the
// party's quest.
class MemberSelectMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        // Ids 19000 to 19003 name the four parties, so party index 1 reads 19001, "Party 2".
        for (int32_t t = 0; t < 4; ++t)
            m_texts0.push_back({19000 + t, "Party " + std::to_string(t + 1)});
        CParamWriter cats;
        // Cat 100 + i carries the number i + 1: cat 101 later shows up as "2" in the member list.
        for (int32_t i = 0; i < kCatCount; ++i)
            cats.AddRow(uint32_t(kFirstCat + i), CParamRowBuilder(160).S16(50, int16_t(i + 1)).Bytes());
        m_params.Attach(2, cats);
        CParamWriter quests;
        // Only these two quests get a row, so another id, such as the 999 used below, finds none.
        // The 77 at offset 8 is what a departure in a session hands on as exchangeField.
        for (uint32_t id : {1001u, 410u})
            quests.AddRow(id, CParamRowBuilder(64).S32(8, 77).Bytes());
        m_params.Attach(31, quests);
        LoadMessages(5, {{6025, "Guests bring the right column"}});
    }
    void TearDown() override
    {
        // The adhoc state outlives the fixture; left up, the flag would put the next test into a
        // session.
        AdhocLocal().multiplayerActive = false;
        shoptest::ShopTest::TearDown();
    }
    // Puts the saved state in place first and opens the screen last. party0 fills the slots from 0
    // on, with -1 for an empty slot, and slots past its end are not set here. A failed ASSERT in a
    // helper like this leaves only the helper; the calling test runs on.
    void Start(int32_t fromBoard, std::vector<int32_t> party0 = {kFirstCat, kFirstCat + 1}, int32_t quest = 1001)
    {
        Boot();
        for (int32_t i = 0; i < kCatCount; ++i) {
            CCatRecord* cat = Cat(kFirstCat + i);
            ASSERT_NE(cat, nullptr) << i;
            cat->SetState(kCatResident);
            cat->SetWorkplace(1);
            cat->SetJobPoints(1, 50);
        }
        Cat(kFirstCat)->SetMaster(true);
        for (int32_t j = 0; j < int32_t(party0.size()); ++j)
            Selection().Set(0, j, party0[j]);
        Stock().SetQuestId(quest);
        UiValueSet(CMemberSelectMenu::kFromBoardValue, fromBoard);
        m_screen = Open<CMemberSelectMenu>(CMemberSelectMenu::kFlag);
        // Two frames without a button let the screen bring up its first page before a test presses
        // anything.
        Press(0);
        Press(0);
    }
    static CCatRecord* Cat(int32_t id) { return GetGameData()->GetCurrentVillage()->GetRoster().FindById(id); }
    static CMemberSelection& Selection() { return GetGameData()->GetMemberSelection(); }
    static CPartyStock& Stock() { return GetGameData()->GetPartyRecord().GetStock(); }
    int32_t Page() const { return m_screen->GetFlow().GetCurrentPageId(); }
    bool Done() const { return UiFlagGet(CMemberSelectMenu::kFlag) == 0; }
    // Plates count from 1 while slots count from 0, so slot 2 is member_plate3.
    static CLayoutDialog* Plate(int32_t n)
    {
        char name[24];
        std::snprintf(name, sizeof(name), "member_plate%d", n);
        return Find(kExpeditionLayout, {"tanken_member_list", name});
    }
    static CLayoutControl* Window(const char* item)
    {
        return DialogFindItem(Find(kMemberSelectLayout, {"edit_window_posi_1"}), item);
    }
    // From the party list (party 0) onto the grid, through the window when
    // the board opened the screen.
    void ToGrid()
    {
        // After a talk this decide already leads to the grid. From the board it stops at the
        // window, whose cursor starts on the second choice, so a plain decide there goes on to
        // editing.
        Press(kDecide);
        Press(0);
        if (Page() == CMemberSelectFlow::kDepartPage) {
            Press(kDecide);
            Press(0);
        }
        Press(0);
        ASSERT_EQ(Page(), CMemberSelectFlow::kGridPage);
    }
    // Expects the party list of a screen opened by the board, with any notice already answered. Up
    // has to come before the second decide, because departing is the window's first choice and the
    // cursor starts on the second. The idle frames let the screen finish and lower its flag, which
    // the tests check next.
    void Depart()
    {
        Press(kDecide);
        Press(0);
        ASSERT_EQ(Page(), CMemberSelectFlow::kDepartPage);
        Press(kUp);
        Press(kDecide);
        for (int32_t i = 0; i < 3; ++i)
            Press(0);
    }

    CMemberSelectMenu* m_screen = nullptr;
};

TEST_F(MemberSelectMenuTest, DepartingWritesTheSavedPartyAndStartsTheGroupsEvent)
{
    UiValueSet(CMemberSelectMenu::kGroupValue, 0);
    UiValueSet(CMemberSelectMenu::kDepartValue, 1);
    Start(1);
    // num_2 counts the party's members and num_1 its slots: 2 of 12.
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberSelectLayout, {"menu_L", "L_member_00"}), "num_2")), "2");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberSelectLayout, {"menu_L", "L_member_00"}), "num_1")), "12");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberSelectLayout, {"menu_L", "L_member_01"}), "name")), "Party 2");
    // Job 1 is column 0: one cat plain, one with the G mark.
    CLayoutDialog* paper1 = Find(kMemberSelectLayout, {"member_select_job_list", "paper1"});
    EXPECT_STREQ(TextOf(DialogFindItem(paper1, "num_txt_1")), "1");
    EXPECT_STREQ(TextOf(DialogFindItem(paper1, "num_txt_2")), "1");
    Depart();
    EXPECT_TRUE(Done());
    EXPECT_EQ(m_world.events, (std::vector<int32_t>{255002700}));
    // The test raised this value to 1 itself, so the 0 shows that the departure took it down.
    EXPECT_EQ(UiValueGet(CMemberSelectMenu::kDepartValue), 0);
    EXPECT_EQ(UiFlagGet(CMemberSelectMenu::kQuestBoardFlag), 0);
    const PartyEntry* first = Stock().PartyEntryAt(0);
    ASSERT_NE(first, nullptr);
    // Points share a field with a flag bit: 50 is 0x32, and with 0x4000 the entry holds 0x4032.
    // Cat 100 is the one Start made master.
    EXPECT_EQ(*first, (PartyEntry{int16_t(kFirstCat), uint16_t(50 | 0x4000), uint8_t(Cat(kFirstCat)->GetLevel()), 1}));
    EXPECT_EQ(Stock().PartyEntryAt(1)->catId, kFirstCat + 1);
    for (int32_t i = 2; i < CPartyStock::kEntryCount; ++i)
        EXPECT_EQ(*Stock().PartyEntryAt(i), PartyEntry()) << i;
    EXPECT_EQ(Selection().Get(0, 0), kFirstCat);
    EXPECT_EQ(Selection().Get(0, 1), kFirstCat + 1);
}

TEST_F(MemberSelectMenuTest, TheDepartureEventFollowsTheGroupAndTheSpecialQuest)
{
    // Boot alone is enough, as DepartureEvent is called on the class with no screen open; the
    // village flag it depends on needs the booted game.
    Boot();
    struct Case
    {
        int32_t group, quest;
        bool flag930;
        int32_t event;
    };
    // The events do not rise with the group: 3 gives 255003100 and 4 gives 255003000. Groups 5 and
    // -1 lie outside the range and give 0. Quest 410 with flag 930 up gives 255003000 for either
    // group tried, even -1; with only one of the two conditions met, the group decides again.
    const Case cases[] = {{0, 1001, false, 255002700}, {1, 1001, false, 255002800}, {2, 1001, false, 255002900},
                          {3, 1001, false, 255003100}, {4, 1001, false, 255003000}, {5, 1001, false, 0},
                          {-1, 1001, false, 0},        {1, 410, true, 255003000},   {-1, 410, true, 255003000},
                          {1, 410, false, 255002800},  {1, 1001, true, 255002800}};
    for (const Case& c : cases) {
        SetVillageFlagBit(930, c.flag930);
        EXPECT_EQ(CMemberSelectMenu::DepartureEvent(c.group, c.quest), c.event) << c.group << " " << c.quest;
    }
}

TEST_F(MemberSelectMenuTest, ADepartureWithoutAQuestRowOrWithAnOutOfRangeGroupStartsNothing)
{
    // Group 0 has an event of its own, so the missing row of quest 999 is what keeps the event
    // list empty. The party is still written.
    UiValueSet(CMemberSelectMenu::kGroupValue, 0);
    Start(1, {kFirstCat}, 999);
    Depart();
    EXPECT_TRUE(Done());
    EXPECT_TRUE(m_world.events.empty());
    EXPECT_EQ(Stock().PartyEntryAt(0)->catId, kFirstCat);
}

TEST_F(MemberSelectMenuTest, DepartOnAnEmptyPartyIsRefusedAndGreysTheDepartChoice)
{
    // The explicit empty list replaces the default two cats.
    Start(1, {});
    Press(kDecide);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kDepartPage);
    // Colour 2 is the grey of a choice that cannot be taken. The cursor can still move onto it,
    // and the refusal comes with the decide, as sound 7.
    EXPECT_EQ(ColourOf(Window("txt_1")), 2);
    EXPECT_EQ(ColourOf(Window("txt_2")), 1);
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    Press(0);
    EXPECT_EQ(Page(), CMemberSelectFlow::kDepartPage);
    EXPECT_FALSE(Done());
}

TEST_F(MemberSelectMenuTest, FromATalkThePartyListLeadsToTheGridAndBackAndKeepsTheEdits)
{
    Start(0);
    ToGrid();
    EXPECT_TRUE(DialogFindItem(Plate(1), "paper_red")->IsVisible());
    EXPECT_TRUE(DialogFindItem(Plate(1), "G_mark_1")->IsVisible());
    // Plate 3 is slot 2, which the default party leaves empty.
    EXPECT_FALSE(DialogFindItem(Plate(3), "Hert_Icon_1")->IsVisible());
    // Triangle empties the selected slot; on an empty one it is refused.
    Press(kTriangle);
    EXPECT_EQ(lastSound, 4);
    Press(kTriangle);
    EXPECT_EQ(lastSound, 7);
    Press(kCancel);
    Press(0);
    Press(0);
    EXPECT_EQ(Page(), CMemberSelectFlow::kPartyPage);
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberSelectLayout, {"menu_L", "L_member_00"}), "num_2")), "1");
    Press(kCancel);
    Press(0);
    Press(0);
    EXPECT_TRUE(Done());
    EXPECT_TRUE(m_world.events.empty());
    EXPECT_EQ(UiFlagGet(CMemberSelectMenu::kQuestBoardFlag), 0);
    // Leaving by cancel still saves the edit, and the gap stays: cat 101 keeps slot 1 and does not
    // move up.
    EXPECT_EQ(Selection().Get(0, 0), -1);
    EXPECT_EQ(Selection().Get(0, 1), kFirstCat + 1);
}

TEST_F(MemberSelectMenuTest, CancellingBackOutOfTheBoardsScreenReopensTheBoard)
{
    Start(1);
    Press(kCancel);
    Press(0);
    Press(0);
    EXPECT_TRUE(Done());
    // The talk test leaves by cancel too and finds this flag at 0, so the value passed to Start
    // makes the difference.
    EXPECT_EQ(UiFlagGet(CMemberSelectMenu::kQuestBoardFlag), 1);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(MemberSelectMenuTest, TheListLeavesOutPartyCatsAndATakenCatMovesTheSlotToTheNextEmptyOne)
{
    // Party 0: slots 0 and 2 empty, 1 and 3..11 full; party 1 holds one more.
    std::vector<int32_t> party = {-1, kFirstCat, -1};
    // Slots 3 to 11 get cats 102 to 110. With cat 100 in slot 1 and cat 111 in party 1, only 101,
    // 112 and 113 are left to list.
    for (int32_t j = 3; j < 12; ++j)
        party.push_back(kFirstCat + j - 1);
    Start(0, party);
    Selection().Set(1, 0, kFirstCat + 11);
    // The flow took its copy when the screen opened, so without this cat 111 would still be listed
    // as free.
    m_screen->GetFlow().LoadParties();
    ToGrid();
    // Two steps down the left column, from slot 0 to the empty slot 2.
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(m_screen->GetFlow().GetPageCount(), 1);
    Press(kDecide);
    Press(0);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kListPage);
    const CMemberSelectFlow& flow = m_screen->GetFlow();
    std::vector<int32_t> listed;
    for (int32_t i = 0; i < flow.GetMemberCount(); ++i)
        listed.push_back(const_cast<CMemberSelectFlow&>(flow).GetMemberList()[i].catId);
    EXPECT_EQ(listed, (std::vector<int32_t>{kFirstCat + 1, kFirstCat + 12, kFirstCat + 13}));
    CLayoutDialog* numbers = Find(kExpeditionLayout, {"menu_L", "select_number_set"});
    EXPECT_STREQ(TextOf(DialogFindItem(numbers, "num_02")), "1");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kExpeditionLayout, {"menu_L", "L_member_00"}), "member_name")), "2");
    Press(kDecide);
    Press(0);
    Press(0);
    EXPECT_EQ(Page(), CMemberSelectFlow::kGridPage);
    // Cat 101 goes into slot 2. Slots 3 to 11 are full, so the search for the next empty slot
    // wraps round to slot 0. The list's cursor passes to cat 112, since 101 is no longer on offer.
    EXPECT_EQ(flow.Slot(0, 2).catId, kFirstCat + 1);
    EXPECT_EQ(flow.GetSelectedSlot(), 0);
    EXPECT_EQ(flow.GetListCursorCat(), kFirstCat + 12);
}

// The member list's sort kind is remembered by the flow as the list closes
// and kept in the player's profile when the screen is deleted.
TEST_F(MemberSelectMenuTest, TheListsSortKindIsKeptInTheProfileWhenTheScreenGoes)
{
    Start(0);
    ToGrid();
    Press(kDown);
    Press(kDown);
    Press(kDecide);
    Press(0);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kListPage);
    Press(kTriangle);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kSortPage);
    Press(kDown);
    Press(kDecide);
    Press(0);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kListPage);
    Press(kCancel);
    Press(0);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kGridPage);
    // Closing the list hands the kind to the flow only; the profile still holds the old 0 until
    // the screen is deleted.
    EXPECT_EQ(m_screen->GetFlow().GetRememberedSortKind(), 1);
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 0);
    m_screen->OnRemove();
    DeleteInHeap(m_menu);
    // m_menu and m_screen pointed at the same screen, so m_screen must not be used from here on
    // either.
    m_menu = nullptr;
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 1);
}

// Every cat in a party: six empty rows, page 1 of 1, a refused decide and
// the panel's empty state; triangle still opens the sort menu.
TEST_F(MemberSelectMenuTest, AnEmptyMemberListShowsItsEmptyRowsAndRefusesDecide)
{
    std::vector<int32_t> party;
    // Twelve cats fill party 0 and the last two go into party 1: all 14 are taken.
    for (int32_t j = 0; j < 12; ++j)
        party.push_back(kFirstCat + j);
    Start(0, party);
    Selection().Set(1, 0, kFirstCat + 12);
    Selection().Set(1, 1, kFirstCat + 13);
    m_screen->GetFlow().LoadParties();
    ToGrid();
    Press(kDecide);
    Press(0);
    Press(0);
    ASSERT_EQ(Page(), CMemberSelectFlow::kListPage);
    EXPECT_EQ(m_screen->GetFlow().GetMemberCount(), 0);
    // The first and the last of the six rows stand for the rest.
    for (int32_t row : {0, 5}) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", row);
        CLayoutDialog* dialog = Find(kExpeditionLayout, {"menu_L", name});
        EXPECT_STREQ(TextOf(DialogFindItem(dialog, "member_name")), "--") << row;
        EXPECT_STREQ(TextOf(DialogFindItem(dialog, "member_Character")), "----") << row;
        EXPECT_FALSE(DialogFindItem(dialog, "Hert_Icon_1")->IsVisible()) << row;
    }
    CLayoutDialog* numbers = Find(kExpeditionLayout, {"menu_L", "select_number_set"});
    EXPECT_STREQ(TextOf(DialogFindItem(numbers, "num_01")), "1");
    EXPECT_STREQ(TextOf(DialogFindItem(numbers, "num_02")), "1");
    EXPECT_FALSE(DialogFindItem(numbers, "arrow_L")->IsVisible());
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kExpeditionLayout, {"tanken_member_detail_R"}), "txt_04")), "----");
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    Press(0);
    EXPECT_EQ(Page(), CMemberSelectFlow::kListPage);
    Press(kTriangle);
    Press(0);
    EXPECT_EQ(Page(), CMemberSelectFlow::kSortPage);
}

TEST_F(MemberSelectMenuTest, InASessionTheNoticeComesFirstAndTheRightColumnIsGrey)
{
    // This has to be up before Start, whose frames already bring up the notice.
    AdhocLocal().multiplayerActive = true;
    Start(0);
    EXPECT_FALSE(Find(CInfoWindow::kLayoutName, {}) == nullptr);
    // No list pages are counted while the notice is still waiting for its answer.
    EXPECT_EQ(m_screen->GetFlow().GetPageCount(), 0);
    Press(kDecide);
    Press(0);
    Press(0);
    ToGrid();
    // Plate 6 ends the left column and plate 7 begins the right one, so these two pin down where
    // the grey starts.
    EXPECT_EQ(ColourOf(DialogFindItem(Plate(6), "member_Character")), 0);
    EXPECT_EQ(ColourOf(DialogFindItem(Plate(7), "member_Character")), 2);
    EXPECT_EQ(ColourOf(DialogFindItem(Plate(12), "member_Character")), 2);
}

// In a session the departure asks for the exchange instead of an event,
// unless shared play still counts down.
TEST_F(MemberSelectMenuTest, InASessionDepartingAsksForTheExchangeUnlessSharedPlayCountsDown)
{
    for (bool countdown : {false, true}) {
        SCOPED_TRACE(countdown);
        // Resets the whole record, so the second pass does not see the exchange values of the
        // first.
        AdhocLocal() = {};
        AdhocLocal().multiplayerActive = true;
        AdhocLocal().countdownPending = countdown;
        if (!countdown) {
            Start(1);
        } else {
            // The second pass does not boot again: it keeps the first pass's village and parties
            // and replaces only the screen. The flag must be raised anew because the first
            // departure lowered it.
            Stock().SetQuestId(1001);
            UiFlagSet(CMemberSelectMenu::kFlag, 1);
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
            m_menu = m_screen = NewInHeap<CMemberSelectMenu>(kHeapGameResource);
            Press(0);
            Press(0);
        }
        // Answers the session's notice, since Depart starts from the party list.
        Press(kDecide);
        Press(0);
        Depart();
        EXPECT_TRUE(Done());
        EXPECT_TRUE(m_world.events.empty());
        EXPECT_EQ(IsAdhocExchangeRequested(), !countdown);
        if (!countdown) {
            EXPECT_EQ(AdhocLocal().exchangeField, 77);
            EXPECT_EQ(AdhocLocal().exchangeQuest, 1001);
        }
    }
}

// Without the detail panel the member list cannot open: the flow ends as a
// cancel and the saved parties stay as they were.
class MemberSelectWithoutPanelTest : public MemberSelectMenuTest
{
protected:
    std::string VillageSource() override
    {
        std::string source = shoptest::ReadSource("Village.drb.txt");
        const std::string item = "  item tanken_member_detail_R\n";
        const size_t at = source.rfind(item);
        // Cuts from the item's line to the end of the next "control Static" line; 15 is the length
        // of that text with its line break. The rest of the layout stays as it is, so only the
        // panel is gone.
        if (at != std::string::npos)
            source.erase(at, source.find("control Static\n", at) + 15 - at);
        return source;
    }
};

TEST_F(MemberSelectWithoutPanelTest, TheMemberListEndsTheFlowAsACancel)
{
    Start(0);
    ToGrid();
    Press(kDecide);
    // Nothing is pressed in these frames: the flow ends by itself once the list fails to open.
    for (int32_t i = 0; i < 4; ++i)
        Press(0);
    EXPECT_TRUE(Done());
    EXPECT_EQ(Selection().Get(0, 0), kFirstCat);
    EXPECT_EQ(Selection().Get(0, 2), -1);
}

}  // namespace

/*
 * Runs two quest boards on the sample village layout: the main board with its list, tabs and
 * detail pages, and the plainer board B. Start builds the parameter tables and a new game from
 * rows given by the test, Open marks quests in the progress, and OpenBoard creates the board and
 * runs its first frame. After that one update is one frame, and steps, plate texts and UI state
 * are compared. Flags 46, 47 and 48 stand for the board, board B and the member selection, and
 * value 51 carries the state in which the board is entered.
 */
#include "screens/front/QuestBoardMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/VillageProgress.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"
#include "menu/MenuTestSupport.h"
#include "multiplayer/AdhocRequests.h"
#include "screens/front/MemberSelectMenu.h"
#include "screens/front/QuestBoardMenuB.h"
#include "sound/SePlayer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;
constexpr uint32_t kSquare = 0x80;

// Gives an empty string when the file cannot be opened.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Never returns null, so the result can go straight into a string comparison even when the item,
// its shape or its text is absent.
const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// Looked up anew on each call, since the dialogs change whenever a board closes and opens its
// layout again.
CLayoutDialog* Menu() { return questboard::SubDialog("Quest_Menu"); }
CLayoutDialog* Detail() { return questboard::SubDialog("Quest_Detail"); }

bool Shown(CLayoutDialog* dialog, const char* item)
{
    const CLayoutControl* control = DialogFindItem(dialog, item);
    return control != nullptr && control->IsVisible();
}

CLayoutDialog* Plate(int32_t i)
{
    // Plates count from 1 in the layout, so index 0 is "quest_plate_01". The single digit is
    // enough for the six plates.
    return DialogFindSubDialog(Menu(), ("quest_plate_0" + std::to_string(i + 1)).c_str());
}

std::vector<std::string> PlateNames()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < questboard::kPlateCount; ++i)
        names.push_back(TextOf(DialogFindItem(Plate(i), "quest_name")));
    return names;
}

std::string Name(int32_t id) { return "Quest " + std::to_string(id); }

// One quest as the tests describe it. The main board lists quests of group 0, sorted by rising
// order, and leaves out an order of -1. A flag of -1 leaves the quest without a progress flag that
// switches its texts.
struct QuestRow
{
    int32_t id;
    int32_t group = 0;
    int32_t order = 0;
    int8_t label = 0;
    int16_t flag = -1;
};

// Quests of the sample's board layout: message 103 "Quest <id>" names each
// quest, its target (105) and briefing (104) texts are "Target <id>" and
// "Briefing <id>", the flag-switched ones those of id + 1000.
class QuestBoardMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // The session state is global. It is reset here and again on teardown, so a guest set up
        // by one test does not reach the next.
        AdhocLocal() = {};
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        LoadMessages(0, {{1310, "Board"},
                         {1311, "Detail"},
                         {1320, "Village quests"},
                         {5111, "None"},
                         {5410, "Quests"},
                         {5412, "Running"},
                         {5500, "Info"},
                         {5503, "Target"},
                         {5505, "Briefing"},
                         {5520, "Hunt"},
                         {5521, "Gather"}});
        LoadMessages(5, {{7390, "Host's quest"}});
        // Held buttons come through a reader of their own. Without it the moves and page flips
        // sent by Repeat would not reach the boards.
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        for (int32_t flag : {46, 47, 48})
            UiFlagSet(flag, 0);
        UiValueSet(51, 0);
        UiValueSet(53, 0);
        UiValueSet(67, 0);
    }
    void TearDown() override
    {
        // The boards go first, while the layouts and the game data they use still exist. The
        // parameter tables go after the game data that was built on them.
        DeleteBoards();
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        menupad::SetRepeatReader(nullptr);
        AdhocLocal() = {};
        menutest::MenuTest::TearDown();
    }
    // The tables and a new game whose quest lists hold one entry a row.
    void Start(const std::vector<QuestRow>& quests, const std::vector<std::pair<int32_t, int32_t>>& villageQuests = {})
    {
        std::vector<fmg::Message> names, targets, briefings;
        m_params.Create();
        CParamWriter table;
        for (const QuestRow& q : quests) {
            // The offsets are those of the quest row: id at 0, order at 4, the usual text ids at
            // 28 and 32, group at 37, label at 40 and flag at 44. The ids at 108 and 112 replace
            // the usual texts once the flag is set.
            table.AddRow(uint32_t(q.id), CParamRowBuilder(116)
                                             .S32(0, q.id)
                                             .S32(4, q.order)
                                             .S32(28, q.id)
                                             .S32(32, q.id)
                                             .U8(37, uint8_t(q.group))
                                             .S8(40, q.label)
                                             .S16(44, q.flag)
                                             .S32(108, q.id + 1000)
                                             .S32(112, q.id + 1000)
                                             .Bytes());
            // Both sets of texts are loaded. For quest 1 these are "Target 1" and "Target 1001",
            // so a test can tell which one is shown.
            for (int32_t id : {q.id, q.id + 1000}) {
                targets.push_back({id, "Target " + std::to_string(id)});
                briefings.push_back({id, "Briefing " + std::to_string(id)});
            }
            names.push_back({q.id, Name(q.id)});
        }
        m_params.Attach(31, table);
        CParamWriter village;
        for (const auto& [id, order] : villageQuests) {
            village.AddRow(uint32_t(id), CParamRowBuilder(16).S32(0, id).S32(8, order).Bytes());
            // Village quests share message 103 with the others, so a test should not use one id in
            // both lists.
            names.push_back({id, Name(id)});
        }
        // Both tables have to be attached before BootInit below, which makes the progress entries
        // from their rows.
        m_params.Attach(55, village);
        LoadMessages(103, names);
        LoadMessages(104, briefings);
        LoadMessages(105, targets);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
    }
    static CQuestProgress& Progress() { return GetGameData()->GetVillageProgress()->GetQuestProgress(); }
    static void Open(std::initializer_list<int32_t> ids, bool cleared = false)
    {
        for (int32_t id : ids) {
            // The entry is used without a null check, so the id must be one that was passed to
            // Start.
            Progress().FindQuest(id)->SetOpen(true);
            // Sets the cleared state both ways, so opening a quest again without the argument also
            // takes its cleared mark away.
            Progress().FindQuest(id)->SetDone(cleared);
        }
    }
    static CPartyStock& Stock() { return GetGameData()->GetPartyRecord().GetStock(); }

    CQuestBoardMenu* OpenBoard(int32_t entryState = 0)
    {
        // An earlier board is removed before the flag and the entry state are set, so its removal
        // cannot disturb the new ones.
        DeleteBoards();
        UiValueSet(51, entryState);
        UiFlagSet(46, 1);
        m_board = NewInHeap<CQuestBoardMenu>(kHeapGameResource);
        m_board->OnAdd();
        // This first frame is enough to get past the open step when the layout is there, so tests
        // can look at the list or the detail page at once.
        m_board->Update(kDt);
        return m_board;
    }
    void DeleteBoards()
    {
        // Each pointer is cleared after its board is deleted, so this can run again from OpenBoard
        // and from teardown.
        if (m_board != nullptr) {
            m_board->OnRemove();
            DeleteInHeap(m_board);
            m_board = nullptr;
        }
        if (m_boardB != nullptr) {
            m_boardB->OnRemove();
            DeleteInHeap(m_boardB);
            m_boardB = nullptr;
        }
    }
    void Press(uint32_t button)
    {
        // The button is down for a single frame and released after it, so the next update sees a
        // new press and not a held one.
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        m_board->Update(kDt);
        TestPad::Get().Release();
    }
    void Repeat(uint32_t button, CSequence* screen = nullptr)
    {
        // Moves and page flips on the list go through the repeat state, while decide, cancel and
        // the tab change go through Press.
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        (screen != nullptr ? screen : m_board)->Update(kDt);
        TestPad::Get().Release();
    }
    // Taken from the list's cursor on the target page (L: the briefing).
    void Take(bool briefing)
    {
        // The first decide opens the detail and the last one takes the quest. L turns from the
        // target page, the first of two, round to the briefing.
        Press(menupad::kDecide);
        ASSERT_EQ(m_board->Step(), CQuestBoardMenu::kStepTarget);
        if (briefing)
            Press(menupad::kL);
        Press(menupad::kDecide);
    }

    GameDataTestParams m_params;
    CQuestBoardMenu* m_board = nullptr;
    CQuestBoardMenuB* m_boardB = nullptr;
};

TEST_F(QuestBoardMenuTest, WithoutQuestsBothTabsShowSixEmptyPlatesOnOnePage)
{
    // Neither quest may be listed: 1 is never opened, and 2 is open but belongs to group 1.
    Start({{1, 0, 10}, {2, 1, 20}});
    Open({2});  // another group's
    OpenBoard();
    ASSERT_EQ(m_board->Step(), CQuestBoardMenu::kStepList);
    for (int32_t tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(m_board->GetTab(), tab);
        EXPECT_EQ(PlateNames(), std::vector<std::string>(6, "None"));
        EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "num_1")), "1");
        // An empty list still counts as one page, so the board shows 1 of 1 and hides the arrows
        // and the page keys.
        EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "num_2")), "1");
        for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
            EXPECT_FALSE(Shown(Menu(), item)) << item;
        EXPECT_EQ(Shown(Menu(), "Non_Clear_Quest"), tab == 0);
        EXPECT_EQ(Shown(Menu(), "Clear_Quest"), tab == 1);
        Press(menupad::kDecide);
        // Deciding on an empty plate plays the refusal sound 7 and stays on the list.
        EXPECT_EQ(GetLastSeId(), 7);
        EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepList);
        // Changes to the other tab, so the second round checks the cleared one.
        Press(kSquare);
    }
}

TEST_F(QuestBoardMenuTest, SevenQuestsSortByOrderOnTwoPagesThatLAndRFlip)
{
    // Orders 70 down to 10; the cleared quest 8 and quest 9 of order -1 stay off
    // the first tab.
    std::vector<QuestRow> rows;
    // Quest 1 gets order 70 and quest 7 gets order 10, so the sorted list runs opposite to the
    // ids.
    for (int32_t id = 1; id <= 7; ++id)
        rows.push_back({id, 0, 80 - 10 * id});
    rows.push_back({8, 0, 5});
    rows.push_back({9, 0, -1});
    Start(rows);
    Open({1, 2, 3, 4, 5, 6, 7, 9});
    Open({8}, true);
    OpenBoard();
    EXPECT_EQ(m_board->GetList(0).Count(), 7u);
    EXPECT_EQ(m_board->GetList(1).Count(), 1u);
    // Six of the seven fit on page 1. Quest 1 has the highest order and is left for page 2.
    EXPECT_EQ(PlateNames(), (std::vector<std::string>{Name(7), Name(6), Name(5), Name(4), Name(3), Name(2)}));
    EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "num_2")), "2");
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        EXPECT_TRUE(Shown(Menu(), item)) << item;
    // Only the cursor's plate shows its red paper.
    Repeat(menupad::kDown);
    for (int32_t i = 0; i < questboard::kPlateCount; ++i)
        EXPECT_EQ(Shown(Plate(i), "paper_red"), i == 1) << i;
    Repeat(menupad::kR);
    EXPECT_EQ(PlateNames(), (std::vector<std::string>{Name(1), "None", "None", "None", "None", "None"}));
    EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "num_1")), "2");
    // The flip kept the cursor on the second plate, and page 2 has a quest on its first plate
    // only.
    Press(menupad::kDecide);
    EXPECT_EQ(GetLastSeId(), 7) << "the cursor's plate of page 2 is empty";
    Repeat(menupad::kL);
    EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "num_1")), "1");
    EXPECT_EQ(PlateNames().front(), Name(7));
}

TEST_F(QuestBoardMenuTest, DetailPagesShowTheQuestsTextsUnderItsLabel)
{
    Start({{1, 0, 10, 1, 300}});
    Open({1});
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // Set before the board opens. With flag 300 set, the texts come from id 1001 instead of 1.
        GetGameData()->GetVillageProgress()->GetFlags().Set(300, flagged);
        OpenBoard();
        Press(menupad::kDecide);
        ASSERT_EQ(m_board->Step(), CQuestBoardMenu::kStepTarget);
        const std::string id = std::to_string(flagged ? 1001 : 1);
        EXPECT_FALSE(Shown(g_menuManager->FindLayout(questboard::kLayoutName), "Quest_Menu"));
        EXPECT_TRUE(Shown(g_menuManager->FindLayout(questboard::kLayoutName), "Quest_Detail"));
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "Titel_txt")), "Detail");
        // The name does not depend on the flag and is "Quest 1" in both rounds.
        EXPECT_STREQ(TextOf(DialogFindItem(DialogFindSubDialog(Detail(), "quest_plate"), "quest_name")), "Quest 1");
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "Titel_txt2")), "Info");
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "txt_1")), "Target");
        // Label 1 shows message 5521.
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "txt_2")), "Gather");
        EXPECT_EQ(TextOf(DialogFindItem(Detail(), "Detail_txt")), "Target " + id);
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "num_1")), "1");
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "num_2")), "2");
        Press(menupad::kR);
        EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepBriefing);
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "txt_1")), "Briefing");
        EXPECT_EQ(TextOf(DialogFindItem(Detail(), "Detail_txt")), "Briefing " + id);
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "num_1")), "2");
        Press(menupad::kL);
        EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepTarget);
        Press(menupad::kCancel);
        EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepList);
        EXPECT_TRUE(Shown(g_menuManager->FindLayout(questboard::kLayoutName), "Quest_Menu"));
        EXPECT_FALSE(Shown(g_menuManager->FindLayout(questboard::kLayoutName), "Quest_Detail"));
    }
}

// Taking a quest hands over to the member selection; cancelled, it sets
// flag 46 again and the board reopens on the page the player left, in
// the tab of the quest.
TEST_F(QuestBoardMenuTest, ATakenQuestReopensOnItsPageWhenTheMemberSelectionIsCancelled)
{
    Start({{1, 0, 10}, {2, 0, 20}, {3, 0, 30}});
    Open({1});
    // Quests 2 and 3 are cleared, so the second tab holds them in that order, and one step down
    // puts the cursor on quest 3.
    Open({2, 3}, true);
    for (bool briefing : {false, true}) {
        SCOPED_TRACE(briefing);
        OpenBoard();
        Press(kSquare);
        Repeat(menupad::kDown);
        // A leftover party entry, which taking the quest has to wipe. It is compared with an empty
        // one below.
        Stock().SetPartyEntry(5, {2130, 0, 3, 1});
        Take(briefing);
        // The hand-over: the board's own flag falls, the member selection's flag rises and the
        // layout is released.
        EXPECT_EQ(UiFlagGet(46), 0);
        EXPECT_EQ(UiFlagGet(48), 1);
        EXPECT_EQ(UiValueGet(67), 1);
        // The page is kept as an entry state for the way back, 2 for the target and 3 for the
        // briefing.
        EXPECT_EQ(UiValueGet(51), briefing ? 3 : 2);
        EXPECT_EQ(g_menuManager->FindLayout(questboard::kLayoutName), nullptr);
        EXPECT_EQ(Stock().GetQuestId(), 3);
        // The test relies only on the range of this value, 0 to 100, and not on a particular
        // number.
        EXPECT_GE(Stock().GetQuestValueA(), 0);
        EXPECT_LE(Stock().GetQuestValueA(), 100);
        EXPECT_EQ(*Stock().PartyEntryAt(5), PartyEntry{});

        auto* selection = NewInHeap<CMemberSelectMenu>(kHeapGameResource);
        ASSERT_NE(selection, nullptr);
        // Two frames let the selection open, 0x20 is the cancel press, and two more let it close.
        for (uint32_t button : {0u, 0u, 0x20u, 0u, 0u}) {
            TestPad::Get().pressed[menupad::kWindowLayer] = button;
            selection->Update(kDt);
            TestPad::Get().Release();
        }
        selection->OnRemove();
        DeleteInHeap(selection);
        EXPECT_EQ(UiFlagGet(48), 0);
        ASSERT_EQ(UiFlagGet(46), 1);
        // The value is read before OpenBoard writes it back, so the board is entered with exactly
        // what it left behind.
        OpenBoard(UiValueGet(51));
        EXPECT_EQ(m_board->Step(), briefing ? CQuestBoardMenu::kStepBriefing : CQuestBoardMenu::kStepTarget);
        EXPECT_EQ(m_board->GetTab(), 1);
        // The tab and the cursor are found again from the taken quest, since this is a new board
        // object that has no memory of the old one.
        EXPECT_EQ(m_board->GetCursor(1).GetIndex(), 1);
        EXPECT_STREQ(TextOf(DialogFindItem(DialogFindSubDialog(Detail(), "quest_plate"), "quest_name")), "Quest 3");
        EXPECT_STREQ(TextOf(DialogFindItem(Detail(), "num_1")), briefing ? "2" : "1");
    }
}

// A reopen the session does not allow, or of a quest in neither list,
// closes at once and clears the party record; so does an entry state out of
// range (without touching it).
TEST_F(QuestBoardMenuTest, RefusedReopensCloseAtOnce)
{
    Start({{1, 0, 10}, {2, 0, 20}});
    Open({1});
    CNetMember host, self;
    self.slot = 1;
    struct Case
    {
        const char* name;
        int32_t entryState;
        int32_t takenQuest;
        bool guest;
        bool cleared;  // the party record after it
    };
    // The two refusals inside the valid range, 0 to 3, clear the record. The two states outside it
    // leave both the quest id and value 51 as they were. Quest 2 is in neither list because it was
    // never opened.
    const Case cases[] = {
        {"guest before the host announced", 2, 1, true, true},
        {"quest in neither list", 3, 2, false, true},
        {"entry state 4", 4, 1, false, false},
        {"negative entry state", -1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdhocLocal().multiplayerActive = c.guest;
        AdhocLocal().host = c.guest ? &host : nullptr;
        AdhocLocal().self = c.guest ? &self : nullptr;
        AdhocLocal().sessionQuestId = 1;
        Stock().SetQuestId(c.takenQuest);
        OpenBoard(c.entryState);
        // OpenBoard has already run one frame. The second gives the closing board the time to
        // release its layout and lower its flag.
        m_board->Update(kDt);
        EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepClosing);
        EXPECT_EQ(UiFlagGet(46), 0);
        EXPECT_EQ(g_menuManager->FindLayout(questboard::kLayoutName), nullptr);
        EXPECT_EQ(Stock().GetQuestId(), c.cleared ? -1 : c.takenQuest);
        EXPECT_EQ(UiValueGet(51), c.cleared ? 0 : c.entryState);
    }
    // The host's announcement lets the guest back onto the detail.
    host.questAnnounced = 1;
    // All session fields are set again, because the last case above ran without a guest and left
    // them empty.
    AdhocLocal().multiplayerActive = true;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    Stock().SetQuestId(1);
    OpenBoard(2);
    EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepTarget);
}

TEST_F(QuestBoardMenuTest, CancelFromTheListClearsThePartyRecord)
{
    Start({{1, 0, 10}});
    Open({1});
    OpenBoard();
    // Filled in after opening, so that the cleared values below come from the cancel and not from
    // the opening.
    Stock().SetQuestId(1);
    Stock().SetQuestValues(4, 5);
    Stock().SetPartyEntry(0, {2130, 7, 2, 3});
    Press(menupad::kCancel);
    EXPECT_EQ(GetLastSeId(), 4);
    // The press only starts the closing, and the next frame finishes it.
    m_board->Update(kDt);
    EXPECT_EQ(UiFlagGet(46), 0);
    EXPECT_EQ(UiValueGet(51), 0);
    EXPECT_EQ(Stock().GetQuestId(), -1);
    EXPECT_EQ(Stock().GetQuestValueA(), 0);
    EXPECT_EQ(Stock().GetQuestValueB(), 0);
    EXPECT_EQ(*Stock().PartyEntryAt(0), PartyEntry{});
}

TEST_F(QuestBoardMenuTest, AProgressEntryWithoutItsRowEndsTheBuildUnsorted)
{
    Start({{1, 0, 40}, {2, 0, 30}, {3, 0, 20}, {4, 0, 10}});
    Open({1, 2, 3, 4});
    // The third entry now has id 99, which no table row has. It is opened again so that its being
    // closed cannot be what keeps it out.
    Progress().QuestAt(2)->ClearWithId(99);
    Progress().QuestAt(2)->SetOpen(true);
    QuestBoardList notCleared, cleared;
    QuestBoardBuildLists(notCleared, cleared);
    // The build stops at the third entry, so quest 4 is not reached. Quests 1 and 2 stay in
    // progress order, although sorting orders 40 and 30 would put quest 2 first.
    ASSERT_EQ(notCleared.Count(), 2u);
    EXPECT_EQ(notCleared[0].questId, 1);
    EXPECT_EQ(notCleared[1].questId, 2);
    EXPECT_EQ(cleared.Count(), 0u);
}

// A guest lists only the host's announced quest (open or not), shows the
// notice once and keeps value 51 when taking it; a session without a local
// member lists nothing.
TEST_F(QuestBoardMenuTest, AGuestSeesTheHostsQuestAfterTheNotice)
{
    Start({{1, 0, 10}, {2, 0, 20}, {3, 1, 30}});
    Open({1});
    CNetMember host, self;
    self.slot = 1;
    AdhocLocal().multiplayerActive = true;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    struct Case
    {
        int32_t announced;
        std::vector<int32_t> listed;
    };
    // Quest 2 is listed although it is not open. -1 stands for no announcement, 3 is of another
    // group and 7 has no row, so these three list nothing.
    const Case cases[] = {{2, {2}}, {-1, {}}, {3, {}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        AdhocLocal().sessionQuestId = c.announced;
        QuestBoardList notCleared, cleared;
        QuestBoardBuildLists(notCleared, cleared);
        std::vector<int32_t> listed;
        for (const QuestBoardEntry& e : notCleared)
            listed.push_back(e.questId);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(cleared.Count(), 0u);
    }
    AdhocLocal().sessionQuestId = 2;
    OpenBoard(0);
    // The notice comes up in the frame after the list has opened.
    m_board->Update(kDt);
    ASSERT_TRUE(m_board->HoldsNotice());
    g_noticeQueue->Update(false);
    EXPECT_EQ(UiValueGet(94), 7390);
    Press(menupad::kDecide);
    EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepList) << "the list waits for the notice";
    // Answers the notice. The queue must run first, and the board lets go of the notice in its own
    // next frame.
    UiValueSet(92, 0);
    g_noticeQueue->Update(false);
    m_board->Update(kDt);
    EXPECT_FALSE(m_board->HoldsNotice());
    m_board->Update(kDt);
    EXPECT_FALSE(m_board->HoldsNotice()) << "posted once";
    // 7 is a value the board does not write when a quest is taken, so finding it afterwards shows
    // that a guest leaves it alone. Otherwise taking from the target page stores 2.
    UiValueSet(51, 7);
    Take(false);
    EXPECT_EQ(Stock().GetQuestId(), 2);
    EXPECT_EQ(UiFlagGet(48), 1);
    EXPECT_EQ(UiValueGet(51), 7);

    // The session is still active, so without a local member the lists stay empty instead of
    // falling back to the player's own quests.
    AdhocLocal().self = nullptr;
    QuestBoardList notCleared, cleared;
    QuestBoardBuildLists(notCleared, cleared);
    EXPECT_EQ(notCleared.Count() + cleared.Count(), 0u);
}

TEST_F(QuestBoardMenuTest, EntryStateOneOpensOnTheClearedTab)
{
    Start({{1, 0, 10}, {2, 0, 20}});
    Open({1});
    Open({2}, true);
    OpenBoard(1);
    EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepList);
    EXPECT_EQ(m_board->GetTab(), 1);
    EXPECT_FALSE(Shown(Menu(), "Non_Clear_Quest"));
    EXPECT_TRUE(Shown(Menu(), "Clear_Quest"));
    // The plates come from the tab's own list, so cleared quest 2 stands first here and quest 1
    // does after the tab change.
    EXPECT_EQ(PlateNames().front(), Name(2));
    Press(kSquare);
    EXPECT_EQ(m_board->GetTab(), 0);
    EXPECT_EQ(PlateNames().front(), Name(1));
}

// Either board waits in its open step until the set, its layout and the
// dialogs it draws on are there.
TEST_F(QuestBoardMenuTest, AMissingLayoutOrDialogIsRetriedNextFrame)
{
    Start({{1, 0, 10}});
    Open({1});
    const std::string sample = ReadSource("Village.drb.txt");
    std::string withoutDetail = sample;
    // Renaming the item makes the lookup of Quest_Detail fail while the rest of the layout stays
    // usable. The searched line must match the sample exactly, or replace throws because find gave
    // no position.
    withoutDetail.replace(withoutDetail.find("  item Quest_Detail\n"), std::string("  item Quest_Detail\n").size(),
                          "  item Quest_Details\n");
    // The complete set loaded by SetUp has to leave slot 1 before the altered one can take its
    // place.
    g_menuManager->ReleaseSet("Village", true);
    g_menuManager->UnloadDrbSlot(1);
    RegisterLayout("Village", "Village.drb", 1, withoutDetail);
    OpenBoard();
    m_board->Update(kDt);
    EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepOpen);
    m_boardB = NewInHeap<CQuestBoardMenuB>(kHeapGameResource);
    // Takes away the layout and the whole set, so board B meets the other case, in which there is
    // nothing to open at all.
    g_menuManager->CloseLayout(questboard::kLayoutName, 1, true);
    g_menuManager->ReleaseSet("Village", true);
    g_menuManager->UnloadDrbSlot(1);
    UiFlagSet(47, 1);
    m_boardB->Update(kDt);
    EXPECT_EQ(m_boardB->Step(), CQuestBoardMenuB::kStepOpen);

    g_menuManager->CloseLayout(questboard::kLayoutName, 1, true);
    RegisterLayout("Village", "Village.drb", 1, sample);
    // The same board object goes on from its open step. It needs no new flag or entry state once
    // the full layout is back.
    m_board->Update(kDt);
    EXPECT_EQ(m_board->Step(), CQuestBoardMenu::kStepList);
    EXPECT_EQ(m_board->GetList(0).Count(), 1u);
    m_boardB->Update(kDt);
    EXPECT_EQ(m_boardB->Step(), CQuestBoardMenuB::kStepBrowse);
}

TEST_F(QuestBoardMenuTest, BoardBListsAcceptedUnclearedVillageQuestsByListOrder)
{
    // 13 is cleared, 14 never listed, 15 not accepted; the entry of 9 loses
    // its row, which skips it alone.
    Start({}, {{9, 1}, {10, 30}, {11, 10}, {12, 20}, {13, 5}, {14, -1}, {15, 2}});
    for (int32_t id : {9, 10, 11, 12, 13, 14})
        Progress().FindVillageQuest(id)->SetKeptOpen(true);
    Progress().FindVillageQuest(13)->SetDone(true);
    // Entry 0 belongs to quest 9, the first row. Here an entry without its row is passed over,
    // whereas on the main board it ends the build.
    Progress().VillageQuestAt(0)->ClearWithId(99);
    Progress().VillageQuestAt(0)->SetKeptOpen(true);
    UiFlagSet(47, 1);
    m_boardB = NewInHeap<CQuestBoardMenuB>(kHeapGameResource);
    m_boardB->Update(kDt);
    ASSERT_EQ(m_boardB->Step(), CQuestBoardMenuB::kStepBrowse);
    // Sorted by list order 10, 20 and 30, which puts quest 11 first, then 12 and 10.
    EXPECT_EQ(PlateNames(), (std::vector<std::string>{Name(11), Name(12), Name(10), "None", "None", "None"}));
    // This board has no cursor, so none of its plates is highlighted.
    for (int32_t i = 0; i < questboard::kPlateCount; ++i)
        EXPECT_FALSE(Shown(Plate(i), "paper_red")) << i;
    CLayoutDialog* tab = DialogFindSubDialog(Menu(), "Non_Clear_Quest");
    EXPECT_STREQ(TextOf(DialogFindItem(tab, "txt_1")), "Running");
    EXPECT_FALSE(Shown(tab, "plate"));
    EXPECT_FALSE(Shown(Menu(), "Clear_Quest"));
    EXPECT_STREQ(TextOf(DialogFindItem(Menu(), "Titel_txt")), "Village quests");
    // Press updates only the main board, so the pad is set by hand for board B.
    TestPad::Get().pressed[menupad::kWindowLayer] = menupad::kDecide;
    m_boardB->Update(kDt);
    TestPad::Get().Release();
    EXPECT_EQ(m_boardB->Step(), CQuestBoardMenuB::kStepBrowse) << "deciding does nothing";
    TestPad::Get().pressed[menupad::kWindowLayer] = menupad::kCancel;
    m_boardB->Update(kDt);
    TestPad::Get().Release();
    // As on the main board, one more frame after the cancel press lowers the flag and releases the
    // layout.
    m_boardB->Update(kDt);
    EXPECT_EQ(UiFlagGet(47), 0);
    EXPECT_EQ(g_menuManager->FindLayout(questboard::kLayoutName), nullptr);
}

}  // namespace

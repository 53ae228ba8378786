/*
 * Checks the talk menu that a villager opens: which choices it lists, how it draws them and what
 * each one starts. UI value 34 picks the source of the list, value 35 names the cat and values 37
 * to 40 hold codes; shared play and two progress flags then filter the result. The list is built
 * in the menu's first Update, so these values must be set before Open. Choosing leads to Dispatch,
 * which raises a UI flag, sets a value or files a request, and closes the menu by clearing flag
 * 64. Some choices first ask for confirmation or wait for a notice.
 */
#include "screens/village/NpcTalkMenu.h"

#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/progress/VillageProgress.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "foundation/util/LittleEndian.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;

// A file that cannot be opened gives an empty string and no error here; the failure shows up
// later, when a layout is looked up.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NpcTalkMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // These requests and the adhoc state are globals, so what an earlier test left in them is
        // cleared first.
        AdhocLocal() = {};
        g_sceneRequests = SceneRequests{};
        g_mapAreaSaveRequest = 0;
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        // A choice's text has the number 12000 + code: 12010 for code 10, 12100 for the closing
        // choice 100.
        LoadMessages(0, {{12000, "Make wood"},
                         {12010, "Item shop"},
                         {12019, "Pig race"},
                         {12034, "Warehouse"},
                         {12035, "Leave the party"},
                         {12100, "Leave"}});
        LoadMessages(5, {{7411, "Race?"}, {7030, "Not ready"}, {100, "Yes"}, {101, "No"}});
        // Cat 7 of a new game's first day, whose Character row gives its four
        // choices.
        m_params.Create();
        CParamWriter characters;
        // Bytes 70 to 73 are the four choices: 0, 0xFF for none, 24 and 14. The list test expects
        // them in this order without the 0xFF.
        characters.AddRow(7, CParamRowBuilder(164).U8(19, 1).U8(70, 0).U8(71, 0xFF).U8(72, 24).U8(73, 14).Bytes());
        m_params.Attach(2, characters);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        // The roster is filled for the day here. Source 0 looks its cat up in the roster, so cat 7
        // must be in it before a menu opens.
        CurrentCatRoster()->BeginDay();
        // Cursor moves are read from the repeat state, separately from the pressed buttons that
        // Press sets.
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        // Empties the source, the cat and the code values, with -1 meaning no code, so that a test
        // starts with nothing to list.
        for (int32_t index = 34; index <= 40; ++index)
            UiValueSet(index, -1);
        // Flag 64 is the menu's open mark. Tests read it to see whether the menu is still open.
        UiFlagSet(64, 1);
    }
    void TearDown() override
    {
        // The menu goes before the game data, and the parameter tables go last. The null checks
        // cover a SetUp that stopped early on an ASSERT.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        menupad::SetRepeatReader(nullptr);
        AdhocLocal() = {};
        menutest::MenuTest::TearDown();
    }
    // Values 37..40 as the codes (source 2), then the open step.
    CNpcTalkMenu* OpenWithCodes(std::vector<int32_t> codes)
    {
        UiValueSet(34, 2);
        // Writes as many values as it is given codes and leaves the rest as they were. A shorter
        // list after a longer one needs 37 to 40 cleared first, as the list test does.
        for (size_t i = 0; i < codes.size(); ++i)
            UiValueSet(37 + int32_t(i), codes[i]);
        return Open();
    }
    CNpcTalkMenu* Open()
    {
        // A test may open several menus in turn, so the earlier one is removed and freed first.
        // Flag 64 is set again because closing a menu clears it.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        UiFlagSet(64, 1);
        m_menu = NewInHeap<CNpcTalkMenu>(kHeapGameResource);
        // One frame builds the list, so the choices can be read as soon as this returns.
        m_menu->Update(kDt);
        return m_menu;
    }
    std::vector<int32_t> Codes() const
    {
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < m_menu->GetChoiceCount(); ++i)
            codes.push_back(m_menu->GetChoice(i).code);
        return codes;
    }
    void Press(uint32_t button)
    {
        // The button is down for exactly one frame. Without the release, the next Update would see
        // it again.
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        m_menu->Update(kDt);
        TestPad::Get().Release();
    }
    void Down()
    {
        // 0x2 is down and 0x1 is up in the repeat state.
        TestPad::Get().repeat[menupad::kWindowLayer] = 0x2;
        m_menu->Update(kDt);
        TestPad::Get().Release();
    }
    static float FrameHeightAndCentre(float* centre)
    {
        CLayoutDialog* wood = LayoutFindSubDialog(CNpcTalkMenu::kLayoutName, "wood");
        EXPECT_NE(wood, nullptr);
        float rect[4] = {};
        if (wood != nullptr)
            wood->GetRect(rect);
        CLayoutDialog* whole = g_menuManager->FindLayout(CNpcTalkMenu::kLayoutName);
        float outer[4] = {};
        if (whole != nullptr)
            whole->GetRect(outer);
        *centre = outer[1] + (rect[1] + rect[3]) * 0.5f;
        return rect[3] - rect[1];
    }

    CNpcTalkMenu* m_menu = nullptr;
    GameDataTestParams m_params;
};

TEST_F(NpcTalkMenuTest, ListsFollowTheSourceAndTheFilter)
{
    struct Case
    {
        const char* name;
        int32_t source;
        std::vector<int32_t> codes;  // values 37..40
        bool shared, bit2, flag975;
        std::vector<int32_t> expected;
    };
    // Code 100 closes each list. In the first case the -1 is left out and the order kept: 10, 0,
    // 19, 100. In shared play 28 turns into 35, 29 and 14 are dropped and 10 stays. The last case
    // has both flags set and still loses 68, so shared play overrules the flags. Flags 974 and 975
    // are switched together here, so the cases do not tell which of them opens 57 and which 68.
    const Case cases[] = {
        {"codes in values", 2, {10, -1, 0, 19}, false, false, false, {10, 0, 19, 100}},
        {"single warehouse", 1, {}, false, false, false, {34, 100}},
        {"unknown source", 5, {10}, false, false, false, {100}},
        {"cat 7 with its row's choices 0, none, 24, 14", 0, {}, false, false, false, {0, 24, 14, 100}},
        {"57 and 68 gated off", 2, {57, 68}, false, false, false, {100}},
        {"57 and 68 gated on", 2, {57, 68}, false, true, true, {57, 68, 100}},
        {"shared play", 2, {28, 29, 14, 10}, true, false, false, {35, 10, 100}},
        {"shared play keeps 19 and 38", 2, {19, 38, 62, 68}, true, true, true, {19, 38, 62, 100}},
    };
    // The gates read the own village's progress flags 974 and 975.
    CFlagBits& flags = GetGameData()->GetVillageProgress()->GetFlags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdhocLocal().multiplayerActive = c.shared;
        flags.Set(974, c.bit2);
        flags.Set(975, c.flag975);
        // Cleared for each case, or codes from the case before would remain in the unused values.
        for (int32_t index = 37; index <= 40; ++index)
            UiValueSet(index, -1);
        UiValueSet(34, c.source);
        // The cat number is set for all sources, but the expected lists show that it matters for
        // source 0 alone.
        UiValueSet(35, 7);
        for (size_t i = 0; i < c.codes.size() && c.source != 0; ++i)
            UiValueSet(37 + int32_t(i), c.codes[i]);
        Open();
        EXPECT_EQ(Codes(), c.expected);
    }
    flags.Set(974, false);
    flags.Set(975, false);
    AdhocLocal().multiplayerActive = false;
    // Leaves code 28 in value 37 on purpose. With source 0 and an unknown cat, the next list must
    // ignore it and hold nothing but 100.
    OpenWithCodes({28});
    UiValueSet(34, 0);
    UiValueSet(35, 8);  // not in the roster
    Open();
    EXPECT_EQ(Codes(), std::vector<int32_t>{100});
}

TEST_F(NpcTalkMenuTest, SharedPlayTextOfTheLeaveChoice)
{
    AdhocLocal().multiplayerActive = true;
    OpenWithCodes({28});
    ASSERT_EQ(m_menu->GetChoiceCount(), 2);
    // The text follows the replaced code: 28 became 35, so message 12035 is shown.
    EXPECT_STREQ(m_menu->GetChoice(0).text, "Leave the party");
    EXPECT_STREQ(m_menu->GetChoice(1).text, "Leave");
}

TEST_F(NpcTalkMenuTest, PlatesShowTheChoicesAndTheFrameStaysCentred)
{
    float lastHeight = 0;
    for (int32_t count : {0, 1, 3, 4}) {
        SCOPED_TRACE(count);
        // The same code may occur several times; four tens give four separate rows.
        std::vector<int32_t> codes(size_t(count), 10);
        OpenWithCodes(codes);
        for (int32_t i = 0; i < CNpcTalkMenu::kPlateCount; ++i) {
            const std::string name = "NPC_plate_" + std::to_string(i + 1);
            CLayoutDialog* plate = LayoutFindSubDialog(CNpcTalkMenu::kLayoutName, name.c_str());
            ASSERT_NE(plate, nullptr);
            // The closing choice takes a row as well, so count codes light count + 1 plates, with
            // plate numbers starting at 1.
            EXPECT_EQ(plate->IsVisible(), i <= count) << name;
        }
        float centre = 0;
        const float height = FrameHeightAndCentre(&centre);
        EXPECT_GT(height, lastHeight);
        // 16 for the border and 26 for each row: no codes give 42, four codes give 146.
        EXPECT_FLOAT_EQ(height, 16 + 26.0f * float(count + 1));
        // However tall the frame is, its middle stays at 136, so it grows equally upwards and
        // downwards.
        EXPECT_NEAR(centre, 136.0f, 0.5f);
        lastHeight = height;
    }
    // The cursor row shows its red paper.
    OpenWithCodes({10, 0});
    Down();
    EXPECT_EQ(m_menu->GetCursor(), 1);
    for (int32_t i = 0; i < 3; ++i) {
        const std::string name = "NPC_plate_" + std::to_string(i + 1);
        CLayoutDialog* plate = LayoutFindSubDialog(CNpcTalkMenu::kLayoutName, name.c_str());
        CLayoutControl* paper = DialogFindItem(plate, "paper_red");
        ASSERT_NE(paper, nullptr);
        // Cursor 1 belongs to "NPC_plate_2"; the rows before and after it must not be marked.
        EXPECT_EQ(paper->IsVisible(), i == 1) << name;
    }
}

TEST_F(NpcTalkMenuTest, EveryDispatchClosesTheMenu)
{
    struct Case
    {
        int32_t code;
        int32_t flag;  // -1 none
        int32_t valueIndex;
        int32_t value;
    };
    // Many codes share one flag and differ in the value that goes with it: 0 and 2 both raise flag
    // 73, with value 56 set to 0 and 1. Codes 54 and 55 lead to the same result. Codes with flag
    // -1 raise nothing but must still close the menu, and a valueIndex of -1 means that no value
    // is checked.
    const Case cases[] = {
        {0, 73, 56, 0},  {2, 73, 56, 1},  {4, 73, 56, 2},  {3, 73, 56, 3},  {1, 73, 56, 4},       {58, 73, 56, 5},
        {60, 73, 56, 6}, {62, 73, 56, 7}, {61, 73, 56, 8}, {59, 73, 56, 9}, {41, 74, 56, 0},      {43, 74, 56, 1},
        {45, 74, 56, 2}, {44, 74, 56, 3}, {42, 74, 56, 4}, {63, 74, 56, 5}, {65, 74, 56, 6},      {67, 74, 56, 7},
        {66, 74, 56, 8}, {64, 74, 56, 9}, {5, -1, -1, 0},  {6, 61, 76, 0},  {8, 61, 76, 2},       {9, 54, 57, 2},
        {10, 57, -1, 0}, {11, 55, -1, 0}, {12, 56, -1, 0}, {13, 58, -1, 0}, {14, 60, -1, 0},      {15, 46, 53, 0},
        {37, 46, 53, 2}, {54, 46, 53, 3}, {49, 46, 53, 1}, {55, 46, 53, 3}, {16, 48, 67, 0},      {53, 48, 67, 0},
        {17, 50, -1, 0}, {18, 16, 19, 0}, {22, 71, -1, 0}, {23, 92, -1, 0}, {32, 53, -1, 0},      {33, 72, 75, 1},
        {46, 72, 75, 0}, {34, -1, -1, 0}, {51, 52, 72, 0}, {52, 59, -1, 0}, {56, 68, 73, 100000}, {57, 69, -1, 0},
        {68, 70, -1, 0}, {20, -1, -1, 0}, {21, -1, -1, 0}, {31, -1, -1, 0}, {100, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the whole range, so that the count below sees just what this dispatch raised.
        // Flag 64 lies within the range and is set again, because Dispatch has to clear it.
        for (int32_t flag = 2; flag <= 92; ++flag)
            UiFlagSet(flag, 0);
        UiFlagSet(64, 1);
        // Keeps a number left by an earlier case from passing as this one's result.
        UiValueSet(56, -1);
        // Dispatch is static and needs no menu object, so the layout is opened by hand to show
        // that it gets closed.
        g_menuManager->OpenLayout(CNpcTalkMenu::kLayoutName, CNpcTalkMenu::kLayoutName, 0);
        CNpcTalkMenu::Dispatch(c.code);
        EXPECT_EQ(UiFlagGet(64), 0);
        EXPECT_EQ(g_menuManager->FindLayout(CNpcTalkMenu::kLayoutName), nullptr);
        int32_t raised = 0;
        // Flag 64 is counted too, so a menu left open would also spoil the expected total of 1 or
        // 0.
        for (int32_t flag = 2; flag <= 92; ++flag)
            raised += UiFlagGet(flag) != 0 ? 1 : 0;
        if (c.flag >= 0) {
            EXPECT_EQ(UiFlagGet(c.flag), 1);
            EXPECT_EQ(raised, 1);
        } else {
            EXPECT_EQ(raised, 0);
        }
        if (c.valueIndex >= 0) {
            EXPECT_EQ(UiValueGet(c.valueIndex), c.value);
        }
    }
    // Code 15's board opens with value 51 := 0, code 48's with 1.
    CNpcTalkMenu::Dispatch(48);
    EXPECT_EQ(UiValueGet(51), 1);
    // Codes 30, 28 and 35 are checked through the requests they file and not through a UI flag.
    CNpcTalkMenu::Dispatch(30);
    EXPECT_EQ(g_mapAreaSaveRequest, 1);
    CNpcTalkMenu::Dispatch(28);
    EXPECT_EQ(AdhocLocal().lobbyRequest, 1);
    EXPECT_EQ(AdhocLocal().lobbyHost, 0);
    CNpcTalkMenu::Dispatch(35);
    EXPECT_EQ(AdhocLocal().leaveRequest, 1);
}

TEST_F(NpcTalkMenuTest, PigRaceAsksFirstWithTheCursorOnNo)
{
    OpenWithCodes({19});
    // Opens the question and leaves flag 64 alone, since the menu is still in use behind it.
    Press(menupad::kDecide);
    EXPECT_TRUE(m_menu->IsConfirmOpen());
    EXPECT_EQ(UiFlagGet(64), 1);
    // Decide on the second choice ("No") goes back to the list.
    Press(menupad::kDecide);
    EXPECT_FALSE(m_menu->IsConfirmOpen());
    // -1 means that no race has been requested.
    EXPECT_EQ(g_sceneRequests.pigRaceRequest, -1);
    EXPECT_EQ(UiFlagGet(64), 1);
    // Up to "Yes", decide: the race is requested and the menu closes.
    Press(menupad::kDecide);
    // The question starts on "No" each time it opens, so one step up reaches "Yes".
    TestPad::Get().repeat[menupad::kWindowLayer] = 0x1;
    m_menu->Update(kDt);
    TestPad::Get().Release();
    Press(menupad::kDecide);
    EXPECT_EQ(g_sceneRequests.pigRaceRequest, 9777);
    EXPECT_EQ(UiFlagGet(64), 0);
}

TEST_F(NpcTalkMenuTest, AGuestWhoseHostIsNotReadyGetsNotice7030)
{
    CNetMember host, self;
    CNetPlayerSync hostState;
    host.connected = true;
    host.sync = &hostState;
    // Slot 1 and a separate host record make the local player a guest. The host's state is left at
    // its defaults, which count as not ready.
    self.slot = 1;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    AdhocLocal().multiplayerActive = true;
    OpenWithCodes({19});
    Press(menupad::kDecide);
    EXPECT_TRUE(m_menu->IsWaitingForNotice());
    EXPECT_FALSE(m_menu->IsConfirmOpen());
    // The queue must run a frame before the notice is shown and its message number appears in
    // value 94.
    g_noticeQueue->Update(false);
    EXPECT_EQ(UiValueGet(94), 7030);
    // Ends the notice. The queue has to notice this first, and only then can the menu's own Update
    // leave the wait, so the order of the two calls matters.
    UiValueSet(92, 0);
    g_noticeQueue->Update(false);
    m_menu->Update(kDt);
    EXPECT_FALSE(m_menu->IsWaitingForNotice());
    EXPECT_EQ(UiFlagGet(64), 1);  // back in the list

    // A full queue posts nothing: no wait, still the list.
    std::vector<CNoticeHandle> filler(CNoticeQueue::kEntryCount);
    for (CNoticeHandle& h : filler)
        NoticeQueuePost(g_noticeQueue, h, 1, 5, 1, 2, 0, 1);
    Press(menupad::kDecide);
    // The menu must not wait when its post found no room, because no notice would ever arrive to
    // end the wait.
    EXPECT_FALSE(m_menu->IsWaitingForNotice());
    EXPECT_EQ(UiFlagGet(64), 1);
}

// The gift choices pair the member of UI value 36 as the gift partner; a
// partner paired before is released first: its member record loses bytes
// 27 and 30 and it is sent type 20 with -1 on the member channel.
TEST_F(NpcTalkMenuTest, GiftCodesPairThePartnerAndReleaseAnotherOne)
{
    CNetMember other;
    CNetPlayerSync otherState;
    other.slot = 1;
    other.connected = true;
    other.sync = &otherState;
    uint8_t record[CNetPlayerSync::kMemberRecordSize];
    for (uint32_t i = 0; i < sizeof record; ++i)
        record[i] = static_cast<uint8_t>(i + 1);
    otherState.SetMemberRecord(record);
    // The member with slot 1 is stored at index 0, so the release has to find it by its slot and
    // not by its index.
    AdhocLocal().members[0] = &other;
    AdhocLocal().hasParty = true;
    AdhocLocal().multiplayerActive = true;
    // The channel logs outlive a test, and the counts below start from zero.
    NetClearChannelLogs();

    // No partner yet and role 0: code 38 pairs member 2 (the parameter: not
    // locked yet).
    UiValueSet(36, 2);
    // Codes 38 and 39 ask for the same pairing with different roles, 0 and 1.
    CNpcTalkMenu::Dispatch(38);
    EXPECT_EQ(GetAdhocGiftPartnerSlot(), 2);
    EXPECT_TRUE(IsAdhocGiftRequested());
    EXPECT_EQ(AdhocLocal().giftParameter, 1);
    EXPECT_EQ(GetAdhocGiftRole(), 0);
    // The same partner with the other role's code: refused with 8006.
    AdhocLocal().giftRequested = 0;
    UiFlagSet(64, 1);
    CNpcTalkMenu::Dispatch(39);
    EXPECT_FALSE(IsAdhocGiftRequested());
    EXPECT_EQ(g_noticeQueue->EntryAt(0).messageId, 8006);
    // A refusal releases nobody, so no message goes out.
    EXPECT_EQ(NetGetMemberChannel()->GetSentCount(), 0);

    // Member 1 was paired; code 39 for member 3 releases it.
    AdhocLocal().giftPartnerSlot = 1;
    UiValueSet(36, 3);
    UiFlagSet(64, 1);
    CNpcTalkMenu::Dispatch(39);
    EXPECT_EQ(GetAdhocGiftPartnerSlot(), 3);
    EXPECT_TRUE(IsAdhocGiftRequested());
    EXPECT_EQ(AdhocLocal().giftParameter, 1);
    EXPECT_EQ(GetAdhocGiftRole(), 1);
    // The remaining bytes must survive, and the record stays marked as valid.
    for (uint32_t i = 0; i < sizeof record; ++i)
        EXPECT_EQ(otherState.memberRecord[i], i == 27 || i == 30 ? 0 : record[i]) << i;
    EXPECT_TRUE(otherState.memberRecordValid);
    const CNetMemberChannel* channel = NetGetMemberChannel();
    ASSERT_EQ(channel->GetSentCount(), 1);
    const CNetMessageChannel::Sent sent = channel->GetSent(0);
    EXPECT_EQ(sent.toSlot, 1);
    EXPECT_EQ(sent.type, 20);
    EXPECT_EQ(sent.size, 4u);
    // The four bytes of -1, read as an unsigned number.
    EXPECT_EQ(LoadLe32(sent.data), 0xFFFFFFFFu);

    // A paired member without a synchronised state is only replaced.
    other.sync = nullptr;
    AdhocLocal().giftPartnerSlot = 1;
    UiFlagSet(64, 1);
    CNpcTalkMenu::Dispatch(39);
    EXPECT_EQ(GetAdhocGiftPartnerSlot(), 3);
    // Still the one message from before: without a state there is no record to clear and nothing
    // is sent, yet member 3 takes the place.
    EXPECT_EQ(channel->GetSentCount(), 1);
    NetClearChannelLogs();
}

TEST_F(NpcTalkMenuTest, CancelCloses)
{
    OpenWithCodes({10});
    Press(menupad::kCancel);
    // Cancel needs one more frame after the press before the menu counts as finished.
    m_menu->Update(kDt);
    EXPECT_EQ(UiFlagGet(64), 0);
    EXPECT_TRUE(m_menu->IsFinished());
}

}  // namespace

/*
 * Runs single event commands and conditions against a real game data boot and checks what they
 * leave behind. Each test looks up a handler by table group and id, feeds it a hand-packed
 * argument block, then reads the cat records, the request queue, the talk manager or the sound
 * counters. The fixture first supplies small parameter tables, because the handlers' results
 * depend on which rows exist. The talk manager, the queue and the notice flow are global and start
 * out absent, so a test creates the ones it needs and the others show how a command behaves
 * without them. Many tests also send a block that is too short and expect no change.
 */
#include "EventTestSupport.h"
#include "app/flow/SceneRequests.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "event/EventScriptTasks.h"
#include "chr/items/ItemNoticeFlow.h"
#include "field/FieldAreaState.h"
#include "field/FieldCharacterServices.h"
#include "field/RequestQueue.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWorld.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/progress/VillageProgress.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

#include <list>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// The result only points into the vector, so the bytes must outlive the handler call. An empty
// vector gives a null pointer with size 0, which is how a command without arguments is run.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

// Packs each value into four bytes. Negative values pass through an unsigned cast, so -1 is stored
// as 0xFFFFFFFF, and {10, 5012} makes a block of 8 bytes.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes;
    size_t at = 0;
    for (int32_t word : words) {
        PutU32(bytes, at, uint32_t(word));
        at += 4;
    }
    return bytes;
}

// Packs each value into two bytes and drops the upper half, so -1 and 0xFFFF give the same block.
// Whether a command reads it back as signed is what several tests below check.
std::vector<uint8_t> Halves(std::initializer_list<int32_t> halves)
{
    std::vector<uint8_t> bytes;
    size_t at = 0;
    for (int32_t half : halves) {
        PutU16(bytes, at, uint16_t(half));
        at += 2;
    }
    return bytes;
}

// Makes SetParameters public, so a test can fill an event's parameters directly instead of loading
// an event that has them.
class ParameterEvent final : public CEventInstance
{
public:
    using CEventInstance::CEventInstance;
    using CEventInstance::SetParameters;
};

// Every character the talks name stands in the field.
class EveryoneHere final : public CTalkWorld
{
public:
    bool FindCharacter(int32_t id, CFieldCharacterView* out) const override
    {
        // Only the id is written; the other fields of the view stay as the caller set them. The
        // answer is true even when no view is wanted.
        if (out != nullptr)
            out->id = id;
        return true;
    }
};

// Cats 10..16 (voice types 0 and 3 on 10 and 11, 11 and 13 special), the
// desk's 1010, cat 1300 and the player row 0; Emotion rows 5 and 7.
class VillageCatCommandsTest : public eventtest::EventTest
{
protected:
    // The tables are attached before BootGameData, so their rows are in place when it runs.
    // LiveRequestCount is reset here because it is shared by all tests, and they compare it with
    // exact numbers.
    void SetUp() override
    {
        EventTest::SetUp();
        CParamWriter cats;
        cats.AddRow(0, CParamRowBuilder(164).U8(19, 1).Bytes());
        for (uint32_t id = 10; id <= 16; ++id)
            cats.AddRow(id, CParamRowBuilder(164)
                                .U16(8, id == 10 ? 705 : 650)
                                .U8(24, id == 11 ? 3 : 0)
                                .U8(67, id == 11 || id == 13 ? 1 : 0)
                                .Bytes());
        for (uint32_t id : {1010u, 1300u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        m_params.Attach(2, cats);
        CParamWriter emotions;
        for (uint32_t id : {5u, 7u})
            emotions.AddRow(id, CParamRowBuilder(16).Bytes());
        m_params.Attach(4, emotions);
        m_data = &BootGameData();
        m_player = &Village();
        LiveRequestCount() = 0;
        SetTalkWorld(&m_world);
        SetCharacterFieldServices(&GetFieldCharacterServices());
    }

    // The queue and the talk manager go first, while the world and the services are still set. The
    // world pointer must then be cleared because m_world belongs to the fixture and would
    // otherwise dangle. This runs for tests that never created a queue too.
    void TearDown() override
    {
        CRequestQueue::Destroy();
        DestroyTalkManager();
        SetCharacterFieldServices(nullptr);
        SetTalkWorld(nullptr);
        EventTest::TearDown();
    }

    // The handler gets a null first argument, so only commands that work without one can be run
    // this way. A failed ASSERT leaves this helper alone and not the calling test, which goes on
    // to its own checks.
    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const CEventCommandTable* table = m_player->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        const EventActionHandler handler = table->Get(id);
        ASSERT_NE(handler, nullptr) << group << "." << id;
        handler(nullptr, View(args), event);
    }

    // Looks only in condition table 11. Just the low byte of the answer counts, so a result of
    // 0x100 would be false. An id without a test records a failure and returns false.
    bool Test(uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const EventConditionTest test = m_player->GetConditionRegistry()->GetTable(11)->GetTest(id);
        EXPECT_NE(test, nullptr) << id;
        return test != nullptr && (test(nullptr, View(args), event) & 0xFF) != 0;
    }

    // A new manager each time, so that every start opens at once.
    void TalkManagerWith(int32_t file, const std::vector<int32_t>& entries)
    {
        DestroyTalkManager();
        CreateTalkManager();
        ASSERT_NE(g_talkManager, nullptr);
        g_talkManager->CreateWindows();
        // A list never moves its elements, so the pointer given to AttachScript stays valid when
        // later calls add more images. The images last until the fixture itself is destroyed,
        // after TearDown has removed the manager.
        m_scripts.push_back(EndingTalkImage(file, entries));
        const std::vector<uint8_t>& image = m_scripts.back();
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), file, image.data(),
                                                static_cast<uint32_t>(image.size())));
    }

    CCatRoster& Roster() { return m_data->GetCurrentVillage()->GetRoster(); }
    // The id must be one the roster holds, since the result is dereferenced directly.
    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_player = nullptr;
    std::list<std::vector<uint8_t>> m_scripts;
    EveryoneHere m_world;
};

TEST_F(VillageCatCommandsTest, SendingToWorkKeepsTheSavedPlaceInRangeAndQueuesTheCountedTask)
{
    ASSERT_NE(CRequestQueue::Create(), nullptr);
    // The full block is two words and two more bytes, 10 in all. The last call of this test leaves
    // the two bytes out and must change nothing.
    const auto send = [&](int32_t cat, int32_t target) {
        std::vector<uint8_t> args = Words({cat, target});
        args.push_back(0);
        args.push_back(0);
        Act(11, 11, args);
    };
    // The map is the target divided by 1000, here 5012 / 1000 = 5, while the spot keeps the whole
    // number.
    send(10, 5012);
    EXPECT_EQ(Cat(10).GetMapId(), 5);
    EXPECT_EQ(Cat(10).GetSpot(), 5012);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 1u);
    EXPECT_EQ(LiveRequestCount(), 1);
    // This target does not follow the division, which would give 999: the map becomes -1 and the
    // spot is still stored. The task is queued as usual, so the count goes to 2.
    send(10, 999998);
    EXPECT_EQ(Cat(10).GetMapId(), -1);
    EXPECT_EQ(Cat(10).GetSpot(), 999998);
    // Targets that would make a map or spot the save check refuses.
    for (int32_t target : {1000000, -5})
        send(10, target);
    // Both refused targets leave the last good spot in place and queue nothing, so the count is
    // still the 2 from the accepted sends.
    EXPECT_EQ(Cat(10).GetSpot(), 999998);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 2u);
    // No character: each task ends on its first update and leaves the count.
    GetRequestQueue()->Update(0.1f);
    GetRequestQueue()->Update(0.1f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    EXPECT_EQ(LiveRequestCount(), 0);
    // A short block does nothing.
    Act(11, 11, Words({10, 7001}));
    EXPECT_EQ(Cat(10).GetSpot(), 999998);
}

TEST_F(VillageCatCommandsTest, RecordCommandsTakeTheirFieldsAsTheScriptsMeanThem)
{
    Cat(10).SetJobPoints(4, 3);
    // The last half is a signed amount to add: 0xFFFF is -1, so 3 points become 2.
    Act(11, 54, Halves({10, 4, 0xFFFF}));
    EXPECT_EQ(Cat(10).GetJobPoints(4), 2);
    // Jobs run from 0 to 14. All fifteen values are saved first, so that a write for job 15
    // landing on any of them would show.
    int32_t before[15];
    for (int32_t job = 0; job < 15; ++job)
        before[job] = Cat(10).GetJobPoints(job);
    Act(11, 54, Halves({10, 15, 5}));
    for (int32_t job = 0; job < 15; ++job)
        EXPECT_EQ(Cat(10).GetJobPoints(job), before[job]) << job;

    // 0x100 must not be cut down to its low byte, which would make it a 0. The override reads -1
    // instead, and only the plain 1 that follows is kept.
    Act(11, 31, Halves({10, 0x100}));
    EXPECT_EQ(Cat(10).GetPresenceOverride(), -1);
    Act(11, 31, Halves({10, 1}));
    EXPECT_EQ(Cat(10).GetPresenceOverride(), 1);

    // A mood without its Emotion row stays out of the record.
    Act(11, 9, Words({10, 5}));
    EXPECT_EQ(Cat(10).GetMood(), 5);
    Act(11, 9, Words({10, 6}));
    EXPECT_EQ(Cat(10).GetMood(), 5);

    // The zeros are real values here: after two commands with 0 and one with 1, all three flags
    // checked below are set.
    Act(11, 32, Halves({10, 0}));
    Act(11, 33, Halves({10, 0}));
    Act(11, 15, Halves({10, 1}));
    EXPECT_TRUE(Cat(10).IsNotCarryable());
    EXPECT_TRUE(Cat(10).GetTalkOff());
    EXPECT_TRUE(Cat(10).GetHoldFlag(0));
    EXPECT_FALSE(Cat(10).GetHoldFlag(1));
    Act(11, 30, Halves({10}));
    EXPECT_TRUE(Cat(10).GetTalkMark());
    // Any check of this flag sees 1, although the script passed 2: the value is reduced to set or
    // not set.
    Act(11, 91, Words({10, 2}));
    EXPECT_EQ(Cat(10).GetOutfitFlag(), 1);

    // Nothing for the empty ids, and a short block leaves the cat alone.
    for (uint32_t id : {22u, 23u, 100u})
        Act(11, id, Halves({10, 1}));
    // The braces make a single byte, one short of the 16-bit id, so the state must not change. The
    // same id as a full half then works.
    Act(11, 20, {10});
    EXPECT_NE(Cat(10).GetState(), kCatApplicant);
    Act(11, 20, Halves({10}));
    EXPECT_EQ(Cat(10).GetState(), kCatApplicant);
    Act(11, 21, Halves({10}));
    EXPECT_EQ(Cat(10).GetState(), kCatResident);

    ParameterEvent event(m_player, nullptr, nullptr, 1);
    // Parameter 0 is cat 12 and the other nine are 0. The group 81 commands take a one-byte
    // parameter index instead of a cat id: index 0 leads to cat 12, while index 11 lies past the
    // ten parameters and leaves its state alone.
    int32_t parameters[10] = {12};
    event.SetParameters(parameters, 10);
    Act(81, 21, {0}, &event);
    EXPECT_EQ(Cat(12).GetState(), kCatResident);
    Act(81, 20, {11}, &event);
    EXPECT_EQ(Cat(12).GetState(), kCatResident);
}

TEST_F(VillageCatCommandsTest, TheSubjectsCultureFlagsBlockItsCultureDisplayUntilCleared)
{
    ParameterEvent event(m_player, nullptr, nullptr, 1);
    // The commands carry no arguments, so the cat comes from the event's origin, whose last value
    // is 10. Cat 11 is checked to show that no other cat is touched.
    event.SetOrigin(1, 0, 10);
    Act(11, 87, {}, &event);
    EXPECT_TRUE(Cat(10).IsCultureBlocked());
    EXPECT_FALSE(Cat(11).IsCultureBlocked());
    Act(11, 88, {}, &event);
    EXPECT_FALSE(Cat(10).IsCultureBlocked());
}

TEST_F(VillageCatCommandsTest, CarryingStoresTheCarriedCatEvenWhenNothingLifts)
{
    // This test never creates a request queue, so the carried id has to be written to the record
    // without one.
    Act(11, 45, Halves({10, 11}));
    EXPECT_EQ(Cat(10).GetCarriedCharacter(), 11);
    // The carried cat needs a Character row.
    Act(11, 45, Halves({12, 999}));
    EXPECT_EQ(Cat(12).GetCarriedCharacter(), -1);
}

TEST_F(VillageCatCommandsTest, GreetEmotesAreFixedForTwoCatsAndElseByVoiceGroup)
{
    // Cats 1300 and 100 have pairs of their own, and 100 gets its pair although it has no row in
    // the table. Cats 10 and 11 stand for voice types 0 and 3. The flag passed to GreetEmotionId
    // picks the first or the second number of the pair.
    const struct
    {
        int32_t cat;
        int32_t first, second;
    } rows[] = {{1300, 2334, 2333}, {100, 2332, 2331}, {10, 2329, 2327}, {11, 2330, 2328}};
    for (const auto& row : rows) {
        EXPECT_EQ(GreetEmotionId(row.cat, false), row.first) << row.cat;
        EXPECT_EQ(GreetEmotionId(row.cat, true), row.second) << row.cat;
    }
}

TEST_F(VillageCatCommandsTest, TalkSoundsPlayWhereTheTableSaysEvenWithoutTalks)
{
    const int32_t plays = GetSePlayCount();
    // A negative talk id is silent, while a valid one plays sound 12 even though no talk manager
    // exists yet.
    Act(26, 2, Words({-1}));
    EXPECT_EQ(GetSePlayCount(), plays);
    Act(26, 4, Words({300}));
    EXPECT_EQ(GetSePlayCount(), plays + 1);
    EXPECT_EQ(GetLastSeId(), 12);

    TalkManagerWith(0, {300});
    std::vector<int32_t> sounds;
    // One manager takes the same talk three times: the first start plays 16 and the repeats play
    // 5. The order of the calls therefore matters, and a new manager in between would change the
    // expected list.
    for (int i = 0; i < 3; ++i) {
        Act(26, 19, Words({300}));
        sounds.push_back(GetLastSeId());
    }
    EXPECT_EQ(sounds, (std::vector<int32_t>{16, 5, 5}));
}

TEST_F(VillageCatCommandsTest, AnItemThatDidNotFitIsNoticedOnce)
{
    TalkManagerWith(900, {2200});
    m_player->SetItemFit(false);
    Act(26, 3);
    // A talk id is the file number times 100000 plus the entry: 900 * 100000 + 2200 = 90002200.
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 90002200);
    EXPECT_EQ(GetLastSeId(), 16);
    // The command sets the fit back to true after the notice. The second call therefore takes the
    // path for a fitting item, which does nothing here because no notice flow was created.
    EXPECT_TRUE(m_player->IsItemFit());
    const int32_t opened = g_talkManager->GetOpenCount();
    const int32_t plays = GetSePlayCount();
    Act(26, 3);
    EXPECT_EQ(g_talkManager->GetOpenCount(), opened);
    EXPECT_EQ(GetSePlayCount(), plays);
}

TEST_F(VillageCatCommandsTest, AFittingItemStartsTheNoticeFlowInItsSingleOrListForm)
{
    const struct
    {
        uint32_t group, id;
        int32_t state, talk;
    } rows[] = {{26, 3, CItemNoticeFlow::kSingle, 90001000},
                {26, 5, CItemNoticeFlow::kList, 90001050},
                {96, 3, CItemNoticeFlow::kSingle, 90001000}};
    for (const auto& row : rows) {
        // The manager and the flow are both built anew for each row, so a state or talk left by
        // the row before cannot satisfy the checks.
        TalkManagerWith(900, {1000, 1050});
        CItemNoticeFlow::Destroy();
        ASSERT_TRUE(CItemNoticeFlow::Create());
        Act(row.group, row.id);
        EXPECT_EQ(GetItemNoticeFlow()->GetState(), row.state) << row.group << "." << row.id;
        EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), row.talk) << row.group << "." << row.id;
    }
    CItemNoticeFlow::Destroy();
    // Without the flow a fitting item does nothing.
    const int32_t plays = GetSePlayCount();
    Act(26, 3);
    EXPECT_EQ(GetSePlayCount(), plays);
}

TEST_F(VillageCatCommandsTest, TheProfileValueTalkStoresTheNumberItsTagShows)
{
    ASSERT_NE(GameDataPlayer(), nullptr);
    // Starting from -1 makes any early store visible: neither the call without a manager nor the
    // one with a short block may change it.
    GameDataPlayer()->SetCurrentQuestId(-1);
    Act(26, 6, Words({300, 4321}));
    EXPECT_EQ(GameDataPlayer()->GetCurrentQuestId(), -1);  // no talk manager: nothing stored
    TalkManagerWith(0, {300});
    Act(26, 6, Words({300}));
    EXPECT_EQ(GameDataPlayer()->GetCurrentQuestId(), -1);  // short block
    Act(26, 6, Words({300, 4321}));
    EXPECT_EQ(GameDataPlayer()->GetCurrentQuestId(), 4321);
    // The script was attached as file 0, which adds nothing to the entry number, so the id is
    // plain 300.
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 300);
}

TEST_F(VillageCatCommandsTest, RankedFileTalksUseTheCatsTalkFileOnlyInItsRange)
{
    // Inside the range the file is put in front, as in 705 * 100000 + 12 = 70500012; outside it
    // the talk number stays 12. The rows fix the upper end at 899 and place the lower end above
    // 650 and no higher than 705.
    const struct
    {
        int32_t file, expected;
    } rows[] = {{705, 70500012}, {650, 12}, {0, 12}, {899, 89900012}, {900, 12}};
    for (const auto& row : rows)
        EXPECT_EQ(RankedFileTalkId(12, row.file), row.expected) << row.file;
}

TEST_F(VillageCatCommandsTest, CatTalksLeaveTheirPartnersMet)
{
    TalkManagerWith(0, {40});
    // Cat 13 must start unmet, or the check after the talk would prove nothing.
    ASSERT_TRUE(Cat(13).IsUnmet());
    Act(25, 2, Words({40, 13}));
    EXPECT_FALSE(Cat(13).IsUnmet());
    EXPECT_EQ(g_talkManager->GetPartnerId(), 13);
    // Either id negative: nothing.
    Act(25, 2, Words({40, -1}));
    EXPECT_EQ(g_talkManager->GetPartnerId(), 13);
}

TEST_F(VillageCatCommandsTest, NewcomersStandAsChoiceLinesInRosterOrder)
{
    // Of the three words, 11 is the talk opened when no cat is applying, and 7 becomes the action
    // id of every choice line. With applicants, talk 97999 opens instead. The new manager keeps
    // the choices of an earlier offer out of the count.
    const auto offer = [&]() {
        TalkManagerWith(0, {10, 11, 97999});
        CEventInstance event(m_player, nullptr, nullptr, 1);
        event.SetOrigin(1, 0, 1010);
        Act(1, 100, Words({10, 11, 7}), &event);
    };
    offer();
    EXPECT_EQ(g_talkManager->GetExtraChoiceCount(), 0u);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 11);

    // The states are set out of order on purpose: the lines must come out as 12, 14, 16, following
    // the roster and not the order of applying.
    for (int32_t id : {14, 12, 16})
        Cat(id).SetState(kCatApplicant);
    offer();
    ASSERT_EQ(g_talkManager->GetExtraChoiceCount(), 3u);
    const int32_t expected[] = {12, 14, 16};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Roster().GetApplicantId(int32_t(i)), expected[i]) << i;
        EXPECT_EQ(g_talkManager->GetExtraChoice(i).actionId, 7) << i;
    }
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 97999);

    // With these four, all seven cats from 10 to 16 are applicants, but the list stops at five
    // lines.
    for (int32_t id : {10, 11, 13, 15})
        Cat(id).SetState(kCatApplicant);
    offer();
    EXPECT_EQ(g_talkManager->GetExtraChoiceCount(), 5u);

    // Accepting makes the chosen one a resident and keeps its mood.
    Cat(12).SetMood(7);
    // Choices count from 0 in roster order: 10, 11, 12, so result 2 means cat 12. Its mood 7 must
    // then appear in the game data as the held mood.
    g_talkManager->SetChoiceResult(2);
    Act(1, 101);
    EXPECT_EQ(Cat(12).GetState(), kCatResident);
    EXPECT_EQ(m_data->GetEventHeldCatMood(), 7);
    // A choice outside the five does nothing.
    g_talkManager->SetChoiceResult(5);
    Act(1, 101);
    EXPECT_EQ(m_data->GetEventHeldCatMood(), 7);
}

TEST_F(VillageCatCommandsTest, BranchesCompareItemCountsUnsigned)
{
    // Holding exactly the threshold is not short. A threshold of -1 becomes 4294967295 when read
    // as unsigned, so 3 items fall short of it, where a signed comparison would say they do not.
    const struct
    {
        uint32_t held;
        int32_t threshold;
        bool shortOf;
    } rows[] = {{3, 3, false}, {3, 4, true}, {3, -1, true}, {0, 0, false}};
    for (const auto& row : rows)
        EXPECT_EQ(ItemCountBranch(row.held, row.threshold), row.shortOf) << row.threshold;
}

TEST_F(VillageCatCommandsTest, TalkOnceThenRepeatSetsItsFlagOnce)
{
    TalkManagerWith(0, {20, 30});
    Act(12, 4, Words({77, 20, 30}));
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 20);
    EXPECT_TRUE(m_data->GetCurrentVillage()->GetProgress().GetFlags().Test(77));
    // The flag lives in the village progress and not in the manager, so it survives the new
    // manager and the same command now opens talk 30.
    TalkManagerWith(0, {20, 30});
    Act(12, 4, Words({77, 20, 30}));
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 30);
    // A flag outside the record: the first talk, nothing set.
    TalkManagerWith(0, {20, 30});
    Act(12, 4, Words({5000, 20, 30}));
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 20);
}

TEST_F(VillageCatCommandsTest, TheVisitorsInRegionsCompareUnsigned)
{
    CVillageData& village = *m_data->GetCurrentVillage();
    // Code 0 passes on equal numbers. A total of -1 counts as 4294967295, which puts it above
    // 0xFFFF, read as 65535; as signed numbers the two would stand the other way round.
    const struct
    {
        int32_t total;
        int32_t code, value;
        bool passes;
    } cases[] = {{3, 0, 3, true}, {3, 2, 2, true}, {3, 3, 3, false}, {-1, 2, 0xFFFF, true}, {3, 6, 3, false}};
    for (const auto& c : cases) {
        village.SetCountRegionTotal(c.total);
        EXPECT_EQ(Test(50, Halves({c.code, c.value})), c.passes) << c.total << " " << c.code << " " << c.value;
    }
    // One half holds only the code, so the block is short and the condition fails.
    EXPECT_FALSE(Test(50, Halves({0})));
}

TEST_F(VillageCatCommandsTest, CatConditionsReadTheRosterAndTheirExceptions)
{
    Cat(10).SetExperience(65535);
    // Id 0, the player row, passes where -1 and the ordinary cat 10 fail.
    EXPECT_FALSE(Test(1, Halves({-1})));
    EXPECT_TRUE(Test(1, Halves({0})));
    EXPECT_FALSE(Test(1, Halves({10})));
    // The value has to be read as 65535 to equal the experience set above; a signed read would
    // give -1. The next line drops it, and the short block fails.
    EXPECT_TRUE(Test(3, Halves({10, 0, 0xFFFF})));
    EXPECT_FALSE(Test(3, Halves({10, 0})));
    EXPECT_FALSE(Test(98, Words({3, 0})));
    // No cat of workplace 9: only cat -1 is the ranked one.
    EXPECT_TRUE(Test(110, Words({9, 0, -1})));
    EXPECT_FALSE(Test(110, Words({9, 0, 10})));
    EXPECT_FALSE(Test(99, Words({9, 0})));
    for (uint32_t id : {102u, 103u})
        EXPECT_TRUE(Test(id)) << id;
    for (uint32_t id : {6u, 11u, 12u})
        EXPECT_FALSE(Test(id)) << id;

    Cat(12).SetWorkAssigned(true);
    Cat(13).SetWorkAssigned(true);
    // Two cats were just assigned to work, and the block asks for code 0 with value 2.
    EXPECT_TRUE(Test(5, Halves({0, 2})));
    Cat(10).SetMaster(true);
    EXPECT_TRUE(Test(30, Words({10})));
    // The id is a full word here, so the same cat packed as a half is too short and fails although
    // it is the master.
    EXPECT_FALSE(Test(30, Halves({10})));
    // The mark list counts the special cats only: 11 and 13 here.
    ASSERT_TRUE(m_data->GetSpecialCatMarks().MarkCat(13));
    EXPECT_TRUE(Test(100, Words({13})));
    EXPECT_FALSE(Test(100, Words({11})));
    EXPECT_FALSE(Test(100, Words({12})));
    EXPECT_FALSE(Test(100, Halves({13})));
}

TEST_F(VillageCatCommandsTest, ACatOnThisEventPassesWhateverItsState)
{
    evdtool::Source source;
    source.events.push_back(evdtool::Event{3, {evdtool::Step{}}});
    WriteVillage(12, source);
    ASSERT_TRUE(m_player->Load(0, 12));
    CEventInstance* event = m_player->FindEvent(0, 12, 3);
    ASSERT_NE(event, nullptr);
    // An event id is the village file number times 100000 plus the event number: 12 * 100000 + 3 =
    // 1200003.
    ASSERT_EQ(event->GetEventId(), 1200003);
    // Cat 14 must not be a resident, so that the pass below can come only from its event talk
    // naming this very event. The id one higher, 1200004, fails again.
    ASSERT_FALSE(Cat(14).IsResident());
    EXPECT_FALSE(Test(20, Words({14}), event));
    Cat(14).SetEventTalk(0, 1200003);
    EXPECT_TRUE(Test(20, Words({14}), event));
    Cat(14).SetEventTalk(0, 1200004);
    EXPECT_FALSE(Test(20, Words({14}), event));
}

TEST_F(VillageCatCommandsTest, TheQuestOfferNeverOffersTheSecondQuestBeforeProgress)
{
    ASSERT_NE(CRequestQueue::Create(), nullptr);
    TalkManagerWith(0, {4800, 4806, 4822, 4836, 4852});
    // Plays one whole dialogue. The first update starts it; then, for each choice, the open talk
    // is run to its end before the result is set, so that the next update finds it.
    const auto run = [&](std::initializer_list<int32_t> choices) {
        CEventInstance event(m_player, nullptr, nullptr, 1);
        Act(12, 1, {}, &event);
        EXPECT_TRUE(event.IsForced());
        EXPECT_EQ(LiveRequestCount(), 1);
        GetRequestQueue()->Update(0.0f);
        for (int32_t choice : choices) {
            RunTalksToEnd();
            g_talkManager->SetChoiceResult(choice);
            GetRequestQueue()->Update(0.0f);
        }
        // Lets the closing talks finish. The limit of four rounds keeps a task that never ends
        // from hanging the test, and the count check after the loop then fails instead.
        for (int i = 0; i < 4 && GetRequestQueue()->GetCount() > 0; ++i) {
            RunTalksToEnd();
            GetRequestQueue()->Update(0.0f);
        }
        EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
        EXPECT_EQ(LiveRequestCount(), 0);
    };
    g_sceneRequests.questFieldRequest = -1;
    run({0, 1});
    EXPECT_EQ(g_sceneRequests.questFieldRequest, -1);
    // A choice the dialogue does not list ends it.
    run({9});

    *m_data->GetCurrentVillage()->GetProgress().GetFlags().ValueAt(0) = 1;
    // The choices are the same as in the first run; only the progress value written just above
    // differs, and now the second quest's request appears.
    run({0, 1});
    EXPECT_EQ(g_sceneRequests.questFieldRequest, 9986);
    // The scene requests are global and outlast the fixture, so the value is put back to -1.
    g_sceneRequests.questFieldRequest = -1;
}

TEST_F(VillageCatCommandsTest, ARefusedTaskIsDestroyedAtOnce)
{
    // No queue: the task goes and the counter with it.
    CEmoteTalkTask::Args args;
    EXPECT_FALSE(QueueEmoteTalkTask(args, -1, -1, false));
    EXPECT_EQ(LiveRequestCount(), 0);
    ASSERT_NE(CRequestQueue::Create(), nullptr);
    // Six words are one too few for this command, so nothing is queued; the seventh makes the
    // block complete.
    Act(9, 1, Words({1, 0, 2, 0, 3, 4}));
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    Act(9, 1, Words({1, 0, 2, 0, 3, 4, 5}));
    EXPECT_EQ(GetRequestQueue()->GetCount(), 1u);
    // Without a player the task clears the screen and ends.
    GetRequestQueue()->Update(0.0f);
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    EXPECT_EQ(LiveRequestCount(), 0);
}

TEST_F(VillageCatCommandsTest, TheFixedPartyFollowsTheChoiceAndTheRotation)
{
    CCatRecord& cat = Cat(10);
    cat.SetWorkplace(3);
    cat.SetJobPoints(3, 420);
    cat.SetInteractFlagB(true);
    const PartyEntry entry = FixedPartyEntry(Roster(), 10);
    EXPECT_EQ(entry.catId, 10);
    // The points and a flag share one 16-bit value: the top bit is set along with the interact
    // flag, and the rest holds the points of the cat's own workplace, job 3. Here that is 32768 +
    // 420 = 33188.
    EXPECT_EQ(entry.pointBits, 0x8000 | 420);
    EXPECT_EQ(entry.level, cat.GetLevel());
    EXPECT_EQ(entry.workplace, 3);
    // Cat 170 has no row in the fixture's table; its workplace then reads 255.
    EXPECT_EQ(FixedPartyEntry(Roster(), 170).workplace, 255);

    // Fills a new stock on every call, so nothing carries over between choices, and reports the
    // cats in slots 0 and 11.
    const auto first = [&](int32_t choice, bool shared) {
        CPartyStock stock;
        FillFixedParty(Roster(), stock, choice, shared);
        return std::vector<int32_t>{stock.PartyEntryAt(0)->catId, stock.PartyEntryAt(11)->catId};
    };
    EXPECT_EQ(first(0, false), (std::vector<int32_t>{5370, 5470}));
    EXPECT_EQ(first(1, false), (std::vector<int32_t>{5370, 5470}));
    // Without sharing, choice 2 leaves both slots at -1. With sharing, choice 1 brings in another
    // pair, while 7 gives the same pair as choice 0 without sharing.
    EXPECT_EQ(first(2, false), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(first(1, true), (std::vector<int32_t>{170, 5290}));
    EXPECT_EQ(first(7, true), (std::vector<int32_t>{5370, 5470}));
}

TEST_F(VillageCatCommandsTest, BranchesStartTheEventTheHandedItemNames)
{
    CParamWriter items;
    items.AddRow(55, CParamRowBuilder(140).U8(121, 1).Bytes());
    items.AddRow(56, CParamRowBuilder(140).U8(121, 2).Bytes());
    m_params.Attach(7, items);
    evdtool::Source source;
    for (int32_t number : {1, 4, 8, 12, 16})
        source.events.push_back(evdtool::Event{number, {evdtool::Step{}}});
    WriteVillage(13, source);
    ASSERT_TRUE(m_player->Load(0, 13));
    CEventInstance* self = m_player->FindEvent(0, 13, 1);
    ASSERT_NE(self, nullptr);
    CUiSystem::Create();
    // The number 55 has two roles: it is the UI value the command reads and also the id of one
    // item handed over. Item 55 holds 1 at offset 121 and starts the first event named, 4. Item 56
    // holds 2 and starts the third, 12. A handed -1 starts the last, 16, and item 57, which has no
    // row, starts none.
    const auto started = [&](int32_t handed) {
        // The same four events serve every call, so their triggers are cleared first; otherwise an
        // event started earlier would be found again.
        for (int32_t number : {4, 8, 12, 16})
            m_player->FindEvent(0, 13, number)->SetTrigger(0, 0, 0);
        UiValueSet(55, handed);
        Act(59, 4, Words({55, 1300004, 1300008, 1300012, 1300016}), self);
        for (int32_t number : {4, 8, 12, 16}) {
            int32_t kind = 0, source = 0;
            m_player->FindEvent(0, 13, number)->GetTrigger(&kind, &source);
            if (kind == 1)
                return number;
        }
        return 0;
    };
    EXPECT_EQ(started(55), 4);
    EXPECT_EQ(started(-1), 16);
    EXPECT_EQ(started(56), 12);
    EXPECT_EQ(started(57), 0);
    CUiSystem::Destroy();
}

TEST_F(VillageCatCommandsTest, AMedalIsRewardedOnce)
{
    CParamWriter medals;
    medals.AddRow(3, CParamRowBuilder(16).S16(2, 101).U8(4, 0).S16(6, 2).Bytes());
    m_params.Attach(87, medals);
    CParamWriter items;
    items.AddRow(101, CParamRowBuilder(140).U8(123, 99).Bytes());
    m_params.Attach(7, items);
    CMedalRecord& record = m_data->GetMedalRecord();
    record.Clear();
    ASSERT_NE(record.EntryAt(0), nullptr);
    // Entries go by position and not by row id, so the only medal, row 3, is entry 0. State 1
    // makes it ready for the reward.
    record.EntryAt(0)->state = 1;
    Act(139, 2);
    // The second call must add nothing: the storage holds the row's 2 items and not 4, since the
    // entry is marked by then.
    Act(139, 2);
    EXPECT_EQ(ItemStorageCount(m_data->GetItemStorage(), CItemId(101), 2), 2u);
    EXPECT_EQ(record.EntryAt(0)->marked, 1);
}

TEST_F(VillageCatCommandsTest, TheDeskSendsASinglePlayerToTheQuestsFieldAndBreakfastsSwitch)
{
    CParamWriter quests;
    quests.AddRow(401, CParamRowBuilder(64).S32(8, 1200).Bytes());
    m_params.Attach(31, quests);
    g_sceneRequests.questFieldRequest = -1;
    // No quest is set yet, so the request stays at -1. Once the party stock names quest 401, the
    // field 1200 is taken from that quest's row.
    Act(12, 5);
    EXPECT_EQ(g_sceneRequests.questFieldRequest, -1);
    m_data->GetPartyRecord().GetStock().SetQuestId(401);
    Act(12, 5);
    EXPECT_EQ(g_sceneRequests.questFieldRequest, 1200);
    g_sceneRequests.questFieldRequest = -1;

    CParamWriter breakfasts;
    breakfasts.AddRow(6, CParamRowBuilder(32).Bytes());
    m_params.Attach(78, breakfasts);
    CBreakfastRecord& record = m_data->GetBreakfastRecord();
    record.ClearAll();
    std::vector<uint8_t> args = Words({6});
    // The last byte is the switch: 1 makes the breakfast available and 0 takes it back. The entry
    // can still be found after it is switched off.
    args.push_back(1);
    Act(9, 3, args);
    ASSERT_TRUE(record.FindById(6).has_value());
    EXPECT_TRUE(record.FindById(6)->IsAvailable());
    args.back() = 0;
    Act(9, 3, args);
    EXPECT_FALSE(record.FindById(6)->IsAvailable());
}

}  // namespace

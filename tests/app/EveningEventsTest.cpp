/*
 * Checks the village's evening and day-change logic at two levels. The first fixture calls the
 * functions directly: it attaches small parameter tables, boots the game data over them and looks
 * at flags, records and the global list of extra event groups. The second builds the game master
 * with its services and runs it frame by frame, steering it through global request fields and
 * watching its step number. Tables have to be attached before the game data is booted, and event
 * files written before the step that loads them. Scripted events raise flags and counters, which
 * show what ran and how often.
 */
#include "app/EveningEvents.h"
#include "app/GameSequence.h"
#include "app/InGameScene.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/VillageNewsPresenter.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamFileBank.h"
#include "village/VillageClock.h"
#include "world/SceneHolder.h"
#include "event/EventTestSupport.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/DinnerRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class EveningEventsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        // The list is a global and would carry groups from one test into the next, so it is
        // emptied on both sides.
        ExtraVillageEvents.Clear();
    }

    void TearDown() override
    {
        SetExtraVillageEventTest(nullptr);
        ExtraVillageEvents.Clear();
        EventTest::TearDown();
    }

    // Dinner.param: map number, cast file, event number, priority, re-serve.
    void AttachDinners()
    {
        CParamWriter dinners;
        dinners.AddRow(2, CParamRowBuilder(12).S32(0, 300).S16(4, 7).S16(6, 4700).S16(8, 1).Bytes());
        // Dinners 5 and 6 share priority 9, which sets up a tie, and 6 alone has the re-serve
        // byte. The row ids are not entry indexes, so calls that take an index need FindById
        // first.
        dinners.AddRow(5, CParamRowBuilder(12).S32(0, 310).S16(4, 8).S16(6, 4750).S16(8, 9).Bytes());
        dinners.AddRow(6, CParamRowBuilder(12).S32(0, 320).S16(4, 9).S16(6, 4760).S16(8, 9).U8(10, 1).Bytes());
        m_params.Attach(CDinnerRecord::kTableKey, dinners);
    }

    void AttachPartiesAndFeasts(bool bestWorkers)
    {
        CParamWriter parties;
        parties.AddRow(0, CParamRowBuilder(12).S16(4, 40).Bytes());
        parties.AddRow(1, CParamRowBuilder(12).S16(4, 41).U8(8, 1).Bytes());
        m_params.Attach(CEveningPartyList::kTableKey, parties);
        CParamWriter feasts;
        feasts.AddRow(0, CParamRowBuilder(12).S16(4, 50).U8(10, bestWorkers ? 1 : 0).Bytes());
        m_params.Attach(CFeastSpaRecord::kTableKey, feasts);
    }
};

TEST_F(EveningEventsTest, ExtraGroupsStaySortedWithoutRepeatsAndStopAtThirtyTwo)
{
    // The values arrive in falling order, with 330 down to 20 filling the 32 places. The last one,
    // 10, would sort to the front but is refused: a full list drops nothing to make room.
    for (int32_t i = 33; i >= 1; --i)
        InsertExtraVillageEvent(i * 10);
    EXPECT_FALSE(InsertExtraVillageEvent(20));
    ASSERT_EQ(ExtraVillageEvents.Count(), 32u);
    EXPECT_TRUE(std::is_sorted(ExtraVillageEvents.begin(), ExtraVillageEvents.end()));
    EXPECT_EQ(ExtraVillageEvents[0], 20);
    EXPECT_EQ(ExtraVillageEvents[31], 330);
    EXPECT_FALSE(IsExtraVillageEvent(10));
    EXPECT_TRUE(IsExtraVillageEvent(150));
}

TEST_F(EveningEventsTest, RebuildTakesTheGroupsOfTheCatsJobListEntries)
{
    CParamWriter cats;
    for (uint32_t id : {0u, 12u, 45u})
        cats.AddRow(id, CParamRowBuilder(164).Bytes());
    m_params.Attach(2, cats);
    CGameData& data = BootGameData();
    CCatRoster& roster = data.GetCurrentVillage()->GetRoster();
    // Cat 12's pending talk sits behind an empty cursor slot; cat 45 holds
    // two talks of one group, counted once.
    roster.FindById(12)->SetEventTalk(3, 300000001);
    // The group is the event number without its last five digits: 257000700 and 257000800 both
    // give 2570, and 300000001 gives 3000.
    roster.FindById(45)->SetEventTalk(0, 257000700);
    roster.FindById(45)->SetEventTalk(1, 257000800);
    // The rebuild has to start from an empty list: this group belongs to no cat and must be gone
    // afterwards.
    InsertExtraVillageEvent(99);
    RebuildExtraVillageEvents();
    ASSERT_EQ(ExtraVillageEvents.Count(), 2u);
    EXPECT_EQ(ExtraVillageEvents[0], 2570);
    EXPECT_EQ(ExtraVillageEvents[1], 3000);
}

TEST_F(EveningEventsTest, EveningIsPendingForAPartyOrANonFinalFeast)
{
    AttachPartiesAndFeasts(false);
    CGameData& data = BootGameData();
    EXPECT_FALSE(IsEveningEventPending());
    data.GetFeastSpaRecord().SetRequest(0, true);
    EXPECT_TRUE(IsEveningEventPending());
    // The feast is withdrawn first, so that the party alone accounts for the next result.
    data.GetFeastSpaRecord().SetRequest(0, false);
    data.GetEveningPartyList().SetScheduled(1, true);
    EXPECT_TRUE(IsEveningEventPending());
}

// Byte 10 of a feast's row makes it the final feast, held in a scene of
// its own rather than in the running one.
TEST_F(EveningEventsTest, TheFinalFeastIsNoEveningOfTheRunningScene)
{
    AttachPartiesAndFeasts(true);
    CGameData& data = BootGameData();
    data.GetFeastSpaRecord().SetRequest(0, true);
    EXPECT_FALSE(IsEveningEventPending());
}

TEST_F(EveningEventsTest, AFeastWithoutItsRowIsNotPending)
{
    CParamWriter feasts;
    feasts.AddRow(7, CParamRowBuilder(12).Bytes());
    feasts.AddRow(8, CParamRowBuilder(12).Bytes());
    m_params.Attach(CFeastSpaRecord::kTableKey, feasts);
    CGameData& data = BootGameData();
    data.GetFeastSpaRecord().SetRequest(1, true);
    // Two rows make two entries, so entry 1 can be requested and found. The row is then looked up
    // by the id 1, and the table has just the ids 7 and 8.
    EXPECT_EQ(data.GetFeastSpaRecord().FindRequest(), 1);
    EXPECT_FALSE(IsEveningEventPending());
}

TEST_F(EveningEventsTest, ANewDayRunsGroup4000OnceAndRemovesIt)
{
    // The step adds 1 to a story value in place, so value 10 counts the runs of group 4000 and
    // value 11 those of group 4100.
    WriteVillageText(4000, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:10,4:u16:2,6:u16:10,8:u32:0,12:s32:1\n");
    WriteVillageText(4100, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:11,4:u16:2,6:u16:11,8:u32:0,12:s32:1\n");
    WriteVillageText(2570, "event 700\nstep SetFlag args=0:u16:2,2:u16:12,4:u16:1\n");
    CGameData& data = BootGameData();
    CVillageEventPlayer& player = Village();
    InsertExtraVillageEvent(9);
    // With (true, false) groups 4000 and 4100 both run; (false, false) runs 4100 without 4000;
    // (true, true) leaves value 10 as it was. Group 2570 is expected to be loaded and kept in the
    // first and last cases.
    LoadVillageEvents(true, false);
    const CFlagBits& flags = data.GetCurrentVillage()->GetProgress().GetFlags();
    EXPECT_EQ(*flags.ValueAt(10), 1);
    EXPECT_EQ(*flags.ValueAt(11), 1);
    // Both groups have run by now and their sets are already taken out, while the day's own set
    // 2570 stays loaded.
    EXPECT_EQ(player.FindEventSet(0, 4000), nullptr);
    EXPECT_EQ(player.FindEventSet(0, 4100), nullptr);
    ASSERT_NE(player.FindEventSet(0, 2570), nullptr);
    // The load rebuilds the extra list from the cats' pending talks. There are none here, so the 9
    // put in before is lost.
    EXPECT_EQ(ExtraVillageEvents.Count(), 0u);

    player.ClearLists();
    LoadVillageEvents(false, false);
    EXPECT_EQ(*flags.ValueAt(10), 1);
    EXPECT_EQ(*flags.ValueAt(11), 2);
    player.ClearLists();
    LoadVillageEvents(true, true);
    EXPECT_EQ(*flags.ValueAt(10), 1);
    EXPECT_EQ(player.FindEventSet(0, 4100), nullptr);
    EXPECT_NE(player.FindEventSet(0, 2570), nullptr);
}

TEST_F(EveningEventsTest, TheDayStartReopensVillageQuestsAndRunsTheirEvents)
{
    // Event n of group 2050 adds 1 to story value 20 + n.
    std::string events;
    for (int32_t n = 1; n <= 4; ++n)
        events += "event " + std::to_string(n) +
                  "\nstep CalcVariableConst args=0:u16:2,2:u16:" + std::to_string(20 + n) +
                  ",4:u16:2,6:u16:" + std::to_string(20 + n) + ",8:u32:0,12:s32:1\n";
    WriteVillageText(2050, events);
    CParamWriter cats;
    cats.AddRow(2130, CParamRowBuilder(164).U8(19, 1).Bytes());  // a resident from the start
    m_params.Attach(2, cats);
    CParamWriter questRows;
    questRows.AddRow(1, CParamRowBuilder(48).Bytes());
    m_params.Attach(31, questRows);
    // Village quests 10..13: event 2050.n, the cat named (-1 none).
    CParamWriter villageQuests;
    const int16_t namedCat[4] = {2130, -1, 2130, -1};
    // Event number 205000000 + n means event n of group 2050, so quest 10 runs event 1 and adds to
    // value 21, and so on up to quest 13 and value 24.
    for (int32_t n = 1; n <= 4; ++n)
        villageQuests.AddRow(uint32_t(9 + n),
                             CParamRowBuilder(40).S32(20, 205000000 + n).S16(36, namedCat[n - 1]).Bytes());
    m_params.Attach(55, villageQuests);
    CGameData& data = BootGameData();
    ASSERT_TRUE(data.GetCurrentVillage()->GetRoster().FindById(2130)->IsResident());
    CVillageEventPlayer& player = Village();
    CQuestProgress& quests = data.GetCurrentVillage()->GetProgress().GetQuestProgress();
    quests.FindVillageQuest(10)->SetKeptOpen(true);  // kept open: its cat does not matter
    quests.FindVillageQuest(11)->SetDone(true);      // done today
    quests.FindVillageQuest(12)->SetDone(true);      // done today, its cat lives here
    quests.FindVillageQuest(13)->SetOpen(true);      // open yesterday only

    // A quest opens at the day start when it is kept open or marked done; having merely been open
    // is not enough. Its event runs as well, unless a done quest names a cat that already lives
    // here: quest 12 opens, but value 23 stays 0.
    LoadVillageEvents(true, false);
    EXPECT_TRUE(quests.FindVillageQuest(10)->IsOpen());
    EXPECT_TRUE(quests.FindVillageQuest(11)->IsOpen());
    EXPECT_TRUE(quests.FindVillageQuest(12)->IsOpen());
    EXPECT_FALSE(quests.FindVillageQuest(13)->IsOpen());
    const CFlagBits& flags = data.GetCurrentVillage()->GetProgress().GetFlags();
    EXPECT_EQ(*flags.ValueAt(21), 1);
    EXPECT_EQ(*flags.ValueAt(22), 1);
    EXPECT_EQ(*flags.ValueAt(23), 0);
    EXPECT_EQ(*flags.ValueAt(24), 0);

    // The next day the quest done yesterday closes.
    data.GetCurrentVillage()->GetProgress().AdvanceDay();
    player.ClearLists();
    LoadVillageEvents(true, false);
    EXPECT_TRUE(quests.FindVillageQuest(10)->IsOpen());
    EXPECT_FALSE(quests.FindVillageQuest(11)->IsOpen());
    EXPECT_EQ(*flags.ValueAt(21), 2);
    EXPECT_EQ(*flags.ValueAt(22), 1);
}

TEST_F(EveningEventsTest, ExtraFilesLoadAndAreSkippedWhenAsked)
{
    // A first argument of 1 puts the flag among the event player's own flags; the other tests use
    // 2, the flags of the village progress.
    WriteVillageText(4321, "event 1\nstep SetFlag args=0:u16:1,2:u16:0,4:u16:1\n");
    BootGameData();
    CVillageEventPlayer& player = Village();
    InstallExtraVillageEventTest();
    InsertExtraVillageEvent(4321);
    LoadExtraVillageEvents();
    ASSERT_NE(player.FindEventSet(0, 4321), nullptr);
    // The skip holds for one update. The first update passes over the listed group and the next
    // one runs it, without the test switching the skip off.
    player.SetSkipListedFiles(true);
    player.Update(0.0f);
    EXPECT_FALSE(player.GetPlayerFlags().Test(0));
    player.Update(0.0f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(0));
}

TEST_F(EveningEventsTest, ForcedDinnerCompletesTheStory)
{
    CParamWriter dinners;  // the story's dinner 5 is the last row
    dinners.AddRow(2, CParamRowBuilder(12).S16(8, 1).Bytes());
    dinners.AddRow(5, CParamRowBuilder(12).S16(8, 9).Bytes());
    m_params.Attach(CDinnerRecord::kTableKey, dinners);
    CParamWriter questRows;
    questRows.AddRow(1, CParamRowBuilder(48).Bytes());
    m_params.Attach(31, questRows);
    CParamWriter villageQuests;  // byte 6: a story quest
    // 2049 is the quest expected to change. 2050 lacks the story byte, and 2500 has it but must
    // stay untouched too, so the byte alone does not decide.
    villageQuests.AddRow(2049, CParamRowBuilder(8).U8(6, 1).Bytes());
    villageQuests.AddRow(2050, CParamRowBuilder(8).U8(6, 0).Bytes());
    villageQuests.AddRow(2500, CParamRowBuilder(8).U8(6, 1).Bytes());
    m_params.Attach(55, villageQuests);
    CParamWriter cats;
    cats.AddRow(2130, CParamRowBuilder(164).Bytes());
    m_params.Attach(2, cats);
    CGameData& data = BootGameData();
    CCatRecord* cat2130 = data.GetCurrentVillage()->GetRoster().FindById(2130);
    ASSERT_NE(cat2130, nullptr);
    CVillageProgress& progress = data.GetCurrentVillage()->GetProgress();
    CQuestProgress& quests = progress.GetQuestProgress();
    // The start state is set against what the story's end must leave behind, so that a result
    // which is right afterwards was really written.
    quests.FindVillageQuest(2049)->SetOpen(true);
    quests.FindVillageQuest(2049)->SetKeptOpen(true);
    cat2130->SetPresence(false);
    *progress.GetFlags().ValueAt(897) = 4;
    progress.GetFlags().Set(830, true);
    progress.GetFlags().Set(843, true);

    ApplyForcedDinner();
    CDinnerRecord& record = data.GetDinnerRecord();
    EXPECT_EQ(record.GetState(record.FindById(5)), 1);
    EXPECT_EQ(record.GetMarked(record.FindById(2)), 1);  // every dinner but the last
    EXPECT_EQ(record.FindTopPending(), record.FindById(5));
    EXPECT_TRUE(progress.IsStoryCleared());
    EXPECT_TRUE(quests.FindVillageQuest(2049)->IsDone());
    EXPECT_FALSE(quests.FindVillageQuest(2049)->IsOpen());
    EXPECT_FALSE(quests.FindVillageQuest(2049)->IsKeptOpen());
    EXPECT_FALSE(quests.FindVillageQuest(2050)->IsDone());
    EXPECT_FALSE(quests.FindVillageQuest(2500)->IsDone());
    // 201 and 233 are filled while 234, right after them, stays 0, so a fill that runs one too far
    // shows up here.
    EXPECT_EQ(*progress.GetFlags().ValueAt(201), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(233), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(234), 0);
    EXPECT_EQ(*progress.GetFlags().ValueAt(260), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(897), 0);
    EXPECT_FALSE(progress.GetFlags().Test(830));
    // Flag 843 was set along with 830 and must survive: the clearing is selective.
    EXPECT_TRUE(progress.GetFlags().Test(843));
    EXPECT_EQ(cat2130->GetPresenceOverride(), 1);

    // The story ends once: a second completion leaves the quests alone.
    quests.FindVillageQuest(2049)->SetDone(false);
    // The done mark was just taken away by hand. A completion that ran in full again would put it
    // back.
    ApplyStoryCompletion();
    EXPECT_FALSE(quests.FindVillageQuest(2049)->IsDone());
}

TEST_F(EveningEventsTest, DinnerRows)
{
    AttachDinners();
    CGameData& data = BootGameData();
    CDinnerRecord& dinners = data.GetDinnerRecord();
    EXPECT_EQ(dinners.FindTopPending(), -1);
    dinners.SetState(dinners.FindById(5), 1);
    EXPECT_EQ(dinners.FindTopPending(), dinners.FindById(5));
    DinnerRowFields row;
    ASSERT_TRUE(ReadDinnerRow(dinners.FindTopPending(), &row));
    EXPECT_EQ(row.mapNumber, 310);
    EXPECT_EQ(row.castFile, 8);
    EXPECT_EQ(row.eventNumber, 4750);
    char path[128];
    FormatDinnerCastPath(row.castFile, path, sizeof(path));
    EXPECT_STREQ(path, "game:/Param/Cast/dinner008.param");

    // Equal priorities keep the first; a served dinner stays only when its
    // row says it may be served again.
    dinners.SetState(dinners.FindById(6), 1);
    EXPECT_EQ(dinners.FindTopPending(), dinners.FindById(5));
    dinners.SetMarked(dinners.FindById(5), 1);
    // With both served, dinner 5 drops out and dinner 6 remains through its byte 10, although 5
    // had won the tie at priority 9 before.
    dinners.SetMarked(dinners.FindById(6), 1);
    EXPECT_EQ(dinners.FindTopPending(), dinners.FindById(6));
    EXPECT_FALSE(ReadDinnerRow(-1, &row));
}

TEST_F(EveningEventsTest, PartyListSelectionPutsCat1000First)
{
    AttachPartiesAndFeasts(false);
    CGameData& data = BootGameData();
    CEveningPartyList& parties = data.GetEveningPartyList();
    EXPECT_EQ(parties.GetCount(), 2);
    EXPECT_EQ(parties.FindById(1), 1);
    for (int32_t i = 0; i < 8; ++i)
        parties.SetCastId(i, 100 + i);
    // Cat 1000 is in none of the eight places, so it replaces the 100 in place 0, and place 1
    // keeps its 101.
    parties.SetSelection(1);
    EXPECT_EQ(parties.GetCastId(0), 1000);
    EXPECT_EQ(parties.GetCastId(1), 101);
    // Now cat 1000 already sits in place 5. Selecting swaps it with the 77 in place 0 instead of
    // listing it twice.
    parties.SetCastId(5, 1000);
    parties.SetCastId(0, 77);
    parties.SetSelection(1);
    EXPECT_EQ(parties.GetCastId(0), 1000);
    EXPECT_EQ(parties.GetCastId(5), 77);
    EXPECT_EQ(parties.GetCastId(8), -1);

    // The save form: entry 1's scheduled byte at 14, cast at 32, switch at 48.
    parties.SetScheduled(1, true);
    uint8_t form[64];
    parties.WriteSave(CEveningPartyList::SaveDest(form, 64));
    EXPECT_EQ(form[8], 1);
    EXPECT_EQ(form[14], 1);
    // The cast id is stored low byte first: 1000 is 0x3E8, so byte 32 holds 0xE8 and byte 33 holds
    // 3.
    EXPECT_EQ(form[32] | (form[33] << 8), 1000);
    EXPECT_EQ(form[48], 1);
}

// The game master over the event fixture's file system: the evening steps'
// files (events, cast tables) come from "game:" as in the game.
class EveningStepsTest : public EveningEventsTest
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override
    {
        EveningEventsTest::SetUp();
        g_gameFlowRequests = GameFlowRequests{};
        g_sceneRequests = SceneRequests{};
    }

    void TearDown() override
    {
        // The game leaves the task list before it is deleted, or the manager would keep a dangling
        // pointer. Both pointers are tested because StartGame may have stopped halfway or never
        // run.
        if (m_game != nullptr) {
            if (g_taskManager != nullptr)
                g_taskManager->RemoveNow(m_game);
            DeleteInHeap(m_game);
        }
        // A test may stop inside the village, before its cast gives the talk
        // manager back.
        DestroyTalkManager();
        CVillageNewsPresenter::Destroy();
        DestroySceneHolder();
        CFieldInteraction::SetDayEndRequest(nullptr);
        DestroyVillageClock();
        // The session is a member of this fixture, so the global must let go of it before the
        // fixture ends.
        g_netSession = nullptr;
        CParamFileBank::Destroy();
        CUiSystem::Destroy();
        DestroyFadeSet();
        CTaskManager::Destroy();
        EveningEventsTest::TearDown();
    }

    // Dinner 5 (map 310, cast file 8, event 4750) and party 3, the game data,
    // the game master's services and the game master, run to its day unless
    // asked not to.
    void StartGame(bool runToDay = true)
    {
        // The tables are attached before BootGameData so that they are there when the records are
        // set up; a test that needs more tables attaches them before calling this.
        CParamWriter dinners;
        dinners.AddRow(5, CParamRowBuilder(16).S32(0, 310).S16(4, 8).S16(6, 4750).S16(8, 1).Bytes());
        m_params.Attach(CDinnerRecord::kTableKey, dinners);
        CParamWriter parties;
        parties.AddRow(3, CParamRowBuilder(16).S16(4, 40).Bytes());
        m_params.Attach(CEveningPartyList::kTableKey, parties);
        BootGameData();
        CTaskManager::Create();
        ASSERT_NE(CreateFadeSet(), nullptr);
        CUiSystem::Create();
        ASSERT_TRUE(CParamFileBank::Create());
        CreateVillageClock();
        ASSERT_TRUE(CreateSceneHolder());
        g_netSession = &m_session;
        m_game = NewInHeap<CGameSequence>(kHeapGameResource);
        ASSERT_NE(m_game, nullptr);
        g_taskManager->Add(m_game);
        if (runToDay) {
            ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
        }
    }

    void Frame()
    {
        g_taskManager->Update(kFrame);
        // The fades are advanced by hand, after the tasks, so that a step which waits for one can
        // finish.
        GetFadeSet()->Update(kFrame);
    }

    bool RunUntil(int32_t step, int32_t limit)
    {
        // Returns with no frame run when the game is already in the step, so a test that wants to
        // see a step again must first leave it. The step is looked at between frames, and one that
        // comes and goes within a frame is not seen. The limit counts frames: 400 at 1/30 second
        // are a little over 13 seconds.
        for (int32_t i = 0; i < limit && m_game->Step() != step; ++i)
            Frame();
        return m_game->Step() == step;
    }

    CNetSession m_session;
    CGameSequence* m_game = nullptr;
};

// The day start: event 4000 gives cat 2130 a talk of group 4321, which the
// day's events then load; the forced update runs the day's sets once but
// that one. The day end runs the player once in phase 11, leaves it in 12
// and removes the day's sets; the common events stay.
TEST_F(EveningStepsTest, TheDayStartsAndEndsWithAForcedUpdateOfTheVillageEvents)
{
    CParamWriter cats;
    cats.AddRow(2130, CParamRowBuilder(164).Bytes());
    m_params.Attach(2, cats);
    // 432100001 is event 1 of group 4321, given to cat 2130. No other line lists group 4321, so
    // finding its set later proves that group 4000 ran before the day's events were chosen.
    WriteVillageText(4000, "event 1\nstep SetCatTalkEvent args=0:s32:432100001,4:s32:2130,8:u8:0\n");
    // Values 30 and 31 count the runs of groups 4321 and 3000, and flag 43 marks group 2570. Flag
    // 42 waits for phase 11, which makes it a witness of that phase.
    WriteVillageText(4321, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:30,4:u16:2,6:u16:30,8:u32:0,12:s32:1\n");
    WriteVillageText(3000, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:31,4:u16:2,6:u16:31,8:u32:0,12:s32:1\n"
                           "event 2\nstep SetFlag wait args=0:u16:2,2:u16:42,4:u16:1\ncond IsVillagePhaseEleven\n");
    WriteVillageText(2570, "event 1\nstep SetFlag args=0:u16:2,2:u16:43,4:u16:1\n");
    InstallExtraVillageEventTest();  // as the game's start-up does
    // The run is stopped at the step right after the day start, because the day itself would
    // update the player further and hide what the forced update alone did.
    StartGame(false);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepStartDay + 1, 10));
    const CFlagBits& flags = GetGameData()->GetCurrentVillage()->GetProgress().GetFlags();
    ASSERT_NE(g_villageEventPlayer, nullptr);
    EXPECT_TRUE(IsExtraVillageEvent(4321));
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 4321), nullptr);
    EXPECT_EQ(*flags.ValueAt(31), 1) << "the common events ran in the forced update";
    EXPECT_TRUE(flags.Test(43)) << "the day's resident sets ran in it";
    EXPECT_EQ(*flags.ValueAt(30), 0) << "the pending talk's set was left out";
    EXPECT_FALSE(flags.Test(42));

    GetGameData()->GetEveningPartyList().SetSecondSwitch(1);
    // Zero is a request to end the day, not the absence of one.
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 400));
    EXPECT_EQ(GetGameData()->GetEveningPartyList().GetSecondSwitch(), 0) << "the party's selection byte cleared";
    EXPECT_TRUE(flags.Test(42)) << "phase 11 passed during the day-end pass";
    ASSERT_NE(g_villageEventPlayer, nullptr);
    // The player stands in phase 12 by now, so flag 42 was set during the earlier pass through
    // phase 11.
    EXPECT_EQ(g_villageEventPlayer->GetPhase(), 12);
    EXPECT_EQ(g_villageEventPlayer->FindEventSet(0, 4321), nullptr);
    EXPECT_EQ(g_villageEventPlayer->FindEventSet(0, 2570), nullptr);
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
}

TEST_F(EveningStepsTest, TheDinnerLoadsItsEventAndCastFromTheDisc)
{
    WriteVillageText(4750, "event 1\nstep SetFlag args=0:u16:2,2:u16:40,4:u16:1\n");
    CParamWriter cast;
    cast.AddRow(2130, CParamRowBuilder(8).S32(0, 77).Bytes());
    WriteHostFile("Param/Cast/dinner008.param", cast.Build());
    StartGame();
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    // The dinner is made pending before the day end is asked for, so that the evening finds it
    // when it picks its event.
    dinners.SetState(dinners.FindById(5), 1);
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepDinner + 1, 400));

    ASSERT_NE(g_villageEventPlayer, nullptr);
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 4750), nullptr);
    // Table 7 of the bank holds the dinner's cast while the dinner lasts; the check after the day
    // end expects it to be gone.
    CParamFile* castTable = GetParamFileBank()->GetTable(7);
    ASSERT_NE(castTable, nullptr);
    ASSERT_TRUE(castTable->HasImage());
    EXPECT_EQ(castTable->FindRowView(2130).S32(0), 77);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 310);
    EXPECT_TRUE(GetGameData()->GetCurrentVillage()->GetFestiveLayout());

    // The day end unloads the cast and takes the evening byte down.
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepStartDay, 400));
    EXPECT_EQ(GetParamFileBank()->GetTable(7), nullptr);
    EXPECT_FALSE(GetGameData()->GetCurrentVillage()->GetFestiveLayout());
}

// A day that ends while the village has no event player (the in-game scene
// takes it down for a quest field or a race) starts the next day with a new
// one, holding the common events and the day's.
TEST_F(EveningStepsTest, TheNextDayBringsBackAnEventPlayerTheDayEndedWithout)
{
    WriteVillageText(3000, "event 1\nstep SetFlag wait args=0:u16:2,2:u16:44,4:u16:1\ncond HasTrigger\n");
    WriteVillageText(2570, "event 1\nstep SetFlag wait args=0:u16:2,2:u16:45,4:u16:1\ncond HasTrigger\n");
    StartGame();
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    dinners.SetState(dinners.FindById(5), 1);  // the story dinner: no prompt after it
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepDinner + 1, 400));
    // The player is emptied and destroyed by hand while the dinner runs, so the second day end
    // finds none and the next day has to create it.
    g_villageEventPlayer->ClearLists();
    DestroyVillageEventPlayer();
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 400));
    ASSERT_NE(g_villageEventPlayer, nullptr);
    // Group 3000 normally stays loaded across the day end, so a new player must be given it again
    // along with the day's 2570.
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 2570), nullptr);
}

TEST_F(EveningStepsTest, AMissingCastFileLeavesAnEmptyTable)
{
    // Neither the event file of group 4750 nor the cast file is written, yet the game must still
    // reach the step after the dinner's loading.
    StartGame();
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    dinners.SetState(dinners.FindById(5), 1);
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepDinner + 1, 400));
    EXPECT_EQ(g_villageEventPlayer->FindEventSet(0, 4750), nullptr);
    // The table is there without an image, so code that reads the cast has to ask HasImage and not
    // just test the pointer.
    ASSERT_NE(GetParamFileBank()->GetTable(7), nullptr);
    EXPECT_FALSE(GetParamFileBank()->GetTable(7)->HasImage());
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 310);
}

TEST_F(EveningStepsTest, TheCelebrationReturnsToTheMapOfTheVillagesType)
{
    m_params.AttachWorkplaces();  // the village copy passes the village check
    CParamWriter celebrations;
    celebrations.AddRow(1, CParamRowBuilder(16).S16(4, 3).S16(6, 4800).Bytes());
    m_params.Attach(CCelebrationRecord::kTableKey, celebrations);
    StartGame();
    CVillageData& village = *GetGameData()->GetCurrentVillage();
    // Stage 2 shown (its decoration preset is not wanted here).
    std::vector<uint8_t> profile(CVillageProfile::kSaveSize);
    // The stage is changed through the save form: the profile is written out, bytes 18 and 19 are
    // set to 2, and the result is read back.
    village.GetProfile().WriteSave(CVillageProfile::SaveDest(profile.data(), profile.size()));
    profile[18] = profile[19] = 2;
    village.GetProfile().ReadSave(CVillageProfile::SaveSource(profile.data(), profile.size()));
    ASSERT_EQ(village.GetVillageType(), 2);
    CCelebrationRecord& record = GetGameData()->GetCelebrationRecord();
    record.SetState(0, 1);

    g_gameFlowRequests.flowRequest = GameFlowRequests::kCelebration;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepCelebration + 1, 10));
    EXPECT_EQ(GetGameData()->GetCurrentVillageIndex(), 1);
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepCelebration + 3, 10));
    // The map area the scene opens next, and its entry point.
    static int32_t s_map = -1, s_entry = -1;
    // A lambda without captures can be stored as a plain function, which is why the results go
    // into statics. Returning null provides no scene, and -1 in s_map means that the hook has not
    // been called yet.
    InGameSceneHooks hooks = GetInGameSceneHooks();
    hooks.makeMapAreaScene = [](int32_t map, int32_t entry, int32_t) -> CSequence* {
        s_map = map;
        s_entry = entry;
        return nullptr;
    };
    SetInGameSceneHooks(hooks);
    // The request goes back to -1 before this frame, so that the day which resumes is not ended by
    // the old one.
    g_gameFlowRequests.dayEndRequest = -1;
    Frame();
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepRunDay);
    EXPECT_EQ(GetGameData()->GetCurrentVillageIndex(), 0);
    EXPECT_EQ(record.GetMarked(0), 1);
    for (int32_t i = 0; i < 5 && s_map < 0; ++i)
        Frame();
    SetInGameSceneHooks(InGameSceneHooks{});
    EXPECT_EQ(s_map, 130);
    EXPECT_EQ(s_entry, 0);
}

// A celebration whose script settled the record itself: the end step still
// closes the village copy, which leaves nothing in the own village.
TEST_F(EveningStepsTest, TheCelebrationsVillageCopyClosesWithNothingPending)
{
    m_params.AttachWorkplaces();  // the village copy passes the village check
    CParamWriter celebrations;
    celebrations.AddRow(1, CParamRowBuilder(16).S16(4, 3).S16(6, 4800).Bytes());
    m_params.Attach(CCelebrationRecord::kTableKey, celebrations);
    StartGame();
    CCelebrationRecord& record = GetGameData()->GetCelebrationRecord();
    record.SetState(0, 1);
    g_gameFlowRequests.flowRequest = GameFlowRequests::kCelebration;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepCelebration + 1, 10));
    ASSERT_EQ(GetGameData()->GetCurrentVillageIndex(), 1);
    // Flag 700 is raised in the copy, village 1. It must not show up in village 0 once the copy is
    // closed.
    GetGameData()->GetCurrentVillage()->GetProgress().GetFlags().Set(700, true);
    // The record is settled by hand, so the end step finds no pending celebration and must not
    // make the closing of the copy depend on one.
    record.SetState(0, 0);
    record.SetMarked(0, 1);
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 20));
    EXPECT_EQ(GetGameData()->GetCurrentVillageIndex(), 0);
    EXPECT_EQ(GetGameData()->GetVillage(1), nullptr);
    EXPECT_FALSE(GetGameData()->GetVillage(0)->GetProgress().GetFlags().Test(700));
}

TEST_F(EveningStepsTest, AHeldPartyThreeForcesTheStoryDinnerFirst)
{
    StartGame(false);
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetTimesHeld(parties.FindById(3), 1);
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    std::vector<int32_t> steps{m_game->Step()};
    // A step is noted when it differs from the last one, so steps that take several frames appear
    // once. The loop ends on kStepDinner + 1, the 6 at the end of the expected list, which makes
    // kStepDinner 5.
    for (int32_t i = 0; i < 10 && m_game->Step() != CGameSequence::kStepDinner + 1; ++i) {
        Frame();
        if (m_game->Step() != steps.back())
            steps.push_back(m_game->Step());
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 4, 5, 6}));
    EXPECT_TRUE(GetGameData()->GetCurrentVillage()->GetProgress().IsStoryCleared());
    EXPECT_EQ(dinners.GetState(dinners.FindById(5)), 1);
    // The force request has been used up, so it cannot bring on a second forced dinner.
    EXPECT_EQ(g_gameFlowRequests.dinnerForced, 0);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 310);

    // The dinner ends the day: the day goes on and dinner 5 is stamped.
    g_gameFlowRequests.dayEndRequest = 0;
    ASSERT_TRUE(RunUntil(CGameSequence::kStepStartDay, 400));
    const CVillageProgress& progress = GetGameData()->GetCurrentVillage()->GetProgress();
    EXPECT_EQ(progress.GetDayCounter(), 2);
    EXPECT_EQ(progress.GetStamp(55), 2);
    EXPECT_EQ(dinners.GetMarked(dinners.FindById(5)), 1);
}

}  // namespace

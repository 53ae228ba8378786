#include "app/EveningEvents.h"
#include "event/EventTestSupport.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/DinnerRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class EveningEventsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        ExtraVillageEvents.Clear();
    }

    void TearDown() override
    {
        SetCatListEntrySource(nullptr);
        SetExtraVillageEventTest(nullptr);
        ExtraVillageEvents.Clear();
        EventTest::TearDown();
    }

    // Dinner.param: map number, cast file, event number, priority, re-serve.
    void AttachDinners()
    {
        CParamWriter dinners;
        dinners.AddRow(2, CParamRowBuilder(12).S32(0, 300).S16(4, 7).S16(6, 4700).S16(8, 1).Bytes());
        dinners.AddRow(5, CParamRowBuilder(12).S32(0, 310).S16(4, 8).S16(6, 4750).S16(8, 9).Bytes());
        dinners.AddRow(6, CParamRowBuilder(12).S32(0, 320).S16(4, 9).S16(6, 4760).S16(8, 9).U8(10, 1).Bytes());
        m_params.Attach(CDinnerRecord::kTableKey, dinners);
    }

    void AttachPartiesAndFeasts(bool finalFeast)
    {
        CParamWriter parties;
        parties.AddRow(0, CParamRowBuilder(12).S16(4, 40).Bytes());
        parties.AddRow(1, CParamRowBuilder(12).S16(4, 41).U8(8, 1).Bytes());
        m_params.Attach(CEveningPartyList::kTableKey, parties);
        CParamWriter feasts;
        feasts.AddRow(0, CParamRowBuilder(12).S16(4, 50).S8(10, finalFeast ? 1 : 0).Bytes());
        m_params.Attach(CFeastSpaRecord::kTableKey, feasts);
    }
};

TEST_F(EveningEventsTest, ExtraGroupsStaySortedWithoutRepeatsAndStopAtThirtyTwo)
{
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
    BootGameData();
    SetCatListEntrySource([](const CCatRecord& cat) {
        return cat.GetId() == 12 ? 300000001 : cat.GetId() == 45 ? 257000700 : -1;
    });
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
    data.GetFeastSpaRecord().SetRequest(0, false);
    data.GetEveningPartyList().SetScheduled(1, true);
    EXPECT_TRUE(IsEveningEventPending());
}

TEST_F(EveningEventsTest, FinalOrMissingFeastIsNotAnEveningOfTheRunningScene)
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
    EXPECT_EQ(data.GetFeastSpaRecord().FindRequest(), 1);
    EXPECT_FALSE(IsEveningEventPending());
}

TEST_F(EveningEventsTest, ANewDayRunsGroup4000OnceAndRemovesIt)
{
    WriteVillageText(4000, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:10,4:u16:2,6:u16:10,8:u32:0,12:s32:1\n");
    WriteVillageText(4100, "event 1\nstep CalcVariableConst "
                           "args=0:u16:2,2:u16:11,4:u16:2,6:u16:11,8:u32:0,12:s32:1\n");
    WriteVillageText(2570, "event 700\nstep SetFlag args=0:u16:2,2:u16:12,4:u16:1\n");
    CGameData& data = BootGameData();
    CVillageEventPlayer& player = Village();
    InsertExtraVillageEvent(9);
    LoadVillageEvents(true, false);
    const CFlagBits& flags = data.GetCurrentVillage()->GetProgress().GetFlags();
    EXPECT_EQ(*flags.ValueAt(10), 1);
    EXPECT_EQ(*flags.ValueAt(11), 1);
    EXPECT_EQ(player.FindEventSet(0, 4000), nullptr);
    EXPECT_EQ(player.FindEventSet(0, 4100), nullptr);
    ASSERT_NE(player.FindEventSet(0, 2570), nullptr);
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

TEST_F(EveningEventsTest, ExtraFilesLoadAndAreSkippedWhenAsked)
{
    WriteVillageText(4321, "event 1\nstep SetFlag args=0:u16:1,2:u16:0,4:u16:1\n");
    BootGameData();
    CVillageEventPlayer& player = Village();
    InstallExtraVillageEventTest();
    InsertExtraVillageEvent(4321);
    LoadExtraVillageEvents();
    ASSERT_NE(player.FindEventSet(0, 4321), nullptr);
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
    EXPECT_EQ(*progress.GetFlags().ValueAt(201), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(233), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(234), 0);
    EXPECT_EQ(*progress.GetFlags().ValueAt(260), 10000);
    EXPECT_EQ(*progress.GetFlags().ValueAt(897), 0);
    EXPECT_FALSE(progress.GetFlags().Test(830));
    EXPECT_TRUE(progress.GetFlags().Test(843));
    EXPECT_EQ(cat2130->GetPresenceOverride(), 1);

    // The story ends once: a second completion leaves the quests alone.
    quests.FindVillageQuest(2049)->SetDone(false);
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
    parties.SetSelection(1);
    EXPECT_EQ(parties.GetCastId(0), 1000);
    EXPECT_EQ(parties.GetCastId(1), 101);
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
    EXPECT_EQ(form[32] | (form[33] << 8), 1000);
    EXPECT_EQ(form[48], 1);
}

}  // namespace

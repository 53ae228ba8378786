/*
 * Calls event actions and conditions directly through the registries of the village and quest
 * event players and checks their effect on cats, flags, variables, timers and talks. Argument
 * blocks are written byte by byte, as a script would hold them, so the offsets in each test spell
 * out the layout a command reads. One test loads a small script instead, to see events start each
 * other. The fixture boots game data from three cat rows and adds a talk manager on top of it.
 */
#include "EventTestSupport.h"
#include "event/EventRegistry.h"
#include "event/EventServices.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "save/PlayerProfile.h"

#include <gtest/gtest.h>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// The result points into the vector and copies nothing, so the vector has to outlive the call that
// uses it. Empty becomes a null pointer with size 0.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

class EventCommandsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        CParamWriter cats;
        // Zero-filled rows are enough, since the tests only need the cats to exist. The table has
        // to be attached before the game data is booted, as the roster is looked up there.
        for (uint32_t id : {0u, 12u, 45u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        m_params.Attach(2, cats);
        m_data = &BootGameData();
        m_player = &Village();
        CreateTalkManager();
        g_talkManager->CreateWindows();
    }

    void TearDown() override
    {
        // The talk manager was created last and goes first, while the game data below it is still
        // alive.
        DestroyTalkManager();
        EventTest::TearDown();
    }

    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args, CEventInstance* event)
    {
        // The group's table is used without a check, so callers must name a group that exists; an
        // unknown id inside it is reported.
        const EventActionHandler handler = m_player->GetActionRegistry()->GetTable(group)->Get(id);
        ASSERT_NE(handler, nullptr);
        handler(nullptr, View(args), event);
    }

    bool Test(uint32_t group, uint32_t id, const std::vector<uint8_t>& args, CEventInstance* event)
    {
        const EventConditionTest test = m_player->GetConditionRegistry()->GetTable(group)->GetTest(id);
        EXPECT_NE(test, nullptr);
        // Only the low byte of the handler's result counts as the answer: a return of 0x100 would
        // read as false.
        return test != nullptr && (test(nullptr, View(args), event) & 0xFF) != 0;
    }

    // Dereferences the lookup at once, so the id must be one of the rows attached in SetUp.
    CCatRecord& Cat(int32_t id) { return *m_data->GetCurrentVillage()->GetRoster().FindById(id); }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_player = nullptr;
};

TEST_F(EventCommandsTest, TalkEventSlotsOfCatsAndOfTheSubject)
{
    ASSERT_NE(m_data->GetCurrentVillage()->GetRoster().FindById(45), nullptr);
    CEventInstance event(m_player, nullptr, nullptr, 1);
    std::vector<uint8_t> args;
    // Layout of command 21: talk id at byte 0, cat id at byte 4, slot at byte 8. Slot 5 is
    // refused, as valid ones run from 0 to 4, and slot 1 is then accepted with the same block.
    PutU32(args, 0, 1200040);
    PutU32(args, 4, 45);
    args.resize(9);
    args[8] = 5;
    Act(7, 21, args, &event);
    for (int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Cat(45).GetCurrentTalkId(), -1);
    args[8] = 1;
    Act(7, 21, args, &event);
    EXPECT_EQ(Cat(45).GetCurrentTalkId(), 1200040);

    // Clearing the current slot with the others empty keeps the cursor.
    std::vector<uint8_t> clear;
    // The clearing command takes the cat id followed directly by the slot byte, five bytes in all.
    PutU32(clear, 0, 45);
    clear.push_back(1);
    Act(7, 26, clear, &event);
    EXPECT_EQ(Cat(45).GetCurrentTalkId(), -1);
    EXPECT_EQ(Cat(45).FindNextTalkSlot(), -1);

    // The subject: the trigger value above 0, else the origin value, else the
    // talk partner.
    EXPECT_EQ(EventSubjectCatId(&event), 0);            // the talk manager starts with partner 0
    g_talkManager->StartTalkWithPartner(0, 45, -1, 0);  // nothing opens; the partner is kept
    EXPECT_EQ(EventSubjectCatId(&event), 45);
    // The partner is still 45 at this point, so getting 12 shows that the origin value is
    // preferred to it.
    event.SetOrigin(1, 0, 12);
    EXPECT_EQ(EventSubjectCatId(&event), 12);
    std::vector<uint8_t> subject;
    // Command 20 carries no cat id, only the talk id and a slot byte. The subject just set, cat
    // 12, receives the talk.
    PutU32(subject, 0, 1200041);
    subject.push_back(0);
    Act(7, 20, subject, &event);
    EXPECT_EQ(Cat(12).GetCurrentTalkId(), 1200041);
    // Too short a block: nothing.
    Act(7, 20, std::vector<uint8_t>(subject.begin(), subject.begin() + 4), &event);
}

TEST_F(EventCommandsTest, StartingEventsPassTriggerAndOrigin)
{
    // Events 40 and 41 wait for a trigger and then set flags 0 and 1. Event 50 starts 40 by its
    // number and 41 through the choice list, whose entry 1200041 stands for 12 × 100000 + 41.
    WriteVillageText(12, R"(
event 40
step SetFlag wait args=0:u16:1,2:u16:0,4:u16:1
cond HasTrigger
event 41
step SetFlag wait args=0:u16:1,2:u16:1,4:u16:1
cond HasTrigger
event 50
step StartEventInGroup args=0:u16:40
step StartEventByChoice args=0:s32:-1,4:s32:-1,8:s32:1200041,12:s32:-1,16:s32:-1
)");
    ASSERT_TRUE(m_player->Load(0, 12));
    // Choice 2 picks the third value of the list, at byte 8, the only entry that is not -1.
    g_talkManager->SetChoiceResult(2);
    CEventInstance* starter = m_player->FindEvent(0, 12, 50);
    // The started event should inherit this origin, so 33 and kind 0 are looked for on event 40
    // below.
    starter->SetOrigin(5, 0, 33);
    // A single update of zero length is enough for event 50 to start the others and for both to
    // set their flags.
    m_player->Update(0.0f);
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(0));
    EXPECT_TRUE(m_player->GetPlayerFlags().Test(1));
    CEventInstance* target = m_player->FindEvent(0, 12, 40);
    EXPECT_EQ(target->GetOriginValue(), 33);
    EXPECT_EQ(target->GetOriginKind(), 0);

    // A choice outside 0..4 starts nothing.
    CEventInstance probe(m_player, nullptr, nullptr, 12);
    // Twenty bytes of 0xFF read as five 32-bit values of -1, a full-size block, so it is not
    // refused for its length.
    std::vector<uint8_t> choices(20, 0xFF);
    g_talkManager->SetChoiceResult(5);
    Act(7, 3, choices, &probe);
    EXPECT_EQ(m_player->GetTriggeredCount(), 0u);
}

TEST_F(EventCommandsTest, HeldKeyItemsPickTheTalk)
{
    const std::vector<uint8_t> talks = EndingTalkImage(0, {17600, 17620});
    ASSERT_TRUE(
        g_talkManager->AttachScript(GetHeap(kHeapGameResource), 0, talks.data(), static_cast<uint32_t>(talks.size())));
    CEventInstance event(m_player, nullptr, nullptr, 1);
    // Two talks are on offer and this test hands out no items; the command then opens 17620 and
    // adds no extra choices.
    Act(7, 100, {}, &event);
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), 17620);
    EXPECT_EQ(g_talkManager->GetExtraChoiceCount(), 0u);
}

TEST_F(EventCommandsTest, TriggerTestsMatchKindAndSource)
{
    CQuestEventPlayer& quest = Quest();
    const CEventConditionTable* triggers = quest.GetConditionRegistry()->GetTable(11);
    ASSERT_NE(triggers, nullptr);
    CEventInstance event(&quest, nullptr, nullptr, 1);
    std::vector<uint8_t> any;
    // 0xFFFF in a field matches any value, so this block tests the kind of trigger alone.
    PutU16(any, 0, 0xFFFF);
    PutU16(any, 2, 0xFFFF);
    EXPECT_FALSE(triggers->GetTest(1)(nullptr, View({}), &event));
    EXPECT_TRUE(event.IsUntriggered());

    // A trigger of kind 1 packs its source as the first number × 100000 plus the second: 2570 and
    // 700 give 257000700.
    event.SetTrigger(1, 2570 * 100000 + 700, -1);
    EXPECT_TRUE(triggers->GetTest(11)(nullptr, View(any), &event));
    std::vector<uint8_t> exact;
    PutU16(exact, 0, 2570);
    PutU16(exact, 2, 700);
    EXPECT_TRUE(triggers->GetTest(11)(nullptr, View(exact), &event));
    // Kinds 3 and 4 pack with a factor of 10000, so 12 and 45 give 120045. The wildcard block
    // still fails on test 11, since the kind does not match.
    event.SetTrigger(3, 12 * 10000 + 45, -1);
    EXPECT_FALSE(triggers->GetTest(11)(nullptr, View(any), &event));
    std::vector<uint8_t> member;
    // The order is reversed compared with the packed value: 45, the low part, comes first and 12
    // second.
    PutU16(member, 0, 45);
    PutU16(member, 2, 12);
    EXPECT_TRUE(triggers->GetTest(21)(nullptr, View(member), &event));
    EXPECT_FALSE(triggers->GetTest(31)(nullptr, View(member), &event));
    // The source is unchanged and only the kind goes from 3 to 4, which moves the match from test
    // 21 to test 31.
    event.SetTrigger(4, 12 * 10000 + 45, -1);
    EXPECT_TRUE(triggers->GetTest(31)(nullptr, View(member), &event));
}

TEST_F(EventCommandsTest, FlagVariableTimerAndDayTests)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    m_player->GetPlayerFlags().Set(3, 1);
    // The flag holds 1 and the block asks for 5, yet the test passes: any value other than 0 means
    // set.
    EXPECT_TRUE(Test(2, 1, eventtest::FlagArgs(1, 3, 5), &event));
    EXPECT_TRUE(Test(2, 1, eventtest::FlagArgs(9, 3, 0), &event));

    *m_player->GetPlayerVariables().ValueAt(2) = 8;
    std::vector<uint8_t> compare;
    // The block holds 1, the variable index 2, the operator and the operand 8. With the variable
    // also at 8, operator 6 fails and operator 4 passes.
    PutU16(compare, 0, 1);
    PutU16(compare, 2, 2);
    PutU32(compare, 4, 6);
    PutU32(compare, 8, 8);
    EXPECT_FALSE(Test(3, 1, compare, &event));
    PutU32(compare, 4, 4);
    EXPECT_TRUE(Test(3, 1, compare, &event));
    std::vector<uint8_t> same;
    // Appends five words that compare variable 2 with itself by operator 5, so both sides are
    // equal whatever the variable holds.
    for (uint16_t word : {1, 2, 5, 1, 2})
        PutU16(same, same.size(), word);
    EXPECT_TRUE(Test(3, 2, same, &event));

    std::vector<uint8_t> timer;
    PutU16(timer, 0, 0);
    PutU16(timer, 2, 3);
    const float half = 0.5f;
    uint32_t bits;
    // The operand travels as raw float bits, so 0.5 is copied into an integer and written like any
    // other 32-bit word.
    std::memcpy(&bits, &half, 4);
    PutU32(timer, 4, bits);
    EXPECT_TRUE(Test(4, 6, timer, &event));
    std::vector<uint8_t> sixteen;
    PutU16(sixteen, 0, 16);
    EXPECT_FALSE(Test(4, 2, sixteen, &event));
    EXPECT_TRUE(Test(4, 2, std::vector<uint8_t>(2, 0), &event));

    std::vector<uint8_t> days;
    // Asks about day mark 100 with operator 4 and operand 0. It fails until the mark is made, even
    // though nothing else in the block changes.
    PutU16(days, 0, 100);
    PutU16(days, 2, 4);
    PutU32(days, 4, 0);
    EXPECT_FALSE(Test(7, 10, days, &event));
    m_data->GetCurrentVillage()->GetProgress().MarkDay(100);
    EXPECT_TRUE(Test(7, 10, days, &event));

    // Executor test: no handle resolves, so the last sub-event has finished.
    EXPECT_TRUE(Test(1, 10, {}, &event));
    // A choice outside 0..4 never names a choice cat.
    g_talkManager->SetChoiceResult(7);
    EXPECT_FALSE(Test(1, 100, {}, &event));
    EXPECT_FALSE(Test(7, 50, {}, &event));
    m_player->SetPhase(1);
    EXPECT_TRUE(Test(7, 2, {}, &event));
}

// The costume the player wears is the Character row it is shown as, not its
// voice type.
TEST_F(EventCommandsTest, StorePlayerCostumeReadsTheWornCostume)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    // Row id and voice type get different values, so storing the wrong one would show up in
    // variable 9.
    GameDataPlayer()->SetCharacterRowId(2210);
    GameDataPlayer()->SetVoiceType(4);
    std::vector<uint8_t> args;
    PutU16(args, 0, 1);
    PutU16(args, 2, 9);
    Act(3, 30, args, &event);
    EXPECT_EQ(*m_player->GetPlayerVariables().ValueAt(9), 2210);
}

TEST_F(EventCommandsTest, PromptCommandsRunTheVillagePrompt)
{
    CEventInstance event(m_player, nullptr, nullptr, 1);
    Act(4, 7, {}, &event);
    // Held by reference, so the same object shows the running state now and the stopped one after
    // the second command.
    const CEventTimer& prompt = m_data->GetCurrentVillage()->GetProgress().GetEventTimer();
    EXPECT_EQ(prompt.GetState(), CEventTimer::kRunning);
    EXPECT_EQ(prompt.GetMode(), CEventTimer::kMashCounter);
    EXPECT_TRUE(Test(4, 9, {}, &event));
    Act(4, 8, {}, &event);
    EXPECT_EQ(prompt.GetState(), CEventTimer::kStopped);
    EXPECT_FALSE(Test(4, 9, {}, &event));
}

TEST_F(EventCommandsTest, QuestEnemyTallyStaysSortedAndBounded)
{
    CParamWriter enemies;
    // Rows 3 and 9 both carry 7 at byte 20, the family number summed below; the ids from 100 up
    // have no row.
    enemies.AddRow(3, CParamRowBuilder(24).S16(20, 7).Bytes());
    enemies.AddRow(9, CParamRowBuilder(24).S16(20, 7).Bytes());
    m_params.Attach(3, enemies);
    CQuestEventPlayer& quest = Quest();
    quest.CountEnemy(9);
    quest.CountEnemy(3);
    quest.CountEnemy(9);
    // The tally holds 32 different ids. 3 and 9 take two places, so 100 to 129 fill the other 30
    // and the last ten, 139 among them, are not counted.
    for (int32_t id = 100; id < 140; ++id)
        quest.CountEnemy(id);
    EXPECT_EQ(quest.GetEnemyKindCount(), 32u);
    EXPECT_EQ(quest.GetEnemyCount(9), 2);
    EXPECT_EQ(quest.GetEnemyCount(139), 0);
    // Enemy 3 was counted once and enemy 9 twice, which makes 3 for the family.
    EXPECT_EQ(quest.SumEnemyCountOfFamily(7), 3);
    // Static, because the callback captures nothing and could not reach an ordinary local. That is
    // also why it is cleared first: its content would survive a repeated run of the test.
    static std::vector<int32_t> order;
    order.clear();
    quest.ReportEnemyCounts([](int32_t id, int32_t) { order.push_back(id); });
    ASSERT_EQ(order.size(), 32u);
    // Enemy 9 was counted before 3, so ascending order cannot come from the order of counting.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

}  // namespace

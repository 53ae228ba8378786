/*
 * Runs quest event commands and conditions by group and id, as found in the event player's
 * registries, and checks their effect on the stage, camera, UI values, quest gauge and sound
 * holds. The fixture boots the game data and builds these global systems; Act calls an action and
 * Test a condition, both with a hand-packed argument block. One test loads a small event program
 * and lets the player update it. The last two tests need no fixture and call the region and
 * distance functions directly.
 */
#include "EventTestSupport.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "chr/manager/QuestGaugeCharacters.h"
#include "event/QuestGauge.h"
#include "menu/UiSystem.h"
#include "msb/MsbWriter.h"
#include "village/HoldMask.h"
#include "village/rules/SharedRules.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// Borrows the bytes, so the vector must outlive the call that reads the view. An empty vector
// becomes null data with size 0, the shape of a command without arguments.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

std::vector<uint8_t> F32(float value)
{
    std::vector<uint8_t> bytes;
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, 0, bits);
    return bytes;
}

// Accepts any handle and counts three members, which turns an amount of 5 into 15 per period.
class ThreeMembers final : public IQuestGaugeCharacters
{
public:
    bool IsPartyMember(int32_t) const override { return true; }
    void PlayGainFeedback(int32_t) override {}
    uint8_t GetEventNumber(int32_t) const override { return 0; }
    int32_t GetPartyCount() const override { return 3; }
};

class QuestStageCommandsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_data = &BootGameData();
        CUiSystem::Create();
        CStage::Create();
        CreateQuestGauge();
        CCharacterManager::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        ASSERT_NE(CStage::Get(), nullptr);
        ASSERT_NE(g_questGauge, nullptr);
        m_quest = &Quest();
        // The hold mask and the scene requests are globals, so leftovers of an earlier test would
        // show up here.
        SeHoldClear();
        g_sceneRequests.Reset();
        StageCastServices cast;
        // Sends the values the stage publishes to the UI store, where the tests read them with
        // UiValueGet.
        cast.setUiValue = UiValueSet;
        SetStageCastServices(cast);
    }

    void TearDown() override
    {
        SetStageCastServices({});
        SetQuestGaugeCharacters(nullptr);
        SeHoldClear();
        CCharacterManager::Destroy();
        DestroyQuestGauge();
        CStage::Destroy();
        CUiSystem::Destroy();
        EventTest::TearDown();
    }

    // A missing table or handler fails the test but, being an ASSERT in a helper, returns from Act
    // alone; the test body goes on. The first handler argument is passed as null.
    void Act(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {}, CEventInstance* event = nullptr)
    {
        const CEventCommandTable* table = m_quest->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr);
        const EventActionHandler handler = table->Get(id);
        ASSERT_NE(handler, nullptr) << group << "." << id;
        handler(nullptr, View(args), event);
    }

    // Only the low byte of a condition's result counts. ASSERT cannot be used in a function that
    // returns a value, so a missing condition is recorded as a failure and answers false.
    bool Test(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {})
    {
        const CEventConditionTable* table = m_quest->GetConditionRegistry()->GetTable(group);
        const EventConditionTest test = table != nullptr ? table->GetTest(id) : nullptr;
        EXPECT_NE(test, nullptr) << group << "." << id;
        return test != nullptr && (test(nullptr, View(args), nullptr) & 0xFF) != 0;
    }

    CGameCameraControl& Camera() { return CStage::Get()->GetCameraControl(); }

    CGameData* m_data = nullptr;
    CQuestEventPlayer* m_quest = nullptr;
};

// Arguments 0 and 1 together add 0x20 and 0x40 to the mask. The release takes these two bits back
// and must leave kHoldScene, which was set outside the group; argument 2 and an empty block add
// nothing.
TEST_F(QuestStageCommandsTest, SoundEffectsAreHeldAndReleasedOnlyForTheGroupsTwoReasons)
{
    SeHoldAdd(kHoldScene);
    Act(1, 16, {2});
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    Act(1, 17);
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    Act(1, 16, {0});
    Act(1, 16, {1});
    EXPECT_EQ(GetSeHoldMask(), kHoldScene | 0x20u | 0x40u);
    Act(1, 17);
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
    Act(1, 16, {});
    EXPECT_EQ(GetSeHoldMask(), kHoldScene);
}

TEST_F(QuestStageCommandsTest, ScrollIsFrozenAtAPositionAndResumed)
{
    Act(1, 1);
    EXPECT_TRUE(Test(1, 11));
    EXPECT_FALSE(Test(1, 12));
    Act(1, 2);
    EXPECT_TRUE(Test(1, 12));
    Act(1, 6, F32(42.5f));
    EXPECT_TRUE(Camera().IsScrollLocked());
    EXPECT_FLOAT_EQ(Camera().GetScrollX(), 42.5f);
    // Two bytes are too few for a float, so the position stays at 42.5.
    Act(1, 6, {1, 2});
    EXPECT_FLOAT_EQ(Camera().GetScrollX(), 42.5f);
}

// A block is a 16-bit id followed by a count byte. Once the item list holds 4800, a further id on
// the same list does not replace what is shown; action 34 has a UI value of its own, 12, and so
// still shows 4801.
TEST_F(QuestStageCommandsTest, OnlyTheFirstRequirementOfAListIsShown)
{
    std::vector<uint8_t> first;
    PutU16(first, 0, 4800);
    first.push_back(3);
    Act(1, 31, first);
    EXPECT_EQ(UiValueGet(14), 3);
    EXPECT_EQ(UiValueGet(9), 4800);
    std::vector<uint8_t> second;
    PutU16(second, 0, 4801);
    second.push_back(5);
    Act(1, 31, second);
    EXPECT_EQ(UiValueGet(14), 3);
    EXPECT_EQ(UiValueGet(9), 4800);
    EXPECT_EQ(CStage::Get()->GetRequirement(CStage::kItems).id, 4800);
    Act(1, 34, second);
    EXPECT_EQ(UiValueGet(12), 4801);
}

TEST_F(QuestStageCommandsTest, ZoomIsClampedToThirtyAndAHundred)
{
    // NaN ends at the upper limit. The stored values are compared exactly because a clamped value
    // is the limit itself.
    const struct
    {
        float given, stored;
    } cases[] = {{10.0f, 30.0f}, {150.0f, 100.0f}, {std::numeric_limits<float>::quiet_NaN(), 100.0f}, {55.5f, 55.5f}};
    for (const auto& c : cases) {
        Act(1, 43, F32(c.given));
        EXPECT_TRUE(Camera().IsZoomOverridden());
        EXPECT_EQ(Camera().GetZoomPercent(), c.stored) << c.given;
    }
    Act(1, 44);
    EXPECT_FALSE(Camera().IsZoomOverridden());
}

TEST_F(QuestStageCommandsTest, FinishingAnUndecidedQuestClosesTheHudAndRequestsTheVillage)
{
    UiFlagSet(20, 1);
    g_questGauge->Set(5, false, -1);
    Act(1, 22);
    EXPECT_EQ(UiFlagGet(20), 0);
    EXPECT_EQ(UiFlagGet(21), 0);
    EXPECT_EQ(UiFlagGet(22), 0);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, VillageMapIdForType(m_data->GetCurrentVillage()->GetVillageType()));
}

// Act fails when an id has no handler, so this also shows that these ids are present in the
// tables.
TEST_F(QuestStageCommandsTest, EmptyIdsAreSetAndChangeNothing)
{
    for (uint32_t id : {3u, 11u, 12u, 45u, 46u})
        Act(1, id);
    Act(21, 1);
    Act(121, 1);
    Act(121, 2);
    EXPECT_FALSE(Camera().IsScrollLocked());
    EXPECT_EQ(GetSeHoldMask(), 0u);
}

TEST_F(QuestStageCommandsTest, TheTimerDrainsAmountTimesMembersEachPeriod)
{
    ThreeMembers members;
    SetQuestGaugeCharacters(&members);
    g_questGauge->AddMaximum(1000);
    g_questGauge->Set(100, false, -1);
    std::vector<uint8_t> args;
    PutU32(args, 0, 5);
    std::vector<uint8_t> period = F32(10.0f);
    args.insert(args.end(), period.begin(), period.end());
    Act(21, 11, args);
    EXPECT_EQ(UiValueGet(3), 1);
    // 99 steps of 0.1 reach 9.9 seconds, short of the period. The step of 0.2 then passes 10
    // clearly, so rounding in the sum cannot decide the result: 100 - 5 * 3 = 85.
    for (int i = 0; i < 99; ++i)
        m_quest->GetDrain().Update(0.1f);
    EXPECT_EQ(g_questGauge->GetValue(), 100);
    m_quest->GetDrain().Update(0.2f);
    EXPECT_EQ(g_questGauge->GetValue(), 85);

    std::vector<uint8_t> never;
    // A period of 0 means that no tick comes, rather than one at every update.
    PutU32(never, 0, 5);
    PutU32(never, 4, 0);
    Act(21, 11, never);
    m_quest->GetDrain().Update(100.0f);
    EXPECT_EQ(g_questGauge->GetValue(), 85);
    Act(21, 14);
    EXPECT_EQ(UiValueGet(3), 0);
}

TEST_F(QuestStageCommandsTest, TheTutorialOpensOnItsPageAndIsWaitedFor)
{
    std::vector<uint8_t> page;
    PutU32(page, 0, 7);
    Act(51, 1, page);
    EXPECT_EQ(UiValueGet(29), 7);
    EXPECT_FALSE(Test(51, 1));
    // The condition passes once flag 6 is clear, which the test does here in place of the screen.
    UiFlagSet(6, 0);
    EXPECT_TRUE(Test(51, 1));
}

TEST_F(QuestStageCommandsTest, ARestartedEventRunsAgainFromItsFirstStepWithItsOwnFlagsCleared)
{
    // Step 0 waits for its own flag to be clear, counts a run, sets the
    // flag; the last step restarts it.
    std::vector<uint8_t> image;
    std::string error;
    // Event 2 finishes after one step, while event 3 waits for flag 99, which nothing here sets.
    // That gives the checks at the end one done and one running event.
    ASSERT_TRUE(evdtool::WriteFromText(R"(kind 130
event 1
step CalcVariableConst wait args=0:u16:1,2:u16:0,4:u16:1,6:u16:0,8:u32:0,12:s32:1
cond TestFlag args=0:u16:0,2:u16:0,4:u16:0
step SetFlag args=0:u16:0,2:u16:0,4:u16:1
step RestartThisEvent
event 2
step TriggerQuestEvent args=0:u16:1
event 3
step SetFlag args=0:u16:0,2:u16:5,4:u16:1
step SetFlag wait args=0:u16:0,2:u16:6,4:u16:1
cond TestFlag args=0:u16:1,2:u16:99,4:u16:1
)",
                                       &image, &error))
        << error;
    WriteEvd("quest", 1001, image);
    ASSERT_TRUE(m_quest->Load(1001));
    for (int i = 0; i < 12; ++i)
        m_quest->Update(0.1f);
    const int32_t runs = *m_quest->GetPlayerVariables().ValueAt(0);
    // A count of 1 would mean that the flag stayed set and step 0 still waits. The exact count
    // depends on how many updates a round takes, so just the lower bound is checked.
    EXPECT_GE(runs, 2);

    // A trigger on a running event changes nothing; a done one takes it.
    CEventInstance* running = m_quest->FindEvent(0, 1001, 3);
    CEventInstance* done = m_quest->FindEvent(0, 1001, 2);
    ASSERT_NE(running, nullptr);
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(running->IsRunning());
    ASSERT_TRUE(done->IsDone());
    Act(11, 1, {3, 0}, done);
    EXPECT_EQ(running->GetTriggerKind(), 0);
    Act(11, 1, {2, 0}, running);
    EXPECT_EQ(done->GetTriggerKind(), 1);
    EXPECT_EQ(done->GetTriggerSource(), running->GetEventId());
}

TEST_F(QuestStageCommandsTest, StageTestsAnswerFalseWithoutAStage)
{
    CStage::Destroy();
    for (uint32_t id : {11u, 12u, 16u, 17u, 32u})
        EXPECT_FALSE(Test(1, id)) << id;
    for (uint32_t id : {21u, 33u, 34u})
        EXPECT_FALSE(Test(1, id, {1, 0})) << id;
    Act(1, 1);
    Act(1, 22);
    EXPECT_EQ(UiFlagGet(21), 0);
    CStage::Create();
}

// The block is a 16-bit enemy id and the count needed in byte 2. A need of 0 passes with no enemy
// counted, a need of 1 after the first CountEnemy, and a block without the count byte fails.
TEST_F(QuestStageCommandsTest, EnemyCountsPassAtZeroForAnyEnemy)
{
    std::vector<uint8_t> none;
    PutU16(none, 0, 77);
    none.push_back(0);
    EXPECT_TRUE(Test(1, 44, none));
    none[2] = 1;
    EXPECT_FALSE(Test(1, 44, none));
    m_quest->CountEnemy(77);
    EXPECT_TRUE(Test(1, 44, none));
    EXPECT_FALSE(Test(1, 44, {77}));
}

TEST_F(QuestStageCommandsTest, PartyTestsWithoutMembersOrMap)
{
    std::vector<uint8_t> region;
    PutU32(region, 0, 7);
    // No quest map: both region tests fail.
    EXPECT_FALSE(Test(21, 10, region));
    EXPECT_FALSE(Test(21, 11, region));

    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromText("section POINT_PARAM_ST\npoint r type=4 shape=1 pos=0,0,0 shapedata=2 "
                                       "data=s32:7\n",
                                       &image, &error))
        << error;
    WriteHostFile("MapStudio/q.msb", image);
    CMapStudioMap map;
    ASSERT_TRUE(map.Load("game:/MapStudio/q.msb"));
    m_quest->SetMapHolder(&map);
    // No member: every member is inside, none is.
    EXPECT_FALSE(Test(21, 10, region));
    // With an empty party condition 11 holds, since no member is outside, while condition 10 needs
    // a member to pass.
    EXPECT_TRUE(Test(21, 11, region));
    m_quest->SetMapHolder(nullptr);

    // No roster cat: the near and span tests fail in every mode.
    std::vector<uint8_t> near;
    PutU32(near, 0, 2);
    PutU32(near, 4, 12);
    PutU32(near, 8, 0);
    PutU32(near, 12, 0x40A00000u);
    EXPECT_FALSE(Test(21, 20, near));
    EXPECT_FALSE(Test(21, 22, near));
    EXPECT_TRUE(Test(1, 32));
    EXPECT_TRUE(Test(1, 41));
}

TEST_F(QuestStageCommandsTest, ShortArgumentBlocksDoNothingAndTestsAreFalse)
{
    CEventInstance event(m_quest, nullptr, nullptr, 1001);
    const std::vector<uint8_t> blocks[] = {{}, {0}};
    // The finish requests the village and the scroll commands freeze: both
    // take no arguments, so they are left out here.
    for (uint32_t group : {1u, 11u, 12u, 21u, 51u, 121u}) {
        const CEventCommandTable* table = m_quest->GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        // Walks whole tables, so a command added later is tried with short blocks too; a null
        // entry is an id without a handler.
        for (uint32_t id = 0; id < CEventCommandTable::kCount; ++id)
            if (table->Get(id) != nullptr && !(group == 1 && (id == 1 || id == 22 || id == 23)))
                for (const std::vector<uint8_t>& block : blocks)
                    table->Get(id)(nullptr, View(block), &event);
    }
    EXPECT_FALSE(Camera().IsZoomOverridden());
    EXPECT_FALSE(CStage::Get()->HasRequirement(CStage::kItems));
    EXPECT_EQ(UiFlagGet(6), 0);
    for (uint32_t id : {21u, 33u, 34u, 42u, 43u, 44u, 45u})
        EXPECT_FALSE(Test(1, id, {0})) << id;
    for (uint32_t group : {21u, 22u}) {
        for (uint32_t id = 0; id < CEventConditionTable::kCount; ++id) {
            const bool present = m_quest->GetConditionRegistry()->GetTable(group)->GetTest(id) != nullptr;
            if (present && !(group == 22 && id == 31)) {
                EXPECT_FALSE(Test(group, id, {0})) << group << "." << id;
            }
        }
    }
}

// The first point whose data carries the id decides. For 7 that is the one at x = 50, so the
// origin fails although a second point 7 lies there; point 8 shows that the origin itself can
// pass.
TEST(QuestRegionTest, TheFirstPointWithTheIdAnswersAndAnUnknownIdFails)
{
    const char* source = R"(section POINT_PARAM_ST
point far type=4 shape=1 pos=50,0,0 shapedata=2 data=s32:7
point near type=4 shape=1 pos=0,0,0 shapedata=2 data=s32:7
point other type=4 shape=1 pos=0,0,0 shapedata=2 data=s32:8
)";
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromText(source, &image, &error)) << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    EXPECT_FALSE(QuestRegionContains(map, 7, {0, 0, 0, 1}));
    EXPECT_TRUE(QuestRegionContains(map, 7, {50, 0, 0, 1}));
    EXPECT_TRUE(QuestRegionContains(map, 8, {0, 0, 0, 1}));
    EXPECT_FALSE(QuestRegionContains(map, 9, {0, 0, 0, 1}));
}

TEST(QuestPartyDistanceTest, FacingAndSpanTests)
{
    // The cat stands at 0. Mode 0 wants the member on the side the heading points to, mode 1 on
    // the other side, and mode 2 fails even for a member that mode 0 accepts.
    const struct
    {
        int32_t mode;
        float heading, memberX, minimum, maximum;
        bool passes;
    } cases[] = {
        {0, 1.0f, 3.0f, 1.0f, 5.0f, true},                                        // ahead of a cat facing +x
        {0, -1.0f, 3.0f, 1.0f, 5.0f, false},                                      // behind a cat facing -x
        {1, -1.0f, 3.0f, 1.0f, 5.0f, true},                                       // behind means +x for a cat facing -x
        {1, 1.0f, -2.0f, 1.0f, 5.0f, true},  {0, 1.0f, 5.0f, 1.0f, 5.0f, false},  // the maximum is excluded
        {2, 1.0f, 3.0f, 1.0f, 5.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemberFacingDistancePasses(c.mode, 0.0f, c.heading, c.memberX, c.minimum, c.maximum), c.passes)
            << c.mode << " " << c.heading << " " << c.memberX;
    for (float x : {0.0f, 1.0f, -1.0f})
        EXPECT_FALSE(MemberSpanPasses(0.0f, x, 0.0f, 0.0f));
    // The span ignores the side: -2 is a distance of 2, between 1 and 3. NaN fails.
    EXPECT_TRUE(MemberSpanPasses(0.0f, -2.0f, 1.0f, 3.0f));
    EXPECT_FALSE(MemberSpanPasses(0.0f, std::nanf(""), 0.0f, 10.0f));
}

}  // namespace

/*
 * Exercises event execution, from the helpers that combine condition results, calculate and
 * compare, up to whole events run by a player. Runner tests load small events, call Update with a
 * chosen time step and read back flags, since a SetFlag step leaves a mark when it has run. A
 * waiting step on a clear flag keeps an event or executor alive as long as a test needs it. Events
 * are reached through the ordinary update, the ring of triggered instances and the executor pool,
 * and several tests check how these work together.
 */
#include "EventTestSupport.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "event/EventSlot.h"
#include "event/EventVillageServices.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using eventtest::EventTest;
using eventtest::SetFlagStep;
using eventtest::TestFlagCondition;

TEST(EventLogicKinds, OnePassingConditionPassesOnlyKindsOneAndEleven)
{
    // Only the first result is 1; the remaining elements are zero, as they are for conditions a
    // step does not have.
    const uint8_t one[kEvdMaxConditions] = {1};
    for (uint32_t kind = 0; kind <= 25; ++kind)
        EXPECT_EQ(CombineConditionResults(uint16_t(kind), one), kind == 1 || kind == 11) << kind;
    // The kind is a full 16-bit value from the file, so a number far outside the known kinds must
    // fail and not index anything.
    EXPECT_FALSE(CombineConditionResults(0xFFFF, one));
}

// One row holds a logic kind, the first six condition results and the expected outcome.
struct KindCase
{
    uint16_t kind;
    uint8_t results[6];
    bool passes;
};

class EventLogicKindTable : public ::testing::TestWithParam<KindCase>
{};

TEST_P(EventLogicKindTable, CombinesAsItsFormula)
{
    const KindCase& c = GetParam();
    // The combining function takes kEvdMaxConditions results, so the six from the row are copied
    // into a zeroed array of that length.
    uint8_t results[kEvdMaxConditions] = {};
    for (int i = 0; i < 6; ++i)
        results[i] = c.results[i];
    EXPECT_EQ(CombineConditionResults(c.kind, results), c.passes);
}

// Position matters, not just the number of passes: kind 2 passes on the third result alone but not
// on the first alone, and kind 3 fails on the first alone but passes on the second and third. Kind
// 4 needs the first three and kind 20 all six. Kinds 5 and 21 fail even with six passes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EventLogicKindTable,
    ::testing::Values(KindCase{2, {0, 0, 1}, true}, KindCase{3, {1, 0, 0}, false}, KindCase{3, {0, 1, 1}, true},
                      KindCase{4, {1, 1, 0}, false}, KindCase{4, {1, 1, 1}, true},
                      KindCase{12, {0, 0, 0, 0, 1, 1}, true}, KindCase{13, {1, 1, 0, 1, 1, 1}, true},
                      KindCase{14, {1, 1, 1, 0, 1, 1}, true}, KindCase{15, {0, 0, 0, 0, 0, 1}, true},
                      KindCase{16, {1, 0, 0, 1, 0, 0}, false}, KindCase{17, {0, 0, 1, 1, 0, 0}, true},
                      KindCase{18, {0, 0, 0, 1, 0, 0}, false}, KindCase{19, {0, 0, 0, 0, 1, 1}, true},
                      KindCase{20, {1, 1, 1, 1, 1, 0}, false}, KindCase{20, {1, 1, 1, 1, 1, 1}, true},
                      KindCase{5, {1, 1, 1, 1, 1, 1}, false}, KindCase{21, {1, 1, 1, 1, 1, 1}, false}));

// The second argument is the number of conditions present. Absent ones count as failed, so kind 4
// cannot pass with two conditions and kind 20 cannot with five. Kind 0 is accepted only without
// conditions, and kind 7 has no count that helps it.
TEST(EventLogicKinds, KindsThatCannotPassWithAllPresentConditionsTrue)
{
    EXPECT_TRUE(CanLogicKindPass(0, 0));
    EXPECT_FALSE(CanLogicKindPass(0, 1));
    EXPECT_FALSE(CanLogicKindPass(4, 2));
    EXPECT_TRUE(CanLogicKindPass(4, 3));
    EXPECT_FALSE(CanLogicKindPass(20, 5));
    EXPECT_FALSE(CanLogicKindPass(7, 9));
}

TEST(EventArithmetic, WrapsAndRefusesWithoutTrapping)
{
    int32_t out = 123;
    // Operation 3 divides. INT32_MIN / -1 would be 2147483648, which does not fit and can trap in
    // hardware, so it has to be handled apart and wraps back to INT32_MIN. The remainder,
    // operation 4, has the same hazard and gives 0.
    EXPECT_TRUE(ApplyVariableOperation(3, INT32_MIN, -1, &out));
    EXPECT_EQ(out, INT32_MIN);
    EXPECT_TRUE(ApplyVariableOperation(4, INT32_MIN, -1, &out));
    EXPECT_EQ(out, 0);
    // Division and remainder by zero and the unknown code 5 return false and must leave the output
    // alone, hence the marker value 123.
    out = 123;
    EXPECT_FALSE(ApplyVariableOperation(3, 7, 0, &out));
    EXPECT_FALSE(ApplyVariableOperation(4, 7, 0, &out));
    EXPECT_FALSE(ApplyVariableOperation(5, 7, 1, &out));
    EXPECT_EQ(out, 123);
    // Add, multiply and subtract wrap in 32 bits: INT32_MAX + 1 becomes INT32_MIN. Signed overflow
    // is undefined in C++, so plain int arithmetic could not promise this.
    EXPECT_TRUE(ApplyVariableOperation(0, INT32_MAX, 1, &out));
    EXPECT_EQ(out, INT32_MIN);
    EXPECT_TRUE(ApplyVariableOperation(2, INT32_MIN, -1, &out));
    EXPECT_EQ(out, INT32_MIN);
    EXPECT_TRUE(ApplyVariableOperation(1, 10, 3, &out));
    EXPECT_EQ(out, 7);
    // The remainder takes the sign of the dividend: -7 is 2 * -3 - 1, so the result is -1.
    EXPECT_TRUE(ApplyVariableOperation(4, -7, 2, &out));
    EXPECT_EQ(out, -1);

    // The full range holds 2^32 values, a span that is 0 in 32 bits and cannot be used as a
    // divisor. The random number is then added to the minimum unreduced.
    EXPECT_TRUE(RandomInRange(INT32_MIN, INT32_MAX, 0xDEADBEEFu, &out));
    EXPECT_EQ(uint32_t(out), 0xDEADBEEFu + 0x80000000u);
    EXPECT_TRUE(RandomInRange(5, 5, 0xFFFFFFFFu, &out));
    EXPECT_EQ(out, 5);
    // The range holds 7 values and 10 % 7 is 3, so the result is -3 + 3 = 0.
    EXPECT_TRUE(RandomInRange(-3, 3, 10, &out));
    EXPECT_EQ(out, 0);
    out = 99;
    // A minimum above the maximum is refused, and the output keeps its 99.
    EXPECT_FALSE(RandomInRange(4, 3, 0, &out));
    EXPECT_EQ(out, 99);
}

TEST(EventComparison, CodesAndFloatRules)
{
    EXPECT_TRUE(CompareByCode(4, 5, 5));
    EXPECT_FALSE(CompareByCode(6, 5, 5));
    EXPECT_FALSE(CompareByCode(uint32_t(-1), 5, 5));
    const float nan = __builtin_nanf("");
    // An ordered comparison with NaN is false in C++, yet codes 1, 2 and 4 must be true here.
    // Rewriting a negated test such as !(a < b) as a >= b would change such a result.
    for (uint32_t code = 0; code < 6; ++code)
        EXPECT_EQ(CompareFloatByCode(code, nan, 1.0f), code == 1 || code == 2 || code == 4) << code;
    EXPECT_TRUE(CompareFloatByCode(3, 0.0f, 0.5f));
}

TEST(EventTimers, CountDownStopsBelowZeroAndReadsZero)
{
    CEventSlot timer;
    EXPECT_TRUE(timer.Start(false, 1.0f));
    // A timer that is already active refuses a second start, and its direction and value stay as
    // they were.
    EXPECT_FALSE(timer.Start(true, 9.0f));
    timer.Update(0.6f);
    EXPECT_NEAR(timer.GetValue(), 0.4f, 1e-6f);
    // 0.4 - 0.6 leaves -0.2 in the stored value. The timer turns inactive by itself, and GetValue
    // reports 0 where GetStoredValue keeps the negative rest.
    timer.Update(0.6f);
    EXPECT_EQ(timer.GetState(), CEventSlot::kInactive);
    EXPECT_NEAR(timer.GetStoredValue(), -0.2f, 1e-6f);
    EXPECT_EQ(timer.GetValue(), 0.0f);

    // Once inactive, the timer can start again. With true it counts up, so after the paused second
    // is ignored it goes from 2 to 3.
    EXPECT_TRUE(timer.Start(true, 2.0f));
    timer.Pause();
    timer.Update(1.0f);
    EXPECT_EQ(timer.GetValue(), 2.0f);
    timer.Resume();
    timer.Update(1.0f);
    EXPECT_EQ(timer.GetValue(), 3.0f);
    CEventSlotPool pool;
    // The pool has 16 timers; index 15 is the last.
    EXPECT_EQ(pool.Get(16), nullptr);
    EXPECT_NE(pool.Get(15), nullptr);
}

class EventRunnerTest : public EventTest
{
protected:
    // Writes a file with this single event under the group, loads it into list 0 and returns its
    // instance. It uses EXPECT because ASSERT needs a function returning void, so a failed load
    // shows up as a null pointer in the caller.
    CEventInstance* LoadOne(CVillageEventPlayer& player, int32_t group, const evdtool::Event& event)
    {
        evdtool::Source source;
        source.events.push_back(event);
        WriteVillage(group, source);
        EXPECT_TRUE(player.Load(0, group));
        return player.FindEvent(0, group, event.number);
    }
};

TEST_F(EventRunnerTest, NonWaitingFailingStepIsPassedOverInTheSameFrame)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0), SetFlagStep(1, 1)}};
    // Flag 9 is never set, so step 0 fails its test. As it does not wait, the event moves on to
    // step 1 in the same update.
    event.steps[0].conditions.push_back(TestFlagCondition(1, 9));
    CEventInstance* instance = LoadOne(player, 10, event);
    ASSERT_NE(instance, nullptr);
    player.Update(0.1f);
    EXPECT_FALSE(player.GetPlayerFlags().Test(0));
    EXPECT_TRUE(player.GetPlayerFlags().Test(1));
    EXPECT_TRUE(instance->IsDone());
}

TEST_F(EventRunnerTest, WaitingStepHoldsUntilItsConditionsPass)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0)}};
    event.steps[0].wait = true;
    event.steps[0].conditions.push_back(TestFlagCondition(1, 9));
    CEventInstance* instance = LoadOne(player, 10, event);
    player.Update(0.1f);
    // An event held at its first step is kWaiting; one held at a later step counts as running.
    EXPECT_EQ(instance->GetRunnerState(), CEventInstance::kWaiting);
    player.GetPlayerFlags().Set(9, 1);
    player.Update(0.1f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(0));
    EXPECT_TRUE(instance->IsDone());
}

TEST_F(EventRunnerTest, ThreePassingStepsRunInOneUpdate)
{
    CVillageEventPlayer& player = Village();
    CEventInstance* instance = LoadOne(player, 10, {1, {SetFlagStep(1, 0), SetFlagStep(1, 1), SetFlagStep(1, 2)}});
    player.Update(0.1f);
    EXPECT_TRUE(instance->IsDone());
    // The index ends one past the last step. All three steps ran in one update because none of
    // them had to wait.
    EXPECT_EQ(instance->GetStepIndex(), 3);
    EXPECT_EQ(instance->GetRunCount(), 1);
    for (uint32_t flag = 0; flag < 3; ++flag)
        EXPECT_TRUE(player.GetPlayerFlags().Test(flag));
}

// Step 0 is test-only and passes without setting its flag. Step 1 waits on a flag that is never
// set, so the event can only finish if skip mode ignores both the wait and the condition.
TEST_F(EventRunnerTest, TestOnlyAndSkipStepsRunNoAction)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0), SetFlagStep(1, 1), SetFlagStep(1, 2)}};
    event.steps[0].mode = kEvdStepTestOnly;
    event.steps[1].mode = kEvdStepSkip;
    event.steps[1].wait = true;
    event.steps[1].conditions.push_back(TestFlagCondition(1, 9));
    CEventInstance* instance = LoadOne(player, 10, event);
    player.Update(0.1f);
    EXPECT_TRUE(instance->IsDone());
    EXPECT_FALSE(player.GetPlayerFlags().Test(0));
    EXPECT_FALSE(player.GetPlayerFlags().Test(1));
    EXPECT_TRUE(player.GetPlayerFlags().Test(2));
}

TEST_F(EventRunnerTest, ForcedDoneEventRestarts)
{
    CVillageEventPlayer& player = Village();
    evdtool::Step restart;
    // Action 6 of group 7 forces the event that runs it, so the event ends both done and forced.
    restart.group = 7;
    restart.id = 6;
    CEventInstance* instance = LoadOne(player, 10, {1, {SetFlagStep(1, 0), restart}});
    player.Update(0.1f);
    EXPECT_TRUE(instance->IsDone());
    EXPECT_TRUE(instance->IsForced());
    player.GetPlayerFlags().Set(0, 0);
    // The restart takes two updates: this one only puts the event back to kCreated and clears the
    // force, and the next one runs the steps. Flag 0 was cleared above so that the second run can
    // be seen.
    player.Update(0.1f);
    EXPECT_EQ(instance->GetRunnerState(), CEventInstance::kCreated);
    EXPECT_FALSE(instance->IsForced());
    player.Update(0.1f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(0));
    EXPECT_EQ(instance->GetRunCount(), 2);
}

TEST_F(EventRunnerTest, ForcingAWaitingEventIsIgnoredAndTriggeringARunningOneKeepsItsTrigger)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0), SetFlagStep(1, 1)}};
    event.steps[0].wait = true;
    event.steps[0].conditions.push_back(TestFlagCondition(1, 9));
    event.steps[1].wait = true;
    event.steps[1].conditions.push_back(TestFlagCondition(1, 8));
    CEventInstance* instance = LoadOne(player, 10, event);
    player.Update(0.1f);
    // The event is still held at step 0, and a force in that state is dropped, not kept for later.
    instance->SetForced(1);
    EXPECT_FALSE(instance->IsForced());
    player.GetPlayerFlags().Set(9, 1);
    // Flag 9 lets step 0 pass, and the event then stops at step 1, where it counts as running.
    player.Update(0.1f);
    ASSERT_TRUE(instance->IsRunning());
    // A running event refuses the new trigger altogether: the kind stays 0 and nothing enters the
    // ring.
    instance->SetTrigger(1, 44, -1);
    EXPECT_EQ(instance->GetTriggerKind(), 0);
    EXPECT_EQ(player.GetTriggeredCount(), 0u);
}

TEST_F(EventRunnerTest, SleepingEventWakesWhenTriggered)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{700, {SetFlagStep(1, 5)}};
    event.steps[0].wait = true;
    // Condition 1 of group 7 passes only when the event has a trigger. Failing it on a waiting
    // step puts the event to sleep.
    evdtool::Condition hasTrigger;
    hasTrigger.group = 7;
    hasTrigger.id = 1;
    event.steps[0].conditions.push_back(hasTrigger);
    CEventInstance* instance = LoadOne(player, 2570, event);
    player.Update(0.1f);
    EXPECT_TRUE(instance->IsUntriggered());
    // The id packs group and event number as group * 100000 + number: 2570 * 100000 + 700 =
    // 257000700.
    EXPECT_EQ(player.TriggerEvent(257000700), instance);
    EXPECT_EQ(instance->GetTriggerKind(), 2);
    EXPECT_EQ(instance->GetTriggerSource(), 0);
    EXPECT_EQ(instance->GetOriginKind(), 2);
    EXPECT_EQ(instance->GetOriginValue(), -1);
    EXPECT_FALSE(instance->IsUntriggered());
    // TriggerEvent only wakes the instance and puts it in the ring; its step runs in the next
    // Update, which also empties the ring.
    EXPECT_EQ(player.GetTriggeredCount(), 1u);
    player.Update(0.1f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(5));
    EXPECT_EQ(player.GetTriggeredCount(), 0u);
    // The id splits into group 2570 and event 701, which that group does not have.
    EXPECT_EQ(player.TriggerEvent(257000701), nullptr);
}

TEST_F(EventRunnerTest, DrainUpdatesAnInstanceOnceAndRunsWhatItTriggers)
{
    CVillageEventPlayer& player = Village();
    // Event 1 stays running on a step that never passes: every update adds
    // its time step to its elapsed time.
    evdtool::Event waiting{1, {SetFlagStep(1, 0), SetFlagStep(1, 1)}};
    waiting.steps[1].wait = true;
    waiting.steps[1].conditions.push_back(TestFlagCondition(1, 50));
    // Event 2, first in file order, sleeps until event 3 starts it.
    evdtool::Condition hasTrigger;
    hasTrigger.group = 7;
    hasTrigger.id = 1;
    evdtool::Event second{2, {SetFlagStep(1, 7)}};
    second.steps[0].wait = true;
    second.steps[0].conditions.push_back(hasTrigger);
    evdtool::Step start;
    start.group = 7;
    start.id = 1;
    // The start action reads the number of the event to start as a 16-bit value at byte 0 of its
    // block, here 2.
    eventtest::PutU16(start.args, 0, 2);
    evdtool::Event third{3, {start}};
    third.steps[0].wait = true;
    third.steps[0].conditions.push_back(hasTrigger);
    evdtool::Source source;
    source.events = {second, waiting, third};
    WriteVillage(10, source);
    ASSERT_TRUE(player.Load(0, 10));
    CEventInstance* one = player.FindEvent(0, 10, 1);
    // The update that starts event 1 adds no time, so its elapsed time is still 0.
    player.Update(1.0f);
    ASSERT_TRUE(one->IsRunning());
    EXPECT_FLOAT_EQ(one->GetElapsed(), 0.0f);

    // Two ring entries must cost one extra update, not two: 1.0 from the ordinary pass and 1.0
    // from the drain give 2.0, where a second drained update would give 3.0.
    player.PushTriggered(one);
    player.PushTriggered(one);
    player.Update(1.0f);
    EXPECT_FLOAT_EQ(one->GetElapsed(), 2.0f);

    EXPECT_FALSE(player.GetPlayerFlags().Test(7));
    // 10 * 100000 + 3 triggers event 3, which starts event 2. Both have to run within the single
    // Update that follows, although event 2 stands before event 3 in the file.
    player.TriggerEvent(1000003);
    player.Update(0.0f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(7));
    CEventInstance* two = player.FindEvent(0, 10, 2);
    // After the run the trigger kind reads 0, but the origin kind keeps the 2 that TriggerEvent
    // gave at the head of the chain.
    EXPECT_EQ(two->GetTriggerKind(), 0);
    EXPECT_EQ(two->GetOriginKind(), 2);
}

// A starting phase with the phases expected after RequestEntry and after Update, each applied to
// that starting phase on its own.
struct PhaseCase
{
    int32_t from;
    int32_t afterEntry;
    int32_t afterUpdate;
};

class VillagePhaseTable : public EventTest, public ::testing::WithParamInterface<PhaseCase>
{};

TEST_P(VillagePhaseTable, EntryAndUpdateStepThePhase)
{
    const PhaseCase& c = GetParam();
    CVillageEventPlayer& player = Village();
    player.SetPhase(c.from);
    player.RequestEntry();
    EXPECT_EQ(player.GetPhase(), c.afterEntry);
    EXPECT_TRUE(player.IsEntryRequested());
    // RequestEntry may have moved the phase, so it is set back before Update is tried. The entry
    // request is left standing, and Update has to clear it.
    player.SetPhase(c.from);
    player.Update(0.0f);
    EXPECT_EQ(player.GetPhase(), c.afterUpdate);
    EXPECT_FALSE(player.IsEntryRequested());
}

// An entry request moves only phases 0, 3 and 7, by one. Update moves 1, 4, 5, 8 and 9 by one and
// leaves 0, 3, 6, 7 and 11 where they are.
INSTANTIATE_TEST_SUITE_P(Phases, VillagePhaseTable,
                         ::testing::Values(PhaseCase{0, 1, 0}, PhaseCase{1, 1, 2}, PhaseCase{3, 4, 3},
                                           PhaseCase{4, 4, 5}, PhaseCase{5, 5, 6}, PhaseCase{6, 6, 6},
                                           PhaseCase{7, 8, 7}, PhaseCase{8, 8, 9}, PhaseCase{9, 9, 10},
                                           PhaseCase{11, 11, 11}));

TEST_F(EventRunnerTest, ExecutorsAreRefusedPastSixtyFourAndHandlesCarryTheirGeneration)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event forever{1, {SetFlagStep(1, 0)}};
    forever.steps[0].wait = true;
    forever.steps[0].conditions.push_back(TestFlagCondition(1, 50));
    evdtool::Source source;
    source.events = {forever, {2, {SetFlagStep(1, 1)}}};
    WriteVillage(10, source);
    ASSERT_TRUE(player.Load(0, 10));
    CEventInstance* holding = player.FindEvent(0, 10, 1);
    CEventInstance* quick = player.FindEvent(0, 10, 2);
    CEventExecutorPool& pool = *player.GetExecutorPool();

    // One event may have many executors at once. These five never finish, as flag 50 stays clear,
    // and they occupy slots 0 to 4 in their first generation.
    for (int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(pool.Start(holding), MakeExecutorHandle(1, uint32_t(slot)));
    int32_t handle = -1;
    // The quick event ends within each pool update and frees slot 5, which the next start takes
    // again with a higher generation. An old handle therefore stops resolving even though its slot
    // is reused.
    for (int32_t run = 0; run < 3; ++run) {
        handle = pool.Start(quick);
        EXPECT_NE(pool.Resolve(handle), nullptr);
        pool.Update(0.0f);
        EXPECT_EQ(pool.Resolve(handle), nullptr);
    }
    // The generation is in the upper 16 bits and the slot in the lower: the third use of slot 5
    // gives 3 * 65536 + 5 = 196613.
    EXPECT_EQ(handle, 3 * 65536 + 5);

    // Slots 5 to 63 take the remaining 59 executors; with 64 active the next start returns -1.
    for (int32_t slot = 5; slot < 64; ++slot)
        EXPECT_NE(pool.Start(holding), -1);
    EXPECT_EQ(pool.Start(holding), -1);
    EXPECT_EQ(pool.Start(nullptr), -1);
    EXPECT_EQ(pool.Resolve(-1), nullptr);
    // Slot 64 is just past the pool, and generation 2 does not match slot 0, which is still in its
    // first use.
    EXPECT_EQ(pool.Resolve(MakeExecutorHandle(1, 64)), nullptr);
    EXPECT_EQ(pool.Resolve(MakeExecutorHandle(2, 0)), nullptr);
    EXPECT_NE(pool.Resolve(MakeExecutorHandle(1, 0)), nullptr);
}

TEST_F(EventRunnerTest, RunSubEventWaitsForTheRunningExecutor)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event common{5, {SetFlagStep(1, 0)}};
    // The step waits on flag 60, so the test decides when the executor ends.
    common.steps[0].wait = true;
    common.steps[0].conditions.push_back(TestFlagCondition(1, 60));
    evdtool::Source commons;
    commons.events = {common};
    WriteVillage(3000, commons);
    ASSERT_TRUE(player.Load(0, 3000));
    CEventInstance* starting = LoadOne(player, 10, {1, {SetFlagStep(1, 1)}});
    // Forty bytes are ten 32-bit variables. The first four bytes 7, 0, 0, 0 read as 7, and index
    // 10 is the first past the block.
    const uint8_t block[40] = {7};
    EvdArgs args;
    args.data = block;
    args.size = sizeof(block);

    player.RunSubEvent(3000, 5, starting, args);
    const int32_t first = starting->GetLastExecutor();
    ASSERT_NE(player.GetExecutorPool()->Resolve(first), nullptr);
    CEventExecutor* executor = player.GetExecutorPool()->Resolve(first);
    EXPECT_EQ(executor->GetTriggerKind(), 1);
    EXPECT_EQ(executor->GetTriggerSource(), 1);
    ASSERT_NE(executor->GetVariable(0), nullptr);
    EXPECT_EQ(*executor->GetVariable(0), 7);
    EXPECT_EQ(executor->GetVariable(10), nullptr);

    // The earlier executor is still active, so this call starts nothing: the handle stays the same
    // and the pool still holds one executor.
    player.RunSubEvent(3000, 5, starting, args);
    EXPECT_EQ(starting->GetLastExecutor(), first);
    EXPECT_EQ(player.GetExecutorPool()->GetActiveCount(), 1u);

    player.GetPlayerFlags().Set(60, 1);
    player.Update(0.0f);
    EXPECT_TRUE(player.GetPlayerFlags().Test(0));
    EXPECT_EQ(player.GetExecutorPool()->Resolve(first), nullptr);
    // Flag 60 is cleared again so that the next executor is held at its step and can still be
    // resolved at the end.
    player.GetPlayerFlags().Set(60, 0);
    player.RunSubEvent(3000, 5, starting, args);
    EXPECT_NE(starting->GetLastExecutor(), first);
    EXPECT_NE(player.GetExecutorPool()->Resolve(starting->GetLastExecutor()), nullptr);
}

// Both the ring and an executor refer to an instance of the set. Removal has to clear both, or the
// Update that follows would work on an event the player no longer holds. The instance pointer must
// not be used after the removal either.
TEST_F(EventRunnerTest, RemovingASetDropsItsRingEntriesAndStopsItsExecutors)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event forever{1, {SetFlagStep(1, 0)}};
    forever.steps[0].wait = true;
    forever.steps[0].conditions.push_back(TestFlagCondition(1, 50));
    CEventInstance* instance = LoadOne(player, 10, forever);
    const int32_t handle = player.GetExecutorPool()->Start(instance);
    ASSERT_NE(player.GetExecutorPool()->Resolve(handle), nullptr);
    player.PushTriggered(instance);
    player.RemoveEventSet(0, 10);
    EXPECT_EQ(player.FindEventSet(0, 10), nullptr);
    EXPECT_EQ(player.GetExecutorPool()->Resolve(handle), nullptr);
    player.Update(0.1f);
    // Removing a group that was never loaded does nothing.
    player.RemoveEventSet(0, 99);
    EXPECT_EQ(player.FindEventSet(2, 10), nullptr);
}

// Scope 0 reaches the event's own 8 values, scope 1 the player's 256, scope 2 the village progress
// with 1024, and scope 3 the box named by the trigger with 8 registers. An index past the end or
// an unknown scope gives an empty reference, and writing a flag through it has no effect.
TEST_F(EventRunnerTest, ValueReferencesReachEachScopeUpToItsCapacity)
{
    CGameData& data = BootGameData();
    CVillageEventPlayer& player = Village();
    CEventInstance event(&player, nullptr, nullptr, 1);

    SetFlagRef(0, 7, &event, 1);
    EXPECT_TRUE(TestFlagRef(0, 7, &event));
    SetFlagRef(0, 8, &event, 1);
    EXPECT_FALSE(TestFlagRef(0, 8, &event));
    EXPECT_FALSE(ResolveVariableRef(0, 8, &event));

    SetFlagRef(1, 255, &event, 1);
    EXPECT_TRUE(player.GetPlayerFlags().Test(255));
    // The value 256 leaves the flag clear, as a byte would: 0x100 has 0 in its low eight bits.
    SetFlagRef(1, 255, &event, 256);
    EXPECT_FALSE(TestFlagRef(1, 255, &event));
    ResolveVariableRef(1, 255, &event).Set(9);
    EXPECT_EQ(*player.GetPlayerVariables().ValueAt(255), 9);
    EXPECT_FALSE(ResolveVariableRef(1, 256, &event));

    ResolveVariableRef(2, 1023, &event).Set(-4);
    EXPECT_EQ(*data.GetCurrentVillage()->GetProgress().GetFlags().ValueAt(1023), -4);
    EXPECT_FALSE(ResolveVariableRef(2, 1024, &event));
    SetFlagRef(2, 1023, &event, 1);
    EXPECT_TRUE(data.GetCurrentVillage()->GetProgress().GetFlags().Test(1023));

    // Scope 3 depends on the trigger, so it resolves to nothing until the event has one.
    EXPECT_FALSE(ResolveVariableRef(3, 0, &event));
    // Trigger kind 1 with source 5 selects box 5. Setting flag 2 there gives 1 << 2 = 0x04, while
    // register 7 takes all 32 bits of its value.
    event.SetTrigger(1, 5, -1);
    SetFlagRef(3, 2, &event, 1);
    ResolveVariableRef(3, 7, &event).Set(0x01020304);
    const CItemHolder180* box = data.GetCurrentVillage()->GetStock180(5);
    EXPECT_EQ(box->GetFlags(), 0x04);
    EXPECT_EQ(*box->RegisterAt(7), 0x01020304);
    EXPECT_TRUE(TestFlagRef(3, 2, &event));
    EXPECT_FALSE(ResolveVariableRef(3, 8, &event));
    EXPECT_FALSE(ResolveVariableRef(4, 0, &event));

    CQuestEventPlayer& quest = Quest();
    CEventInstance questEvent(&quest, nullptr, nullptr, 1);
    // The trigger is the same as above, but an event of the quest player has no village box to
    // reach.
    questEvent.SetTrigger(1, 5, -1);
    EXPECT_FALSE(TestFlagRef(3, 2, &questEvent));
    EXPECT_FALSE(ResolveVariableRef(3, 7, &questEvent));
}

TEST_F(EventRunnerTest, TriggerSplitsByKind)
{
    CVillageEventPlayer& player = Village();
    CEventInstance event(&player, nullptr, nullptr, 1);
    // Kind 3 packs two character numbers as high * 10000 + low: 120045 splits into 12 and 45.
    // Asking for the event group of such a trigger gives -1.
    event.SetTrigger(3, 12 * 10000 + 45, -1);
    EXPECT_EQ(GetTriggerCharacterHigh(&event), 12);
    EXPECT_EQ(GetTriggerCharacterLow(&event), 45);
    EXPECT_EQ(GetTriggerEventGroup(&event), -1);
    // Kind 1 packs group * 100000 + number, so 257000700 splits into 2570 and 700. The character
    // getters now give -1, while a null event gives 0.
    event.SetTrigger(1, 2570 * 100000 + 700, -1);
    EXPECT_EQ(GetTriggerEventGroup(&event), 2570);
    EXPECT_EQ(GetTriggerEventNumber(&event), 700);
    EXPECT_EQ(GetTriggerCharacterHigh(&event), -1);
    EXPECT_EQ(GetTriggerCharacterHigh(nullptr), 0);
    EXPECT_EQ(MakeCharacterKey(-1, 3), -1);
}

TEST_F(EventRunnerTest, NineConditionsAreAllTestedInOrder)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0)}};
    for (uint32_t i = 0; i < 9; ++i)
        event.steps[0].conditions.push_back(TestFlagCondition(1, uint16_t(i)));
    CEventInstance* instance = LoadOne(player, 10, event);

    // The vector is static because the test function below captures nothing and must still reach
    // it. It outlives one run of the test, so it is cleared first.
    static std::vector<uint32_t> calls;
    calls.clear();
    static constexpr EventConditionGroup kGroups[] = {
        {2, [](CEventConditionTable& table) {
             table.SetTest(1, [](const EvdConditionRecord*, const EvdArgs& args, CEventInstance*) -> int32_t {
                 calls.push_back(args.U16(2));
                 // The value is not zero, but results are combined as bytes and 0x100 cut to a
                 // byte is 0, so the step must fail. The calls show that all nine tests ran even
                 // though none could pass.
                 return 0x100;
             });
         }}};
    CEventConditionRegistry registry(kGroups, 1);
    registry.Build();
    EXPECT_FALSE(EvaluateEventCondition(&registry, instance));
    EXPECT_EQ(calls, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    registry.Release();

    // A registry without groups finds no test for any of the conditions, and they count as failed.
    CEventConditionRegistry empty(kGroups, 0);
    empty.Build();
    EXPECT_FALSE(EvaluateEventCondition(&empty, instance));
    empty.Release();
}

TEST_F(EventRunnerTest, NegatedMissingTestIsFalse)
{
    CVillageEventPlayer& player = Village();
    evdtool::Event event{1, {SetFlagStep(1, 0)}};
    evdtool::Condition missing;
    // Group 9 has no test under id 99.
    missing.group = 9;
    missing.id = 99;
    // A condition without a test must fail before negation is applied; negating its failure would
    // turn it into a pass.
    missing.negate = true;
    event.steps[0].conditions.push_back(missing);
    event.steps[0].conditions.push_back(TestFlagCondition(1, 3, 1, true));
    // Kind 4 needs all three. Flag 3 is clear, so the negated test for 1 passes, and the test for
    // flag 4 being 0 passes too. The condition without a test alone decides the result.
    event.steps[0].logic = 4;
    event.steps[0].conditions.push_back(TestFlagCondition(1, 4, 0));
    CEventInstance* instance = LoadOne(player, 10, event);
    EXPECT_FALSE(EvaluateEventCondition(player.GetConditionRegistry(), instance));
}

// Each registry has tables of its own, but for groups 2, 3 and 4 they must hold the same handlers
// under every id, empty ids included.
TEST_F(EventRunnerTest, SharedGroupsRunTheSameHandlersInBothRegistries)
{
    CVillageEventPlayer& village = Village();
    CQuestEventPlayer& quest = Quest();
    for (uint32_t group : {2u, 3u, 4u}) {
        ASSERT_NE(village.GetActionRegistry()->GetTable(group), nullptr);
        ASSERT_NE(quest.GetActionRegistry()->GetTable(group), nullptr);
        EXPECT_NE(village.GetActionRegistry()->GetTable(group), quest.GetActionRegistry()->GetTable(group));
        for (uint32_t id = 0; id < 128; ++id) {
            EXPECT_EQ(village.GetActionRegistry()->GetTable(group)->Get(id),
                      quest.GetActionRegistry()->GetTable(group)->Get(id));
            EXPECT_EQ(village.GetConditionRegistry()->GetTable(group)->GetTest(id),
                      quest.GetConditionRegistry()->GetTable(group)->GetTest(id));
        }
    }
    // Group 72 belongs to the village only. Group 43 has a table without any handler, which
    // differs from having no table at all. Group 256 and id 128 are the first past their limits.
    EXPECT_EQ(village.GetActionRegistry()->GetTable(72)->Get(1) != nullptr, true);
    EXPECT_EQ(quest.GetActionRegistry()->GetTable(72), nullptr);
    ASSERT_NE(village.GetActionRegistry()->GetTable(43), nullptr);
    for (uint32_t id = 0; id < 128; ++id)
        EXPECT_EQ(village.GetActionRegistry()->GetTable(43)->Get(id), nullptr);
    EXPECT_EQ(village.GetActionRegistry()->GetTable(256), nullptr);
    EXPECT_EQ(village.GetActionRegistry()->GetTable(3)->Get(128), nullptr);
}

TEST_F(EventRunnerTest, TimerAndVariableCommandsRunThroughEvents)
{
    CVillageEventPlayer& player = Village();
    std::string error;
    // Variable 2 gets INT32_MIN / -1, which wraps to INT32_MIN. The division by constant 0 is
    // refused, so variable 3 keeps its 55. Variable 4 gets 10 - variable 5. The random step covers
    // the full 32-bit range, and timer 16 is past the pool, so starting it must be harmless.
    WriteVillageText(10, R"(
event 1
step SetVariable args=0:u16:1,2:u16:0,4:s32:-2147483648
step SetVariable args=0:u16:1,2:u16:1,4:s32:-1
step CalcVariables args=0:u16:1,2:u16:2,4:u16:1,6:u16:0,8:u16:3,10:u16:1,12:u16:1
step SetVariable args=0:u16:1,2:u16:3,4:s32:55
step CalcVariableConst args=0:u16:1,2:u16:3,4:u16:1,6:u16:0,8:u32:3,12:s32:0
step CalcConstVariable args=0:u16:1,2:u16:4,4:s32:10,8:u16:1,10:u16:1,12:u16:5
step RandomVariable args=0:u16:1,2:u16:6,4:s32:-2147483648,8:s32:2147483647
step StartTimer args=0:u16:2,2:u16:0,4:f32:1.0
step StartTimer args=0:u16:16,2:u16:0,4:f32:1.0
)");
    // Variable 5 is set after loading but before the first Update, since that update runs the
    // whole event; 10 - 3 then gives the 7 expected in variable 4.
    ASSERT_TRUE(player.Load(0, 10));
    *player.GetPlayerVariables().ValueAt(5) = 3;
    player.Update(0.0f);
    const CEventVariableBank& vars = player.GetPlayerVariables();
    EXPECT_EQ(*vars.ValueAt(2), INT32_MIN);
    EXPECT_EQ(*vars.ValueAt(3), 55);
    EXPECT_EQ(*vars.ValueAt(4), 7);
    // Timer 2 counts down from 1.0, so two updates of 0.6 take it below zero and it becomes
    // inactive.
    player.Update(0.6f);
    player.Update(0.6f);
    EXPECT_EQ(player.GetTimers()->Get(2)->GetState(), CEventSlot::kInactive);
}

TEST_F(EventRunnerTest, VillageServicesReachThePlayer)
{
    CEventVillageServices services;
    // No village player has been created yet, so both calls must answer false and not fail.
    EXPECT_FALSE(services.HasVillageEventPlayer());
    EXPECT_FALSE(services.TriggerVillageEvent(10, 1));
    CVillageEventPlayer& player = Village();
    CEventInstance* instance = LoadOne(player, 10, {1, {SetFlagStep(1, 0)}});
    EXPECT_TRUE(services.HasVillageEventPlayer());
    // The time slot is passed on to the player as its phase.
    services.SetEventTimeSlot(3);
    EXPECT_EQ(player.GetPhase(), 3);
    // The event has not been updated since loading, so it accepts the trigger. Coming through the
    // services it gets trigger and origin kind 1, where TriggerEvent on the player gives 2.
    EXPECT_TRUE(services.TriggerVillageEvent(10, 1));
    EXPECT_EQ(instance->GetTriggerKind(), 1);
    EXPECT_EQ(instance->GetOriginKind(), 1);
    // Group 10 has only event 1, so number 2 is not found.
    EXPECT_FALSE(services.TriggerVillageEvent(10, 2));
}

}  // namespace

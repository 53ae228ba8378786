/*
 * Builds small logic programs in memory, packs them into a binder file and drives a runner over
 * them, checking its state, action code, variables and call frames. Build turns nested State lists
 * into a program image, and Load writes that image out, loads it through the binder and puts the
 * runner on program 1. The first fixture answers command ids with stub handlers; the one derived
 * from it puts the real handlers back to test how argument blocks are read. The context outlives a
 * Load, so variables and timers set beforehand are seen by the program loaded next.
 */
#include "ai/AiLogic.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiLogicCommands.h"
#include "binder/BinderWriter.h"
#include "foundation/memory/Heap.h"
#include "foundation/util/LittleEndian.h"
#include "resource/FileDataManager.h"
#include "resource/KeyedDataResource.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Conditions: 1 true, 2 false, 3 integer variable 5 is set; 4 has no handler.
// Actions write their id as the code, except 20 (go to program 2), 21 (call
// program 2), 22 (return) and 23 (set variable 5).
struct Cond
{
    int32_t id;
    std::vector<uint8_t> args = {};
    // Goes into the condition's option block rather than its record; the stub handler never looks
    // at it.
    bool negate = false;
};
struct Act
{
    int32_t id;
    std::vector<Cond> conds;
    std::vector<uint8_t> args = {};
};
struct Trans
{
    uint16_t target;
    // When set, the transitions of the state just entered are tried within the same update.
    bool chain;
    std::vector<Cond> conds;
};
struct State
{
    // An interrupt state runs beside the current state without being entered, so the state number
    // does not change.
    bool interrupt = false;
    std::vector<Act> acts;
    std::vector<Trans> trans;
};

// Lays out a 24-byte header, then one 16-byte record per state, then the blocks those records
// point to. Links are offsets from the start of the image, so they stay right while the image
// grows. The last block written ends the image exactly, with no padding, and the short-block tests
// depend on that.
std::vector<uint8_t> Build(const std::vector<State>& states)
{
    std::vector<uint8_t> image(24 + 16 * states.size(), 0);
    StoreLe32(image.data() + 8, 1);
    StoreLe16(image.data() + 16, static_cast<uint16_t>(states.size()));
    StoreLe32(image.data() + 20, 24);
    // Appends zeroed bytes and returns their offset. The resize may move the storage, so a pointer
    // into the image taken before a call must not be used after it. With one state the first block
    // starts at 24 + 16 = 40.
    auto block = [&image](size_t size) {
        const size_t at = image.size();
        image.resize(at + size, 0);
        return static_cast<uint32_t>(at);
    };
    // Reserves the whole 16-byte-per-entry table first, so the entries stay contiguous, then adds
    // an option block and an argument block for each condition. The arguments come last, so the
    // final condition's arguments can end the image. An empty list still yields an offset, with a
    // count of zero beside it in the owner's record.
    auto conditions = [&](const std::vector<Cond>& list) {
        const uint32_t table = block(16 * list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const uint32_t option = block(16);
            StoreLe32(image.data() + option + 12, list[i].negate ? 1 : 0);
            const uint32_t args = block(list[i].args.size());
            std::copy(list[i].args.begin(), list[i].args.end(), image.begin() + args);
            StoreLe32(image.data() + table + 16 * i, static_cast<uint32_t>(list[i].id));
            StoreLe32(image.data() + table + 16 * i + 8, option);
            StoreLe32(image.data() + table + 16 * i + 12, args);
        }
        return table;
    };
    for (size_t s = 0; s < states.size(); ++s) {
        const uint32_t option = block(8);
        StoreLe32(image.data() + option + 4, states[s].interrupt ? 1 : 0);
        const uint32_t acts = block(32 * states[s].acts.size());
        const uint32_t trans = block(16 * states[s].trans.size());
        // Taken after the three block calls above, since any of them could have moved the image.
        // The counts are single bytes, so a state can hold at most 255 actions and 255
        // transitions.
        uint8_t* record = image.data() + 24 + 16 * s;
        record[2] = static_cast<uint8_t>(states[s].acts.size());
        record[3] = static_cast<uint8_t>(states[s].trans.size());
        StoreLe32(record + 4, option);
        StoreLe32(record + 8, acts);
        StoreLe32(record + 12, trans);
        for (size_t a = 0; a < states[s].acts.size(); ++a) {
            const uint32_t table = conditions(states[s].acts[a].conds);
            const uint32_t args = block(states[s].acts[a].args.size());
            std::copy(states[s].acts[a].args.begin(), states[s].acts[a].args.end(), image.begin() + args);
            // Formed after the condition and argument blocks are in place, for the same reason as
            // the state record. The argument block follows the conditions, so an action's
            // arguments end the image when the last state has no transitions.
            uint8_t* act = image.data() + acts + 32 * a;
            StoreLe32(act, static_cast<uint32_t>(states[s].acts[a].id));
            act[6] = static_cast<uint8_t>(states[s].acts[a].conds.size());
            // Actions get no option block of their own here; the field points at the state's,
            // which keeps it an offset inside the image.
            StoreLe32(act + 8, option);
            StoreLe32(act + 12, args);
            StoreLe32(act + 16, table);
        }
        for (size_t t = 0; t < states[s].trans.size(); ++t) {
            // Conditions last, so a short final argument block ends the image.
            const uint32_t tOption = block(16);
            const uint32_t table = conditions(states[s].trans[t].conds);
            StoreLe32(image.data() + tOption + 12, states[s].trans[t].chain ? 1 : 0);
            uint8_t* tr = image.data() + trans + 16 * t;
            StoreLe16(tr, states[s].trans[t].target);
            tr[2] = static_cast<uint8_t>(states[s].trans[t].conds.size());
            StoreLe32(tr + 4, tOption);
            StoreLe32(tr + 8, table);
        }
    }
    return image;
}

// Id 3 tests whether variable 5 exists and ignores its value, so a stored zero would pass too. An
// id that matches neither test is false, which covers id 2.
bool TestCondition(const CAiLogicRecord& c, CAiPerception*, CAiLogicContext* context)
{
    const int32_t id = static_cast<int32_t>(LoadLe32(c.record));
    int32_t value = 0;
    return id == 1 || (id == 3 && context->GetInt(5, &value));
}

// The flow and variable commands leave the code untouched, so a test can tell them from an action
// that wrote its id. The results of the program switches are dropped here; tests that care about
// them call the runner directly.
void TestAction(int32_t* code, const CAiLogicRecord& a, CAiPerception*, CAiLogicContext* context)
{
    const int32_t id = static_cast<int32_t>(LoadLe32(a.record));
    int32_t out = 0;
    CAiLogicRunner* runner = context->GetRunner();
    if (id == 20)
        runner->GotoProgram(2, 0, &out);
    else if (id == 21)
        runner->CallProgram(2, 0, &out);
    else if (id == 22)
        runner->ReturnFromProgram(&out);
    else if (id == 23)
        context->SetInt(5, 1);
    else
        *code = id;
}

// Id 4 gets a null handler, which is how the tests reach the missing-handler case.
AiConditionHandler ConditionLookup(int32_t id) { return id >= 1 && id <= 3 ? TestCondition : nullptr; }
AiActionHandler ActionLookup(int32_t) { return TestAction; }

class AiLogicRunnerTest : public paramtest::ParamTest
{
protected:
    // The order matters: the file data manager needs the base fixture's heaps, and its buckets
    // must exist before a binder is loaded.
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        SetAiCommandLookups(ActionLookup, ConditionLookup);
        binderStore = std::make_unique<CAiLogicBinder>();  // once the heaps exist
    }
    // Undoes SetUp in reverse. The programs are unloaded while the file data manager still exists,
    // and the stub lookups are removed so they do not leak into tests of other fixtures.
    void TearDown() override
    {
        SetAiCommandLookups(nullptr, nullptr);
        binder().Unload();
        binderStore.reset();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // Program 1 and, when given, program 2; the runner starts on program 1.
    void Load(const std::vector<State>& first, const std::vector<State>& second = {})
    {
        // A fresh runner: the old one's program goes with the unload.
        std::destroy_at(&runner);
        // Rebuilt in place because the runner is a plain member. Its call frames and switch flags
        // start afresh, while the context next to it keeps its variables and timers.
        std::construct_at(&runner);
        binder().Unload();
        CBinderWriter writer;
        writer.AddEntry(0, "com0001.stm", Build(first));
        if (!second.empty())
            writer.AddEntry(1, "com0002.stm", Build(second));
        WriteFile("host/AI/test_logic.bnd", writer.Build());
        // A failed ASSERT here leaves Load but not the test that called it.
        ASSERT_TRUE(binder().AllocateBuckets());
        ASSERT_GT(binder().Load(area, "game:/AI/test_logic.bnd", ::GetHeap(kHeapGameResource)), 0);
        // Bind comes before SwitchProgram because the switch looks programs up in the bound
        // binder; the reset then enters the first state and reports success as 1.
        runner.Bind(&perception, &context, &binder(), 1);
        runner.SwitchProgram(1);
        ASSERT_EQ(runner.ResetToFirstState(), 1);
    }

    CAiLogicBinder& binder() { return *binderStore; }
    std::unique_ptr<CAiLogicBinder> binderStore;
    CStmDataResource* area[4] = {};
    CAiPerception perception;
    CAiLogicContext context;
    CAiLogicRunner runner;
};

// In state 0 the false condition rules out state 3, and the empty list of the second transition
// passes at once. Its chain flag lets state 1 be tried in the same update, which ends in state 2.
// The update that enters a state adds none of its step to the time in state, so the later 0.5 and
// 0.25 give 0.75.
TEST_F(AiLogicRunnerTest, TransitionsTakeTheFirstPassingOneAndChainInOneUpdate)
{
    // 0 -> (false to 3, chained to 1, to 2); 1 -> chained to 2; 2 bare; 3 bare.
    Load({{false, {}, {{3, false, {{2}}}, {1, true, {}}, {2, false, {}}}}, {false, {}, {{2, false, {{1}}}}}, {}, {}});
    EXPECT_EQ(runner.Update(0.5f), 0);
    EXPECT_EQ(runner.GetStateNumber(), 2);
    EXPECT_FLOAT_EQ(context.GetTimeInState(), 0.0f);
    runner.Update(0.5f);
    runner.Update(0.25f);
    EXPECT_EQ(runner.GetStateNumber(), 2);
    EXPECT_FLOAT_EQ(context.GetTimeInState(), 0.75f);
}

// Without a cap two states chained to each other would loop forever inside one update. Actions run
// once the transitions have settled, so state 0's code 10 is the result and state 1's 11 is not
// written.
TEST_F(AiLogicRunnerTest, AChainCycleStopsAtThePassCap)
{
    Load({{false, {{10, {}}}, {{1, true, {}}}}, {false, {{11, {}}}, {{0, true, {}}}}});
    EXPECT_EQ(runner.Update(0.1f), 1);  // two passes: 0 -> 1 -> 0
    EXPECT_EQ(runner.GetStateNumber(), 0);
    EXPECT_EQ(runner.GetActionCode(), 10);
}

TEST_F(AiLogicRunnerTest, ActionsRunInOrderAndFailedListsSkip)
{
    // The later code stands; a missing condition handler fails its list even
    // after a passing one.
    Load({{false, {{10, {}}, {11, {{1}}}, {12, {{1}, {4}}}, {13, {{2}}}}, {}}});
    // Two actions ran, 10 and then 11, yet the result is 1: it tells whether an action ran, not
    // how many did.
    EXPECT_EQ(runner.Update(0.1f), 1);
    EXPECT_EQ(runner.GetActionCode(), 11);
}

TEST_F(AiLogicRunnerTest, ARunningInterruptSuppressesTheStateActions)
{
    // States 1 and 2 are interrupts, and they are visited in state order. On the first update
    // state 1 finds variable 5 unset before state 2 sets it, so code 30 appears one update later.
    Load({{false, {{10, {}}}, {}}, {true, {{30, {{3}}}}, {}}, {true, {{23, {}}}, {}}});
    EXPECT_EQ(runner.GetInterruptCount(), 2u);
    // State 1's interrupt waits for the variable state 2's sets; state 0's
    // action never runs while either runs.
    EXPECT_EQ(runner.Update(0.1f), 1);
    EXPECT_EQ(runner.GetActionCode(), 0);
    EXPECT_EQ(runner.Update(0.1f), 1);
    EXPECT_EQ(runner.GetActionCode(), 30);
    EXPECT_EQ(runner.GetStateNumber(), 0);
}

// Switching to the running program changes nothing and keeps its interrupts, and asking for a
// missing program leaves the current one in place. Program 1 has one interrupt state and program 2
// has none, so the interrupt count shows which program the list was built from.
TEST_F(AiLogicRunnerTest, SwitchingKeepsOrFindsPrograms)
{
    Load({{true, {}, {}}}, {{}, {}});
    runner.Update(0.0f);
    runner.SwitchProgram(1);
    EXPECT_FALSE(runner.WasProgramSwitched());
    EXPECT_EQ(runner.GetInterruptCount(), 1u);
    runner.SwitchProgram(9);
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);
    int32_t out = 0;
    EXPECT_FALSE(runner.GotoProgram(9, 0, &out));
    EXPECT_EQ(out, CAiLogicRunner::kGotoMissing);
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);
    EXPECT_TRUE(runner.GotoProgram(2, 1, &out));
    EXPECT_EQ(out, CAiLogicRunner::kGotoDone);
    EXPECT_EQ(runner.GetStateNumber(), 1);
    EXPECT_EQ(runner.GetInterruptCount(), 0u);
    EXPECT_TRUE(runner.GotoProgram(1, 7, &out));  // no state 7: the first
    EXPECT_EQ(runner.GetStateNumber(), 0);
}

// With no call made there is no frame to return to, so the first return is refused and the program
// stays.
TEST_F(AiLogicRunnerTest, CallsSaveAndReturnRestoresTheCallersVariables)
{
    Load({{}, {}}, {{}});
    int32_t out = 0;
    EXPECT_FALSE(runner.ReturnFromProgram(&out));
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);

    context.SetInt(1, 11);
    // Moves to state 1 first, so the later check proves that the return restores the calling state
    // and not merely the first one.
    runner.GotoProgram(1, 1, &out);
    ASSERT_TRUE(runner.CallProgram(2, 0, &out));
    context.SetInt(2, 22);  // set by the callee
    int32_t value = 0;
    // The callee still sees the caller's variables; it is the return that throws away what the
    // callee added, here variable 2.
    EXPECT_TRUE(context.GetInt(1, &value));
    ASSERT_TRUE(runner.ReturnFromProgram(&out));
    EXPECT_EQ(out, CAiLogicRunner::kGotoDone);
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);
    EXPECT_EQ(runner.GetStateNumber(), 1);
    EXPECT_TRUE(context.GetInt(1, &value));
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(context.GetInt(2, &value));
    EXPECT_FALSE(runner.CallProgram(2, 0, &out));  // right after a return

    runner.ClearCallStack();
    for (int i = 0; i < 30; ++i)
        context.SetInt(100 + i, i);
    context.SetInt(200, 1);  // the 31st is dropped
    EXPECT_FALSE(context.GetInt(200, &value));
}

// The calls alternate between programs 2 and 1, so each one leaves the program that is running.
// Calls go on succeeding when the stack is full, but the depth stays at kCallDepth.
TEST_F(AiLogicRunnerTest, AFifthCallRunsWithoutAFrame)
{
    Load({{}}, {{}});
    int32_t out = 0;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(runner.CallProgram(i % 2 == 0 ? 2 : 1, 0, &out));
    EXPECT_EQ(runner.GetCallDepth(), CAiLogicRunner::kCallDepth);
}

// Packs 32-bit words in little-endian order, the form in which argument blocks are read.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes(4 * words.size());
    size_t at = 0;
    for (int32_t w : words) {
        StoreLe32(bytes.data() + at, static_cast<uint32_t>(w));
        at += 4;
    }
    return bytes;
}

// Builds a variable key followed by a float bound. The second word is first written as zero and
// then overwritten with the float's bits, since Words takes integers.
std::vector<uint8_t> KeyFloat(int32_t key, float value)
{
    std::vector<uint8_t> bytes = Words({key, 0});
    StoreLe32(bytes.data() + 4, std::bit_cast<uint32_t>(value));
    return bytes;
}

class AiLogicCommandsTest : public AiLogicRunnerTest
{
protected:
    // The base SetUp installs the stubs, so clearing the lookups has to come after it. Null
    // lookups bring the built-in handlers back.
    void SetUp() override
    {
        AiLogicRunnerTest::SetUp();
        SetAiCommandLookups(nullptr, nullptr);
    }
    // Whether the condition lets state 0 move on to state 1.
    bool Passes(const Cond& condition)
    {
        Load({{false, {}, {{1, false, {condition}}}}, {}});
        runner.Update(0.0f);
        return runner.GetStateNumber() == 1;
    }
};

// Negation does not simply flip the outcome: 998 with its flag set stays true when negated, and an
// id without a handler stays false. A missing variable is an ordinary false, so negating 660 there
// gives true. In the 662 rows the values less than one away from 3 pass, and 4.0, exactly one
// away, fails.
TEST_F(AiLogicCommandsTest, ConditionsReadTheirBlocksAndNegation)
{
    const struct
    {
        const char* name;
        float variable;  // NaN: no variable
        Cond condition;
        bool expected;
    } cases[] = {
        {"998 set", NAN, {998, Words({1})}, true},
        {"998 set, negated: still true", NAN, {998, Words({1}), true}, true},
        {"998 clear", NAN, {998, Words({0})}, false},
        {"998 clear, negated", NAN, {998, Words({0}), true}, true},
        {"617 has no handler", NAN, {617, Words({1})}, false},
        {"617 negated has no handler", NAN, {617, Words({1}), true}, false},
        {"662 3.0000001 against 3", 3.0000001f, {662, Words({9, 3})}, true},
        {"662 3.9 against 3", 3.9f, {662, Words({9, 3})}, true},
        {"662 2.1 against 3", 2.1f, {662, Words({9, 3})}, true},
        {"662 4.0 against 3", 4.0f, {662, Words({9, 3})}, false},
        {"660 missing", NAN, {660, KeyFloat(9, 1.0f)}, false},
        {"660 missing, negated", NAN, {660, KeyFloat(9, 1.0f), true}, true},
        {"660 2.5 at least 2.5", 2.5f, {660, KeyFloat(9, 2.5f)}, true},
        {"661 2.5 below 2.5", 2.5f, {661, KeyFloat(9, 2.5f)}, false},
        {"799 nothing returned", NAN, {799, Words({0})}, false},
    };
    for (const auto& c : cases) {
        context.ClearVariables();
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        if (!std::isnan(c.variable))
            context.SetFloat(9, c.variable);
        EXPECT_EQ(Passes(c.condition), c.expected) << c.name;
    }
}

// The mirror of KeyFloat: the float bound comes first and the timer index second.
std::vector<uint8_t> FloatInt(float value, int32_t index)
{
    std::vector<uint8_t> bytes = Words({0, index});
    StoreLe32(bytes.data(), std::bit_cast<uint32_t>(value));
    return bytes;
}

// Timer 2 stands at 3.5. Command 673 passes at a bound of 3.5 and fails at 3.6, while 674 passes
// at 3.6. For 675 a bound of 2.6 is 0.9 away and passes, but 2.5 is exactly 1.0 away and fails.
// Indexes 5 and -1 are false even against a bound of zero, which a running timer would meet.
TEST_F(AiLogicCommandsTest, TimersCompareAndIgnoreBadIndexes)
{
    context.StartTimer(2);
    context.AdvanceTimer(2, 3.5f);
    const struct
    {
        Cond condition;
        bool expected;
    } cases[] = {
        {{673, FloatInt(3.5f, 2)}, true},  {{673, FloatInt(3.6f, 2)}, false},  {{674, FloatInt(3.6f, 2)}, true},
        {{675, FloatInt(2.6f, 2)}, true},  {{675, FloatInt(2.5f, 2)}, false},  {{675, FloatInt(NAN, 2)}, false},
        {{673, FloatInt(0.0f, 5)}, false}, {{673, FloatInt(0.0f, -1)}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Passes(c.condition), c.expected)
            << c.condition.id << " index " << LoadLe32(c.condition.args.data() + 4);
}

TEST_F(AiLogicCommandsTest, AShortArgumentBlockAtTheImageEndIsNeverRead)
{
    const std::vector<uint8_t> image = Build({{false, {}, {{1, false, {{998, {1, 0}}}}}}});
    // The program points into the caller's image, as the address check below shows, so the image
    // must outlive it; declaring it second ensures that.
    CStmDataResource program;
    ASSERT_TRUE(program.Load(image.data(), static_cast<uint32_t>(image.size()), nullptr, false));
    const CAiLogicRecord condition{&program, program.GetD(0, 0, 0)};
    ASSERT_NE(condition.record, nullptr);
    // The block holds two bytes at the very end. Asking for two returns their address, and asking
    // for four returns null. The real 998 handler is therefore false, although the first stored
    // byte is 1.
    EXPECT_EQ(AiLogicBlock(condition, 12, 2), image.data() + image.size() - 2);
    EXPECT_EQ(AiLogicBlock(condition, 12, 4), nullptr);
    EXPECT_FALSE(AiCommandHandlerB(998)(condition, &perception, &context));
}

// An integer variable is compared with the bound turned into an integer: 5.9 becomes 5, so 5
// passes. 1e10 does not fit in 32 bits and is clamped, which leaves a bound far above 5. A NaN
// bound ends up no higher than 5 and passes.
TEST_F(AiLogicCommandsTest, IntegerVariablesCompareAgainstClampedBounds)
{
    context.SetInt(9, 5);
    EXPECT_TRUE(Passes({660, KeyFloat(9, 5.9f)}));
    EXPECT_FALSE(Passes({660, KeyFloat(9, 1e10f)}));
    EXPECT_TRUE(Passes({660, KeyFloat(9, NAN)}));
    EXPECT_TRUE(Passes({662, Words({9, 5})}));
}

TEST_F(AiLogicCommandsTest, ACallHandsVariablesOverAndTheReturnValueComesBack)
{
    // The target program and state are followed by eight slots of three words: key, type and
    // value. Slot one hands over variable 7 as the integer 5. Slot two has type -1, so variable 8
    // is never set.
    std::vector<uint8_t> call = Words({2, 0});
    const std::vector<uint8_t> slots[8] = {Words({7, 0, 5}),  Words({8, -1, 5}), Words({-1, 0, 5}), Words({0, -1, 0}),
                                           Words({0, -1, 0}), Words({0, -1, 0}), Words({0, -1, 0}), Words({0, -1, 0})};
    for (const auto& slot : slots)
        call.insert(call.end(), slot.begin(), slot.end());
    // Ids of actions and conditions are separate sets: action 799 returns a value, while condition
    // 799 tests the value returned. Transitions are tried before actions, so in the second update
    // program 2 moves to state 1 and runs its return at once.
    Load({{false, {{798, {}, call}}, {{1, false, {{799, Words({0x00030001})}}}}}, {}},
         {{false, {}, {{1, false, {{660, KeyFloat(7, 5.0f)}}}}}, {false, {{799, {}, Words({3})}}, {}}});
    runner.Update(0.1f);  // calls program 2
    EXPECT_EQ(runner.GetProgram().logicIndex, 2);
    int32_t value = 0;
    EXPECT_TRUE(context.GetInt(7, &value));
    EXPECT_FALSE(context.GetInt(8, &value));
    runner.Update(0.1f);  // sees variable 7, returns 3
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);
    EXPECT_EQ(context.GetReturnValue(), 3);
    // Variable 7 was handed over for the call, so it disappears with the callee's other variables
    // when the caller's are restored.
    EXPECT_FALSE(context.GetInt(7, &value));
    runner.Update(0.1f);  // refuses a second call, takes the return
    EXPECT_EQ(runner.GetProgram().logicIndex, 1);
    EXPECT_EQ(runner.GetStateNumber(), 1);
}

// Packs a 16-bit argument with its low byte first: 2 becomes 02 00.
std::vector<uint8_t> Short(int16_t value)
{
    return {static_cast<uint8_t>(value & 0xff), static_cast<uint8_t>(value >> 8)};
}

// The upper bound comes before the lower one, the reverse of the usual order.
std::vector<uint8_t> RandomArgs(int32_t key, int32_t type, float high, float low)
{
    std::vector<uint8_t> bytes = Words({key, type, 0, 0});
    StoreLe32(bytes.data() + 8, std::bit_cast<uint32_t>(high));
    StoreLe32(bytes.data() + 12, std::bit_cast<uint32_t>(low));
    return bytes;
}

TEST_F(AiLogicCommandsTest, ActionsWriteCodesAndVariables)
{
    // 610 with choice 2 keeps the earlier code; 660 without stock takes the
    // fallback group.
    Load({{false, {{606, {}}, {610, {}, Short(2)}, {652, {}, Words({40})}}, {}}});
    EXPECT_EQ(runner.Update(0.1f), 1);
    EXPECT_EQ(runner.GetActionCode(), 4800);
    // Stepping a variable that does not exist does not create it.
    EXPECT_EQ(context.FindVariable(40), nullptr);
    Load({{false, {{610, {}, Short(1)}, {660, {}, Words({1, 2, 3, 21})}}, {}}});
    runner.Update(0.1f);
    // The fallback group is the last word, 21, and the code is sixteen times that, 336, replacing
    // what 610 wrote.
    EXPECT_EQ(runner.GetActionCode(), 21 * 16);

    std::vector<uint8_t> step = Words({5, 0, 0});
    StoreLe32(step.data() + 8, std::bit_cast<uint32_t>(2.7f));
    std::vector<uint8_t> set = Words({6, 1, 0});
    StoreLe32(set.data() + 8, std::bit_cast<uint32_t>(1.5f));
    // The second word is the type, 0 for integer and 1 for float. Variable 5 goes from 10 to 12,
    // because a step of 2.7 is cut to 2 for an integer, and 653 takes one off to leave 11.
    // Variable 6 is a float, so 652 raises it from 1.5 to 2.5.
    Load(
        {{false,
          {{651, {}, Words({5, 0, 10})}, {654, {}, step}, {653, {}, Words({5})}, {651, {}, set}, {652, {}, Words({6})}},
          {}}});
    runner.Update(0.1f);
    int32_t whole = 0;
    float part = 0.0f;
    EXPECT_TRUE(context.GetInt(5, &whole));
    EXPECT_EQ(whole, 11);
    EXPECT_TRUE(context.GetFloat(6, &part));
    EXPECT_FLOAT_EQ(part, 2.5f);
}

TEST_F(AiLogicCommandsTest, RandomIntegerVariablesDrawWithinTruncatedBounds)
{
    // The bounds 5.2 and 3.9 are cut to 5 and 3, and both ends can be drawn, so the results are 3,
    // 4 and 5. With 300 draws the chance of missing one of them is negligible.
    Load({{false, {{650, {}, RandomArgs(1, 0, 5.2f, 3.9f)}, {650, {}, RandomArgs(2, 0, 1.0f, 8.0f)}}, {}}});
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        runner.Update(0.1f);
        int32_t value = 0;
        ASSERT_TRUE(context.GetInt(1, &value));
        // These two checks must stay ahead of the array write: they end the test before a value
        // outside 3 to 5 could index past the three flags.
        ASSERT_GE(value, 3);
        ASSERT_LE(value, 5);
        seen[value - 3] = true;
        ASSERT_TRUE(context.GetInt(2, &value));
        ASSERT_EQ(value, 8);  // high below low takes low
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(AiLogicCommandsTest, ShortBlocksDoNothingAndAreFalseEvenNegated)
{
    // 651 reads 12 bytes and 660 eight: each block ends the image short.
    Load({{false, {{651, {}, Words({5, 0})}}, {}}});
    EXPECT_EQ(AiCountShortBlocks(*runner.GetProgram().program), 1);
    EXPECT_EQ(runner.Update(0.1f), 1);  // its (empty) conditions passed
    EXPECT_EQ(context.FindVariable(5), nullptr);
    // Variable 9 is 0.0, so against a bound of 0.5 the full block is false and negation lets
    // action 606 run. The four-byte block cannot be read, and that failure is not negated, so no
    // action runs.
    for (const bool shortBlock : {true, false}) {
        Load({{false, {{606, {{660, shortBlock ? Words({9}) : KeyFloat(9, 0.5f), true}}}}, {}}});
        context.SetFloat(9, 0.0f);
        EXPECT_EQ(AiCountShortBlocks(*runner.GetProgram().program), shortBlock ? 1 : 0);
        EXPECT_EQ(runner.Update(0.1f), shortBlock ? 0 : 1);
    }
}

TEST_F(AiLogicRunnerTest, MalformedProgramsAreRefusedWithOneDiagnosticNamingTheirEntry)
{
    std::vector<uint8_t> good = Build({{false, {{10, {{1}}}}, {{0, false, {{1}}}}}});
    std::vector<uint8_t> version = good;
    StoreLe32(version.data() + 8, 2);
    // Each damaged copy breaks one bound. Here 200 states would need 24 + 16 * 200 = 3224 bytes,
    // far more than the image holds.
    std::vector<uint8_t> stateTable = good;
    StoreLe16(stateTable.data() + 16, 200);
    std::vector<uint8_t> records = good;
    // Moves the state's action table to eight bytes before the end, where a 32-byte action record
    // cannot fit.
    StoreLe32(records.data() + 24 + 8, static_cast<uint32_t>(good.size()) - 8);
    std::vector<uint8_t> conditions = good;
    conditions[24 + 3] = 0;  // no transition, and the action's table moved past the end
    StoreLe32(conditions.data() + LoadLe32(good.data() + 24 + 8) + 16, static_cast<uint32_t>(good.size()) - 4);
    CBinderWriter writer;
    writer.AddEntry(0, "com0001.stm", good);
    writer.AddEntry(1, "com0002.stm", version);
    writer.AddEntry(2, "com0003.stm", stateTable);
    writer.AddEntry(3, "com0004.stm", records);
    writer.AddEntry(4, "com0005.stm", conditions);
    WriteFile("host/AI/bad_logic.bnd", writer.Build());
    ASSERT_TRUE(binder().AllocateBuckets());
    // No fatal assertion stands between the capture and its read, so the capture is ended even
    // when the load result is wrong.
    testing::internal::CaptureStderr();
    // The result counts the programs accepted, so four refused entries do not fail the binder as a
    // whole.
    EXPECT_EQ(binder().Load(area, "game:/AI/bad_logic.bnd", ::GetHeap(kHeapGameResource)), 1);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(binder().Find(1), nullptr);
    for (int32_t index = 2; index <= 5; ++index) {
        const std::string entry = "com000" + std::to_string(index) + ".stm refused";
        EXPECT_EQ(binder().Find(index), nullptr) << index;
        const size_t at = diagnostics.find(entry);
        EXPECT_NE(at, std::string::npos) << index;
        // Searching again from just past the first match shows that an entry is reported once.
        EXPECT_EQ(diagnostics.find(entry, at + 1), std::string::npos) << index;
    }
    EXPECT_NE(diagnostics.find("com0002.stm refused: its version is not 1"), std::string::npos);
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 4);
    binder().Release(area[0]);
}

}  // namespace

/*
 * Drives the state table runner through small tables built in memory and checks which state it
 * ends in, the order of its hooks, its change counter and its time in the state. A test runner
 * replaces the condition and hook methods, so the outcome of a condition depends only on its kind
 * and each state change leaves a trace in a log. One Update may make several passes, since the
 * update hook can ask for another, and a good part of the tests is about what that does to time
 * and to pending requests.
 */
#include "chr/action/StateTableRunner.h"

#include "chract/ActionFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Conditions of kind 1 pass, others fail; the hooks are recorded.
class TestRunner final : public CStateTableRunner
{
public:
    // One letter and a motion id per hook call. Table() makes the motion id equal to the state
    // index, so "L0E2" reads as left state 0, then entered state 2.
    std::string log;
    int32_t rerunsWanted = 0;
    bool rerunForEver = false;

    // Puts the runner straight into a state without the enter hook, which is why the expected logs
    // begin with a leave. The record is refreshed last because it depends on the table and the
    // index set before it.
    void Begin(const CStateTableView& table, int32_t current)
    {
        Start(table);
        SetCurrentState(current);
        RefreshCurrentRecord();
    }

protected:
    bool TestCondition(const CStateConditionRef& c, float) override { return c.GetKind() == 1; }
    uint8_t ConditionValue(const CStateConditionRef&) override { return 7; }
    void OnEnterState(const CStateRecordRef& s) override { log += "E" + std::to_string(s.GetMotionId()); }
    void OnLeaveState(const CStateRecordRef& s) override { log += "L" + std::to_string(s.GetMotionId()); }
    bool OnUpdateState(const CStateRecordRef&, float) override
    {
        if (rerunForEver)
            return true;
        // With 1 wanted, the first pass returns true and leaves 0, and the second returns false
        // and leaves -1. The count keeps falling on later updates, so a test sets it directly
        // before the update it is meant for.
        return rerunsWanted-- > 0;
    }
};

// The first number is the kind, the only thing TestCondition looks at.
chract::Condition Pass() { return {1, true, 0, std::nullopt}; }
chract::Condition Fail() { return {0, true, 0, std::nullopt}; }

// States 0 .. n-1 with their own index as motion id.
std::vector<uint8_t> Table(std::vector<chract::State> states)
{
    chract::ActionFile file;
    for (size_t i = 0; i < states.size(); ++i)
        states[i].motionId = int16_t(i);
    file.states = std::move(states);
    std::vector<uint8_t> image;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(chract::Write(file, &image, &error));
    return image;
}

chract::State State(std::vector<chract::Transition> transitions = {}, int16_t kind = 0)
{
    chract::State s;
    s.actionKind = kind;
    s.transitions = std::move(transitions);
    return s;
}

// The first transition fails and the second passes. The third has no conditions and would pass
// too, but comes too late to be taken.
TEST(StateTableRunnerTest, TheFirstPassingTransitionWins)
{
    const auto image = Table({State({{1, {Fail()}}, {2, {Pass()}}, {3, {}}}), State(), State(), State()});
    TestRunner runner;
    runner.Begin(CStateTableView(image.data(), uint32_t(image.size())), 0);
    runner.Update(0.1f);
    EXPECT_EQ(runner.GetCurrentState(), 2);
    EXPECT_EQ(runner.GetEnteredBy(), 7);  // one condition: its value
    EXPECT_EQ(runner.log, "L0E2");
}

struct RunnerCase
{
    const char* name;
    std::vector<chract::State> states;
    std::vector<int32_t> requests;  // made before the update, in order
    bool transitionsEnabled;
    int32_t expectedState;
    const char* expectedLog;
};

class StateTableRunnerCaseTest : public ::testing::TestWithParam<RunnerCase>
{};

TEST_P(StateTableRunnerCaseTest, OneUpdate)
{
    const RunnerCase& c = GetParam();
    const auto image = Table(c.states);
    TestRunner runner;
    runner.Begin(CStateTableView(image.data(), uint32_t(image.size())), 0);
    runner.SetTransitionsEnabled(c.transitionsEnabled);
    // The runner holds a single request, so a later call replaces an earlier one.
    for (int32_t r : c.requests)
        runner.SetRequestedState(r);
    runner.Update(0.1f);
    EXPECT_EQ(runner.GetCurrentState(), c.expectedState);
    EXPECT_EQ(runner.log, c.expectedLog);
    // The request is used up by the update whether it was followed or dropped, so a bad one is not
    // tried again.
    EXPECT_EQ(runner.GetRequestedState(), -1);
}

// The names become parts of the test names, so they must be unique and use only letters, digits
// and underscores. Where a case has both a request and a transition that would pass, as in
// request_of_current_re_enters, the request wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTableRunnerCaseTest,
    ::testing::Values(
        RunnerCase{"both_pass_take_0", {State({{1, {Pass()}}, {2, {Pass()}}}), State(), State()}, {}, true, 1, "L0E1"},
        RunnerCase{"no_conditions_pass_at_once", {State({{1, {}}}), State()}, {}, true, 1, "L0E1"},
        RunnerCase{"all_conditions_must_pass", {State({{1, {Pass(), Fail()}}}), State()}, {}, true, 0, ""},
        RunnerCase{"later_request_wins", {State(), State(), State()}, {1, 2}, true, 2, "L0E2"},
        RunnerCase{"request_of_current_re_enters", {State({{1, {}}}), State()}, {0}, true, 0, "L0E0"},
        RunnerCase{"disabled_transitions_take_requests", {State({{1, {}}}), State(), State()}, {2}, false, 2, "L0E2"},
        RunnerCase{"disabled_transitions_take_no_transition", {State({{1, {}}}), State()}, {}, false, 0, ""},
        RunnerCase{"request_outside_dropped", {State(), State()}, {9}, true, 0, ""},
        RunnerCase{"request_of_disabled_dropped", {State(), State({}, -2)}, {1}, true, 0, ""},
        RunnerCase{"target_outside_is_no_change", {State({{40, {}}})}, {}, true, 0, ""}),
    [](const ::testing::TestParamInfo<RunnerCase>& info) { return std::string(info.param.name); });

// Requesting the current state counts as a change, so one state is enough. The 254th change gives
// 254 and the 255th wraps to 0 without showing 255.
TEST(StateTableRunnerTest, TheCounterSkips255)
{
    const auto image = Table({State()});
    TestRunner runner;
    runner.Begin(CStateTableView(image.data(), uint32_t(image.size())), 0);
    std::vector<int> seen;
    for (int i = 0; i < 255; ++i) {
        runner.SetRequestedState(0);
        runner.Update(0.0f);
        if (i >= 252)
            seen.push_back(runner.GetChangeCounter());
    }
    EXPECT_EQ(seen, (std::vector<int>{253, 254, 0}));
}

TEST(StateTableRunnerTest, TimeInStateAfterOneRerun)
{
    // Nothing changes: old + 2 dt.
    auto image = Table({State(), State()});
    TestRunner runner;
    runner.Begin(CStateTableView(image.data(), uint32_t(image.size())), 0);
    // Gives the state an age of 0.5 s first; the next update adds 0.25 in each of its two passes,
    // which makes 1.0.
    runner.Update(0.5f);
    runner.rerunsWanted = 1;
    runner.Update(0.25f);
    EXPECT_FLOAT_EQ(runner.GetTimeInState(), 1.0f);

    // Changed in the first pass: dt.
    runner.rerunsWanted = 1;
    runner.SetRequestedState(1);
    runner.Update(0.25f);
    EXPECT_FLOAT_EQ(runner.GetTimeInState(), 0.25f);

    // Changed in the second pass (a transition after 0.3 s would need a
    // timed condition; a request made between the passes stands in): 0.
    class RequestingRunner final : public CStateTableRunner
    {
    public:
        // The request is made in the first pass only and true asks for a second pass within the
        // same Update. That pass enters state 1, and with no pass after it no time is added.
        int pass = 0;
        void Begin(const CStateTableView& t)
        {
            Start(t);
            SetCurrentState(0);
            RefreshCurrentRecord();
        }

    protected:
        bool TestCondition(const CStateConditionRef&, float) override { return false; }
        uint8_t ConditionValue(const CStateConditionRef&) override { return 0; }
        bool OnUpdateState(const CStateRecordRef&, float) override
        {
            if (pass++ == 0) {
                SetRequestedState(1);
                return true;
            }
            return false;
        }
    } requesting;
    requesting.Begin(CStateTableView(image.data(), uint32_t(image.size())));
    requesting.Update(0.25f);
    EXPECT_EQ(requesting.GetCurrentState(), 1);
    EXPECT_FLOAT_EQ(requesting.GetTimeInState(), 0.0f);
}

TEST(StateTableRunnerTest, AHookThatAlwaysAsksIsCutAtTheBound)
{
    const auto image = Table({State({}, 112)});
    TestRunner runner;
    runner.Begin(CStateTableView(image.data(), uint32_t(image.size())), 0);
    runner.rerunForEver = true;
    runner.Update(0.01f);
    EXPECT_EQ(runner.GetLastPassCount(), CStateTableRunner::kMaxPassesPerUpdate);
    // Each pass adds the whole time step, so a cut-off update ages the state by one step per pass.
    EXPECT_FLOAT_EQ(runner.GetTimeInState(), 0.01f * CStateTableRunner::kMaxPassesPerUpdate);
}

// Start was not called, so the request for state 0 has no table to be checked against; the update
// makes no pass and the state stays at -1.
TEST(StateTableRunnerTest, WithoutATableNothingRuns)
{
    TestRunner runner;
    runner.SetRequestedState(0);
    runner.Update(1.0f);
    EXPECT_EQ(runner.GetCurrentState(), -1);
    EXPECT_EQ(runner.GetLastPassCount(), 0);
}

}  // namespace

/*
 * Fixes when CTaskList tells its tasks that they enter, run, draw or leave, and how CStepSequence
 * moves through its step and draw tables. Add and Remove only queue a request; the next Update
 * applies the queues and then walks the tasks by priority, while RemoveNow acts at once. The tasks
 * write to one shared log, and Take empties it, so each expectation covers what happened since the
 * previous Take.
 */
#include "app/task/StepSequence.h"
#include "app/task/TaskList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A task that logs what the list does to it.
class Probe : public CSequence
{
public:
    // The default priority is shared, so probes built without one run in the order they were
    // added.
    Probe(Log& log, std::string name, uint8_t priority = 127) : CSequence(priority), m_log(log), m_name(std::move(name))
    {
    }

    void Update(float) override
    {
        // Logged before the hook runs, so whatever the hook causes appears after this task's own
        // line.
        m_log.push_back(m_name + ".Update");
        if (onUpdate)
            onUpdate();
    }
    void OnAdd() override
    {
        m_log.push_back(m_name + ".OnAdd");
        if (onAdd)
            onAdd();
    }
    void OnRemove() override
    {
        m_log.push_back(m_name + ".OnRemove");
        if (onRemove)
            onRemove();
    }
    void Draw() override { m_log.push_back(m_name + ".Draw"); }
    bool IsFinished() override { return finished; }

    bool finished = false;
    std::function<void()> onUpdate;
    std::function<void()> onAdd;
    std::function<void()> onRemove;

private:
    Log& m_log;
    std::string m_name;
};

class TaskListTest : public ::testing::Test
{
protected:
    Log log;
    CTaskList list;

    // Hands over the log and leaves it empty for the next expectation.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }
};

TEST_F(TaskListTest, AdditionsWaitForTheNextUpdateAndFollowPriorityThenAddOrder)
{
    Probe late(log, "c128", 128), first(log, "a127"), second(log, "b127");
    EXPECT_TRUE(late.IsDone());
    ASSERT_TRUE(list.Add(&late));
    ASSERT_TRUE(list.Add(&first));
    ASSERT_TRUE(list.Add(&second));
    // A task stops being done as soon as it is queued, although the list still counts no tasks.
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(list.Count(), 0u);
    list.Draw();
    EXPECT_TRUE(Take().empty());

    EXPECT_FALSE(list.Update(1.0f / 30));
    // OnAdd follows the order of the Add calls; Update follows priority, so c128 enters first and
    // runs last.
    EXPECT_EQ(Take(), (Log{"c128.OnAdd", "a127.OnAdd", "b127.OnAdd", "a127.Update", "b127.Update", "c128.Update"}));
    list.Draw();
    EXPECT_EQ(Take(), (Log{"a127.Draw", "b127.Draw", "c128.Draw"}));
}

TEST_F(TaskListTest, TaskAddedDuringAnUpdateRunsFromTheNextFrameAfterOnAdd)
{
    Probe parent(log, "parent"), child(log, "child", 200);
    parent.onUpdate = [&] {
        // Adds the child once: not while it is listed, while an addition is pending, or before it
        // is done.
        if (!list.Contains(&child) && list.PendingAdditions() == 0 && child.IsDone())
            list.Add(&child);
    };
    list.Add(&parent);
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"parent.OnAdd", "parent.Update"}));
    list.Update(0.0f);
    // The child enters before the walk begins, so its OnAdd precedes the parent's Update, while
    // priority 200 still makes it run after the parent.
    EXPECT_EQ(Take(), (Log{"child.OnAdd", "parent.Update", "child.Update"}));
}

TEST_F(TaskListTest, ThirtyThirdAddInOneFrameIsRefusedAndLeavesTheTaskDone)
{
    std::vector<std::unique_ptr<Probe>> tasks;
    for (int i = 0; i < 33; ++i)
        tasks.push_back(std::make_unique<Probe>(log, "t" + std::to_string(i)));
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(list.Add(tasks[i].get()));
    EXPECT_FALSE(list.Add(tasks[32].get()));
    EXPECT_TRUE(tasks[32]->IsDone());
    EXPECT_FALSE(list.Add(nullptr));

    list.Update(0.0f);
    EXPECT_EQ(list.Count(), 32u);
    EXPECT_FALSE(list.Contains(tasks[32].get()));
}

TEST_F(TaskListTest, ALargerListHoldsItsCapacity)
{
    CTaskList large(64);
    EXPECT_EQ(large.Capacity(), 64u);
    // A larger request is cut down to the maximum.
    EXPECT_EQ(CTaskList(1000).Capacity(), CTaskList::kMaxCapacity);
    std::vector<std::unique_ptr<Probe>> tasks;
    for (int i = 0; i < 65; ++i)
        tasks.push_back(std::make_unique<Probe>(log, "t" + std::to_string(i)));
    for (int i = 0; i < 64; ++i) {
        EXPECT_TRUE(large.Add(tasks[i].get()));
        // The queue is smaller than this list. Emptying it whenever it is full makes the last
        // refusal come from the list's 64 places and not from the queue.
        if (large.PendingAdditions() == CTaskList::kQueueCapacity)
            large.Update(0.0f);
    }
    EXPECT_FALSE(large.Add(tasks[64].get()));
    large.Update(0.0f);
    EXPECT_EQ(large.Count(), 64u);
}

TEST_F(TaskListTest, AddIsRefusedWhileTheListAndQueuedAdditionsFillEveryNode)
{
    // A full pool must not swallow an addition: the parent polling the done
    // byte of a task that never entered would wait for ever.
    std::vector<std::unique_ptr<Probe>> tasks;
    for (int i = 0; i < 33; ++i)
        tasks.push_back(std::make_unique<Probe>(log, "t" + std::to_string(i)));
    // 20 listed and 12 queued tasks make 32, so the next Add is refused although the queue itself
    // still has room.
    for (int i = 0; i < 20; ++i)
        list.Add(tasks[i].get());
    list.Update(0.0f);
    for (int i = 20; i < 32; ++i)
        EXPECT_TRUE(list.Add(tasks[i].get()));
    EXPECT_FALSE(list.Add(tasks[32].get()));
    EXPECT_TRUE(tasks[32]->IsDone());

    list.Update(0.0f);
    EXPECT_EQ(list.Count(), 32u);
    // Once one leaves, there is room again.
    list.RemoveNow(tasks[0].get());
    // RemoveNow frees the place at once; no Update is needed in between.
    EXPECT_TRUE(list.Add(tasks[32].get()));
    list.Update(0.0f);
    EXPECT_TRUE(list.Contains(tasks[32].get()));
    EXPECT_FALSE(tasks[32]->IsDone());
}

TEST_F(TaskListTest, QueuedRemovalIsAppliedAtTheNextUpdate)
{
    Probe a(log, "a"), b(log, "b");
    list.Add(&a);
    list.Add(&b);
    list.Update(0.0f);
    Take();

    // Only a request so far: until the next Update the task is still drawn and not done.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_FALSE(a.IsDone());
    list.Draw();
    EXPECT_EQ(Take(), (Log{"a.Draw", "b.Draw"}));
    // True on the frame in which a task left; below, a removal that finds nothing gives false.
    EXPECT_TRUE(list.Update(0.0f));
    EXPECT_EQ(Take(), (Log{"a.OnRemove", "b.Update"}));
    EXPECT_TRUE(a.IsDone());

    // A removal of a task that is not in the list is ignored.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Update(0.0f));
    EXPECT_EQ(Take(), (Log{"b.Update"}));
}

TEST_F(TaskListTest, RemovalQueueHoldsThirtyTwo)
{
    Probe a(log, "a");
    // Requests are not checked against the list or each other, so one unlisted task can fill the
    // whole queue.
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
}

TEST_F(TaskListTest, RemoveNowTakesTheTaskOutOfTheListAndBothQueuesWithOneOnRemove)
{
    Probe listed(log, "listed"), queuedOut(log, "queuedOut"), queuedIn(log, "queuedIn");
    list.Add(&listed);
    list.Add(&queuedOut);
    list.Update(0.0f);
    Take();

    list.RemoveNow(&listed);
    EXPECT_EQ(Take(), (Log{"listed.OnRemove"}));
    EXPECT_TRUE(listed.IsDone());
    EXPECT_FALSE(list.Contains(&listed));

    // In the list and queued for removal: told once, and the queue entry goes.
    list.Remove(&queuedOut);
    // Queued twice on purpose: RemoveNow has to clear both entries, or a later Update would meet a
    // stale request.
    list.Remove(&queuedOut);
    list.RemoveNow(&queuedOut);
    EXPECT_EQ(Take(), (Log{"queuedOut.OnRemove"}));
    EXPECT_EQ(list.PendingRemovals(), 0u);

    // Queued for addition only: never enters.
    list.Add(&queuedIn);
    list.RemoveNow(&queuedIn);
    // The task hears OnRemove without ever having had OnAdd, so an OnRemove must not rely on OnAdd
    // having run.
    EXPECT_EQ(Take(), (Log{"queuedIn.OnRemove"}));
    EXPECT_TRUE(queuedIn.IsDone());
    EXPECT_EQ(list.PendingAdditions(), 0u);

    list.RemoveNow(nullptr);
    list.RemoveNow(&listed);  // nowhere any more: nothing happens
    EXPECT_TRUE(list.Update(0.0f) == false);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(TaskListTest, RemoveNowDuringTheWalkSkipsTheRemovedTask)
{
    // Distinct priorities fix the walk as a, b, c, so b is the next task while a runs.
    Probe a(log, "a", 1), b(log, "b", 2), c(log, "c", 3);
    for (Probe* p : {&a, &b, &c})
        list.Add(p);
    list.Update(0.0f);
    Take();

    // a takes its successor out, then b (on the next frame) takes itself out.
    a.onUpdate = [&] { list.RemoveNow(&b); };
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"a.Update", "b.OnRemove", "c.Update"}));

    // Now a removes itself while it is running, and the walk must still reach c.
    a.onUpdate = [&] { list.RemoveNow(&a); };
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"a.Update", "a.OnRemove", "c.Update"}));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(TaskListTest, RequestsMadeWhileQueuesAreAppliedAreNotLost)
{
    Probe parent(log, "parent"), child(log, "child"), partner(log, "partner"), other(log, "other");
    // A parent that adds its child as it enters, and takes its partner along as it leaves.
    parent.onAdd = [&] { list.Add(&child); };
    parent.onRemove = [&] { list.Remove(&partner); };
    list.Add(&parent);
    list.Add(&partner);
    list.Add(&other);
    // The child is queued while additions are being applied and still enters in this same Update,
    // which makes four tasks.
    list.Update(0.0f);
    EXPECT_TRUE(list.Contains(&child));
    EXPECT_FALSE(child.IsDone());
    EXPECT_EQ(list.Count(), 4u);
    Take();

    list.Remove(&parent);
    list.Update(0.0f);
    // The partner's removal, queued from the parent's OnRemove, is applied before the walk, so
    // neither of them is updated again.
    EXPECT_EQ(Take(), (Log{"parent.OnRemove", "partner.OnRemove", "other.Update", "child.Update"}));
    EXPECT_TRUE(partner.IsDone());

    // A removal that takes the next queued one out at once leaves the rest queued.
    other.onRemove = [&] { list.RemoveNow(&child); };
    list.Remove(&other);
    list.Remove(&child);
    // Taking other out removes child at once although child has its own request queued; child is
    // told only once.
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"other.OnRemove", "child.OnRemove"}));
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(TaskListTest, HiddenTaskIsUpdatedButNotDrawn)
{
    Probe shown(log, "shown"), hidden(log, "hidden");
    hidden.SetHidden(true);
    list.Add(&shown);
    list.Add(&hidden);
    list.Update(0.0f);
    Take();
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"shown.Update", "hidden.Update"}));
    list.Draw();
    EXPECT_EQ(Take(), (Log{"shown.Draw"}));
}

TEST_F(TaskListTest, DestructorTellsNoTask)
{
    Probe a(log, "a");
    {
        CTaskList local;
        local.Add(&a);
        local.Update(0.0f);
        Take();
    }
    EXPECT_TRUE(log.empty());
    // A task left in a destroyed list gets no OnRemove and never becomes done, so waiting for it
    // would not end.
    EXPECT_FALSE(a.IsDone());
}

// A step-table sequence whose steps log and move as the test says.
class Steps : public CStepSequence<Steps>
{
public:
    explicit Steps(Log& log) : CStepSequence(127, kSteps, kDraws), m_log(log) {}

    void Step0(float dt)
    {
        m_log.push_back("step0 " + std::to_string(dt));
        // Asks the base for one more step within the same Update; NextStep below decides which one
        // that is.
        if (rerunFromStep0)
            m_rerun = 1;
        NextStep();
    }
    void Step1(float dt)
    {
        m_log.push_back("step1 " + std::to_string(dt));
        m_step = jumpTo;
    }
    void Draw0() { m_log.push_back("draw0"); }

    // Sets the index directly, so tests can also place it outside the table.
    void GoTo(int8_t step) { m_step = step; }
    void DrawAt(int8_t step) { m_drawStep = step; }

    bool rerunFromStep0 = false;
    int8_t jumpTo = 2;

    static const StepFn kSteps[3];
    static const DrawFn kDraws[2];

private:
    Log& m_log;
};

// Index 2 is inside the table but empty: it runs nothing and does not count as finished. Index 3
// is the first one outside.
const Steps::StepFn Steps::kSteps[3] = {&Steps::Step0, &Steps::Step1, nullptr};
const Steps::DrawFn Steps::kDraws[2] = {&Steps::Draw0, nullptr};

TEST_F(TaskListTest, SequenceRunOutOfItsTableIsDrawnThatFrameAndDoneFromTheNext)
{
    Steps seq(log);
    seq.jumpTo = 3;  // past the table
    list.Add(&seq);
    list.Update(0.5f);
    list.Draw();
    EXPECT_EQ(Take(), (Log{"step0 0.500000", "draw0"}));
    EXPECT_FALSE(seq.IsFinished());

    // Step 1 moves the index to 3, so the sequence is finished straight away but stays listed
    // until the next Update removes it.
    list.Update(0.5f);
    EXPECT_TRUE(seq.IsFinished());
    EXPECT_FALSE(seq.IsDone());
    // The draw index is separate from the step index and is still 0, so the finished sequence is
    // drawn once more.
    list.Draw();
    EXPECT_EQ(Take(), (Log{"step1 0.500000", "draw0"}));

    list.Update(0.5f);
    EXPECT_TRUE(seq.IsDone());
    EXPECT_FALSE(list.Contains(&seq));
}

TEST_F(TaskListTest, RerunRunsTheNextStepInTheSameFrameWithTheSameStep)
{
    Steps seq(log);
    seq.rerunFromStep0 = true;
    // Called without a list; both steps receive the full 0.25, not a share of it.
    seq.Update(0.25f);
    EXPECT_EQ(Take(), (Log{"step0 0.250000", "step1 0.250000"}));
    EXPECT_EQ(seq.Step(), 2);
    // Step 2 is an empty entry: nothing runs and the sequence is not finished.
    seq.Update(0.25f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(seq.IsFinished());
}

TEST_F(TaskListTest, StepIndexOutsideTheTableFinishesTheSequence)
{
    struct Case
    {
        int8_t step;
        bool finished;
    };
    for (Case c : {Case{-1, true}, Case{0, false}, Case{2, false}, Case{3, true}, Case{-128, true}}) {
        Steps seq(log);
        seq.GoTo(c.step);
        EXPECT_EQ(seq.IsFinished(), c.finished) << int(c.step);
        seq.Update(0.0f);  // outside the table nothing runs
    }
    // Of the five cases only index 0 runs a step: 2 is empty and the others lie outside the table.
    EXPECT_EQ(Take(), (Log{"step0 0.000000"}));
}

TEST_F(TaskListTest, EmptyOrOutOfRangeDrawEntryDrawsNothing)
{
    Steps seq(log);
    // Entry 1 is empty; 2 and -1 lie outside the two-entry draw table.
    for (int8_t at : {int8_t(1), int8_t(2), int8_t(-1)}) {
        seq.DrawAt(at);
        seq.Draw();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(TaskListTest, RemovedSequenceAddedAgainResumesFromItsStep)
{
    Steps seq(log);
    seq.jumpTo = 1;  // step 1 stays on itself
    list.Add(&seq);
    list.Update(0.0f);
    list.RemoveNow(&seq);
    EXPECT_TRUE(seq.IsDone());
    Take();

    // Adding again does not reset the index. A restart would log step0 here.
    ASSERT_TRUE(list.Add(&seq));
    list.Update(0.0f);
    EXPECT_EQ(Take(), (Log{"step1 0.000000"}));
    EXPECT_FALSE(seq.IsDone());
}

TEST_F(TaskListTest, RemoveThenAddInOneFrameLeavesTheTaskListedAndNotDone)
{
    Probe a(log, "a");
    list.Add(&a);
    list.Update(0.0f);
    // The task is listed when both requests are queued. Afterwards it is in the list exactly once,
    // neither lost nor doubled.
    list.Remove(&a);
    list.Add(&a);
    list.Update(0.0f);
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(a.IsDone());
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace

/*
 * Drives the request queue through submitting, updating, cancelling and clearing, and checks the
 * order of calls and who destroys a request. Logged requests write each call to g_log, which the
 * tests compare with the exact sequence they expect. Heap use is compared with a figure taken
 * right after the queue is created, so a request that is not given back shows up. The later tests
 * put the game's own requests through the same queue and watch their counts of living objects.
 * There is one queue for the whole program, and several tests destroy it to see submits refused.
 */
#include "field/RequestQueue.h"
#include "field/ExperienceRewardRequest.h"
#include "field/CardRequest.h"
#include "field/TalkLock.h"
#include "field/VillageRequests.h"
#include "gamedata/records/VillageCardSet5.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by all logged requests. Those on a test's stack add their "destroyed" line when the test
// ends, after its comparisons.
std::vector<std::string> g_log;

// Logs every call; runs an optional action inside its updates.
class CLoggedRequest : public CRequest
{
public:
    explicit CLoggedRequest(std::string name) : m_name(std::move(name)) {}
    ~CLoggedRequest() override { g_log.push_back(m_name + " destroyed"); }

    void Update(float dt) override
    {
        // Time is logged in whole tenths: 0.5 gives 5, 0.1 gives 1. The run made by a submit or a
        // start shows as "update 0", which tells it from a pass of the queue.
        g_log.push_back(m_name + " update " + std::to_string(static_cast<int>(dt * 10)));
        if (onUpdate)
            onUpdate(*this);
    }
    void PreUpdate(float) override { g_log.push_back(m_name + " pre"); }
    void OnRemove() override { g_log.push_back(m_name + " removed"); }

    std::function<void(CLoggedRequest&)> onUpdate;

private:
    std::string m_name;
};

// The queue destroys what it accepts, so a request meant for Submit comes from the heap whose use
// the tests measure.
CLoggedRequest* Make(const std::string& name) { return NewInHeap<CLoggedRequest>(kHeapGameResource, name); }

class RequestQueueTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        g_log.clear();
        ASSERT_NE(CRequestQueue::Create(), nullptr);
        // Measured after Create, so the queue's own memory is part of the baseline.
        m_used = GetHeap(kHeapGameResource)->GetUsedSize();
    }
    void TearDown() override
    {
        // The full queue test ends without a queue, so these two calls also have to work when
        // there is none.
        CRequestQueue::ClearAll();
        CRequestQueue::Destroy();
        EXPECT_EQ(GetRequestQueue(), nullptr);
        restest::ResourceTest::TearDown();
    }
    static CRequestQueue& Queue() { return *GetRequestQueue(); }
    uint32_t m_used = 0;
};

TEST_F(RequestQueueTest, ASubmitInsideAnUpdateRunsAtOnceAndAgainInThatPass)
{
    CLoggedRequest* first = Make("a");
    // The step is still unset during the run inside Submit, so "b" is not made then. Moving to
    // step 2 before submitting keeps a later update from making a second one.
    first->onUpdate = [](CLoggedRequest& self) {
        if (self.GetStep() == 1) {
            self.SetStep(2);
            EXPECT_EQ(CRequest::Submit(Make("b")), 1);
        }
    };
    ASSERT_EQ(CRequest::Submit(first), 1);
    first->SetStep(1);
    g_log.clear();
    Queue().PreUpdate(0.5f);
    Queue().Update(0.5f);
    // "b" appears twice: once from its own Submit, then again because the running pass reaches the
    // entry just added behind "a".
    EXPECT_EQ(g_log, (std::vector<std::string>{"a pre", "a update 5", "b update 0", "b update 5"}));
    g_log.clear();
    Queue().PreUpdate(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a pre", "b pre"}));
}

TEST_F(RequestQueueTest, ACancelledRequestRunsUntilTheNextUpdateAndGoesOnce)
{
    CLoggedRequest* request = Make("a");
    request->onUpdate = [](CLoggedRequest& self) {
        // The submit below already runs this once, so the request is marked before the queue's
        // first pass.
        EXPECT_EQ(self.Cancel(), 1);  // marked on every update, destroyed once
        EXPECT_EQ(self.Cancel(), 1);
    };
    ASSERT_EQ(CRequest::Submit(request), 1);
    CLoggedRequest* other = Make("b");
    ASSERT_EQ(CRequest::Submit(other), 1);
    EXPECT_EQ(Queue().MarkRemoved(other), 1);
    // Both requests are marked by now, and Clear must free them and forget the marks; the heap
    // check at the end covers them too.
    Queue().Clear();  // pending removals go without a call
    g_log.clear();

    request = Make("c");
    request->onUpdate = [](CLoggedRequest& self) {
        if (self.GetStep() == 1)
            self.Cancel();
    };
    ASSERT_EQ(CRequest::Submit(request), 1);
    request->SetStep(1);
    CLoggedRequest stranger("stranger");
    // The answer 1 means that the mark was taken, not that the request was found. A stack object
    // must not be destroyed by the queue.
    EXPECT_EQ(Queue().MarkRemoved(&stranger), 1);  // not queued: ignored
    Queue().Update(0.1f);
    Queue().Update(0.2f);
    // Update(0.1f) still runs "c", which cancels itself. Update(0.2f) removes it before running
    // anything, so there is no "c update 2".
    EXPECT_EQ(g_log, (std::vector<std::string>{"c update 0", "c update 1", "c removed", "c destroyed"}));
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);
}

TEST_F(RequestQueueTest, FullQueueOrNoQueueDestroysTheSubmittedRequest)
{
    for (uint32_t i = 0; i < CRequestQueue::kCapacity; ++i)
        ASSERT_EQ(CRequest::Submit(Make("r")), 1);
    g_log.clear();
    EXPECT_EQ(CRequest::Submit(Make("129th")), 0);
    // The refused request has no update line: it is turned away before its first run.
    EXPECT_EQ(g_log, (std::vector<std::string>{"129th destroyed"}));
    CLoggedRequest task("task");
    // Add differs from Submit here: it leaves a refused object alone, which matters for one on the
    // stack.
    EXPECT_EQ(Queue().Add(&task), 0);  // the caller keeps a refused task

    // 128 removals pending: the 129th is asked again later.
    CLoggedRequest a("x");
    // The same pointer is taken each time, so marks are not merged and repeated ones use up the
    // room.
    for (uint32_t i = 0; i < CRequestQueue::kCapacity; ++i)
        ASSERT_EQ(Queue().MarkRemoved(&a), 1);
    EXPECT_EQ(Queue().MarkRemoved(&a), 0);
    EXPECT_EQ(Queue().MarkRemoved(nullptr), 0);
    Queue().Clear();
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);

    CRequestQueue::Destroy();
    g_log.clear();
    CLoggedRequest* orphan = Make("orphan");
    // Fails the test if a submit without a queue runs the request before destroying it.
    orphan->onUpdate = [](CLoggedRequest&) { FAIL(); };
    EXPECT_EQ(CRequest::Submit(orphan), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"orphan destroyed"}));
    CLoggedRequest loose("loose");
    EXPECT_EQ(loose.Cancel(), 0);
    EXPECT_EQ(CRequest::Submit(nullptr), 0);
}

TEST_F(RequestQueueTest, AnEntryIsQueuedOnceAndClearGoesInListOrder)
{
    CLoggedRequest* a = Make("a");
    ASSERT_EQ(CRequest::Submit(a), 1);
    EXPECT_EQ(Queue().Add(a), 0);
    // A second submit of a queued request is refused like one to a full queue, but must not
    // destroy it, as the queue still holds the pointer.
    EXPECT_EQ(CRequest::Submit(a), 0);  // still queued, not destroyed
    ASSERT_EQ(CRequest::Submit(Make("b")), 1);
    CLoggedRequest* c = Make("c");
    ASSERT_EQ(Queue().Add(c), 1);
    EXPECT_EQ(Queue().GetCount(), 3u);
    g_log.clear();
    CRequestQueue::ClearAll();
    // Each entry is removed and destroyed before the next is touched. "c" came in through Add and
    // is owned by the queue just the same.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a removed", "a destroyed", "b removed", "b destroyed", "c removed",
                                               "c destroyed"}));
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);
}

TEST_F(RequestQueueTest, StartRunsTheStepAtOnce)
{
    CLoggedRequest* request = Make("a");
    ASSERT_EQ(CRequest::Submit(request), 1);
    g_log.clear();
    request->SetStep(3);
    // SetStep only stores the step; Start stores it and runs an update straight away. Negative
    // steps are kept as given.
    EXPECT_TRUE(g_log.empty());
    request->Start(-2);
    EXPECT_EQ(request->GetStep(), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a update 0"}));
}

TEST(TalkLockTest, OneCountOverEveryLock)
{
    // Differences are checked against this count, so locks held elsewhere do not matter.
    const uint32_t before = CTalkLock::GetHeldCount();
    {
        CTalkLock a;
        CTalkLock b;
        EXPECT_EQ(CTalkLock::GetHeldCount(), before + 2);
        a.Release();
        // A second release must not count down again, nor may the destructor of a released lock.
        // From before + 2 the count goes to before + 1 here and back to before when b goes out of
        // scope.
        a.Release();
        EXPECT_FALSE(a.IsHeld());
        EXPECT_TRUE(b.IsHeld());
        EXPECT_EQ(CTalkLock::GetHeldCount(), before + 1);
    }
    EXPECT_EQ(CTalkLock::GetHeldCount(), before);
}

}  // namespace

namespace {

// The party and closing requests block the village until the queue has
// destroyed them; a refused one leaves nothing behind.
TEST_F(RequestQueueTest, TheVillagesBlockingRequestsCountWhileTheyLive)
{
    int32_t cats[CPartyRequest::kCatCount];
    for (int32_t& cat : cats)
        cat = -1;
    // The count spans all blocking requests, so this also checks that earlier tests left none
    // alive.
    EXPECT_EQ(CBlockingRequest::CountAlive(), 0);
    ASSERT_TRUE(SubmitPartyRequest(cats, 1, 0));
    ASSERT_TRUE(SubmitClosingRequest());
    EXPECT_FALSE(SubmitCookingNotice(3, 0, -1, false));  // no CookingRecipe row
    // The refused notice is not counted: only the party and the closing are.
    EXPECT_EQ(CBlockingRequest::CountAlive(), 2);
    Queue().Update(0.1f);  // they ended on their first update: gone now
    EXPECT_EQ(CBlockingRequest::CountAlive(), 0);
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);

    CRequestQueue::ClearAll();
    CRequestQueue::Destroy();
    EXPECT_FALSE(SubmitClosingRequest());
    EXPECT_EQ(CBlockingRequest::CountAlive(), 0);
    EXPECT_FALSE(CreateTradeRequest(1));  // no Trade row either
    // Puts a queue back after the part that ran without one.
    ASSERT_NE(CRequestQueue::Create(), nullptr);
}

// An evening's experience reward is counted alive until the queue lets it
// go and gives its heap block back; without a queue it is refused and
// leaves nothing.
TEST_F(RequestQueueTest, AnEveningsRewardLivesUntilTheQueueLetsItGo)
{
    int16_t ids[16];
    // Ids 1000 to 1015; both submits below use this array, passing 8 and then 16.
    for (int16_t i = 0; i < 16; ++i)
        ids[i] = static_cast<int16_t>(1000 + i);
    ASSERT_TRUE(SubmitExperienceRewardRequest(ids, 8, 7, 0));
    EXPECT_EQ(CExperienceRewardRequest::CountAlive(), 1);
    EXPECT_EQ(Queue().GetCount(), 1u);
    // Stops as soon as the queue is empty. The limit of three passes turns a reward that does not
    // end into a failed check instead of an endless loop.
    for (int32_t i = 0; i < 3 && Queue().GetCount() != 0; ++i)
        Queue().Update(0.1f);
    EXPECT_EQ(CExperienceRewardRequest::CountAlive(), 0);
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);

    CRequestQueue::ClearAll();
    CRequestQueue::Destroy();
    EXPECT_FALSE(SubmitExperienceRewardRequest(ids, 16, 7, 1));
    EXPECT_EQ(CExperienceRewardRequest::CountAlive(), 0);
    ASSERT_NE(CRequestQueue::Create(), nullptr);
}

// The pamphlet's card request goes through the card set's poster into the
// queue; without a talk manager it waits for its talk, and a clear gives its
// heap block back.
TEST_F(RequestQueueTest, ACardRequestIsQueuedAndWaitsForItsTalk)
{
    // Installs the poster that PostCardRequest goes through. It belongs to the class, not to one
    // set, so the test takes it out again at its end.
    InstallCardRequests();
    CVillageCardSet5 set;
    const CVillageCard card;
    EXPECT_TRUE(set.PostCardRequest(&card, 3, 1));
    EXPECT_EQ(Queue().GetCount(), 1u);
    Queue().Update(0.1f);
    Queue().Update(0.1f);
    // Still queued after two passes, so the request neither ends nor gives up while its talk
    // cannot start.
    EXPECT_EQ(Queue().GetCount(), 1u);
    CRequestQueue::ClearAll();
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), m_used);
    // Without a queue the request is refused and deleted.
    CRequestQueue::Destroy();
    // Measured anew because the queue is gone, and m_used was taken while it existed.
    const uint32_t withoutQueue = GetHeap(kHeapGameResource)->GetUsedSize();
    EXPECT_FALSE(set.PostCardRequest(&card, 3, 1));
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), withoutQueue);
    CVillageCardSet5::SetCardRequestPoster(nullptr);
    ASSERT_NE(CRequestQueue::Create(), nullptr);
}

}  // namespace

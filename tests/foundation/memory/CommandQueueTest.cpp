/*
 * Checks a ring of 32-bit words in which a message is a kind word, a count word and its payload.
 * Push takes a message whole or refuses it, Peek shows the front message in place as one or two
 * runs, and Pop removes it. The fixture builds a small heap manager to supply the storage. Queues
 * are locals of the test bodies, so they give their storage back before TearDown destroys the
 * heaps.
 */
#include "foundation/memory/CommandQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"

namespace {

// The queue takes its storage from the system heap.
class CommandQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFixedVector<HeapConfigEntry> entries(m_entries, 4);
        HeapConfig config(kHeapTypeStandard);
        config.AttachEntries(&entries);
        config.AddTypedHeap(0, kHeapTypeRoot, 1u << 20, 16, "Root", kHeapFlagLocked);
        // The 256 KiB limit matters: NoStorageRefusesEverything asks for a 1 MiB queue and relies
        // on the allocation failing.
        config.AddHeap(kHeapSystem, 256u << 10, 16, "System", kHeapFlagLocked);
        CHeapManager* manager = CreateHeapManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Build(config)) << manager->GetBuildError();
        system = GetHeap(kHeapSystem);
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override { DestroyHeapManager(); }

    // Payload of the view as one list.
    static std::vector<uint32_t> Payload(const CCommandView& view)
    {
        // The words are copied in ring order, so the list stays valid after Pop, while the view's
        // pointers refer to the ring itself.
        std::vector<uint32_t> words(view.firstRun, view.firstRun + view.firstLength);
        if (view.secondRun != nullptr)
            words.insert(words.end(), view.secondRun, view.secondRun + view.secondLength);
        return words;
    }

    HeapConfigEntry m_entries[4] = {};
    CHeap* system = nullptr;
};

TEST_F(CommandQueueTest, SizesInWordsAndFreesToTheSystemHeap)
{
    const uint32_t before = system->GetUsedSize();
    {
        CCommandQueue queue(13, system);
        // The size is given in bytes and rounded up to whole words: 13 bytes become 4 words. The
        // inner scope ends the queue before the used size is compared again.
        EXPECT_EQ(queue.GetCapacity(), 4);
        EXPECT_GT(system->GetUsedSize(), before);
    }
    EXPECT_EQ(system->GetUsedSize(), before);
}

TEST_F(CommandQueueTest, FullQueueRefusesUntilPopped)
{
    CCommandQueue queue(16, system);
    const uint32_t words[2] = {11, 22};
    EXPECT_TRUE(queue.Push(1, 2, words));
    // Kind, count and two payload words fill all 4 words, so the ring keeps no spare slot. Even a
    // message without payload needs 2 words and has to wait.
    EXPECT_EQ(queue.GetUsed(), 4);
    EXPECT_FALSE(queue.Push(2, 0, nullptr));
    EXPECT_TRUE(queue.Pop());
    EXPECT_TRUE(queue.Push(2, 0, nullptr));
    CCommandView view;
    ASSERT_TRUE(queue.Peek(&view));
    EXPECT_EQ(view.kind, 2u);
}

TEST_F(CommandQueueTest, NoStorageRefusesEverything)
{
    CCommandQueue noHeap(64, nullptr);
    CCommandQueue tooLarge(1u << 20, system);  // more than the heap holds
    for (CCommandQueue* queue : {&noHeap, &tooLarge}) {
        EXPECT_EQ(queue->GetCapacity(), 0);
        EXPECT_FALSE(queue->Push(1, 0, nullptr));
        CCommandView view;
        EXPECT_FALSE(queue->Peek(&view));
        EXPECT_FALSE(queue->Pop());
    }
}

TEST_F(CommandQueueTest, EmptyQueueAndCountZeroMessages)
{
    CCommandQueue queue(32, system);
    CCommandView view;
    EXPECT_FALSE(queue.Peek(&view));
    EXPECT_FALSE(queue.Pop());
    ASSERT_TRUE(queue.Push(9, 0, nullptr));
    ASSERT_TRUE(queue.Peek(&view));
    EXPECT_EQ(view.kind, 9u);
    EXPECT_EQ(view.firstLength, 0);
    EXPECT_EQ(view.secondLength, 0);
    EXPECT_EQ(view.secondRun, nullptr);
    // A null payload is accepted only with count 0. The refused push must leave nothing behind, as
    // the single Pop below has to empty the queue.
    EXPECT_FALSE(queue.Push(1, 1, nullptr));  // payload words missing
    EXPECT_TRUE(queue.Pop());
    EXPECT_TRUE(queue.IsEmpty());
}

// Position the next message at word `start` of an 8-word queue.
void MoveReadPosition(CCommandQueue& queue, int start)
{
    std::vector<uint32_t> filler(8, 0);
    // A message takes two words plus its payload, so start - 2 payload words move the read
    // position to start: for 6, 2 + 4. This counts from word 0, so the queue must be fresh, and
    // start 0 needs no move.
    if (start >= 2) {
        ASSERT_TRUE(queue.Push(0, static_cast<uint32_t>(start - 2), filler.data()));
        ASSERT_TRUE(queue.Pop());
    } else if (start == 1) {
        // No message is one word long, so word 1 is reached by going round: 7 + 2 = 9, which is
        // word 1 of 8.
        ASSERT_TRUE(queue.Push(0, 5, filler.data()));  // read at 7
        ASSERT_TRUE(queue.Pop());
        ASSERT_TRUE(queue.Push(0, 0, nullptr));  // 7, 0 -> read at 1
        ASSERT_TRUE(queue.Pop());
    }
}

struct WrapCase
{
    int start;  // word of the kind
    uint32_t count;
    // Both lengths are in words and add up to count.
    int firstLength;
    int secondLength;
};

class CommandQueueWrapTest : public CommandQueueTest, public ::testing::WithParamInterface<WrapCase>
{};

TEST_P(CommandQueueWrapTest, PayloadSplitsAtTheEnd)
{
    const WrapCase& c = GetParam();
    CCommandQueue queue(32, system);
    MoveReadPosition(queue, c.start);
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < c.count; ++i)
        words.push_back(100 + i);
    ASSERT_TRUE(queue.Push(42, c.count, words.data()));
    CCommandView view;
    ASSERT_TRUE(queue.Peek(&view));
    EXPECT_EQ(view.kind, 42u);
    EXPECT_EQ(view.firstLength, c.firstLength);
    EXPECT_EQ(view.secondLength, c.secondLength);
    EXPECT_EQ(view.secondRun != nullptr, c.secondLength > 0);
    EXPECT_EQ(Payload(view), words);

    // The next message follows directly, wherever the last one ended.
    ASSERT_TRUE(queue.Pop());
    const uint32_t next = 7;
    ASSERT_TRUE(queue.Push(43, 1, &next));
    ASSERT_TRUE(queue.Peek(&view));
    EXPECT_EQ(view.kind, 43u);
    EXPECT_EQ(Payload(view), std::vector<uint32_t>{7});
}

// For start 5 and count 3 the payload lies in words 7, 0 and 1, giving runs of 1 and 2. For start
// 6 it would begin just past the last word, so the first run is empty and the second holds
// everything. For start 7 the wrap falls inside the header, and the payload is one run from word
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, CommandQueueWrapTest,
                         ::testing::Values(WrapCase{0, 6, 6, 0},    // fills the ring exactly
                                           WrapCase{6, 4, 0, 4},    // count word is the last word
                                           WrapCase{5, 3, 1, 2},    // payload splits
                                           WrapCase{7, 3, 3, 0},    // count word wraps to the start
                                           WrapCase{1, 5, 5, 0},    // payload ends on the last word
                                           WrapCase{6, 0, 0, 0}));  // header only, at the end

TEST_F(CommandQueueTest, ClearEmptiesAndRestarts)
{
    CCommandQueue queue(32, system);
    const uint32_t words[3] = {1, 2, 3};
    queue.Push(1, 3, words);
    queue.Push(2, 1, words);
    // The two messages take 5 + 3 = 8 words and fill the ring, so the five-word push below fits
    // only because Clear freed the space.
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Pop());
    EXPECT_TRUE(queue.Push(3, 3, words));
    CCommandView view;
    ASSERT_TRUE(queue.Peek(&view));
    EXPECT_EQ(view.firstRun[2], 3u);
}

// Producer and consumer in the command thread's way: the producer pushes into
// the filling queue under the lock; the consumer swaps the two under the lock
// and drains the other without it.
TEST_F(CommandQueueTest, PassesWordsBetweenTwoThreads)
{
    // 64 bytes are 16 words and the largest message here takes 2 + 4, so an empty queue has room
    // for any message. Without that the producer could wait forever.
    CCommandQueue first(64, system);
    CCommandQueue second(64, system);
    CCommandQueue* filling = &first;
    std::mutex lock;
    std::condition_variable roomOrDone;
    constexpr uint32_t kMessages = 2000;
    bool producerDone = false;

    std::thread producer([&] {
        for (uint32_t n = 0; n < kMessages; ++n) {
            const uint32_t count = n % 5;
            uint32_t words[4];
            for (uint32_t i = 0; i < count; ++i)
                words[i] = n * 10 + i;
            std::unique_lock guard(lock);
            // The wait condition does the push itself. When it returns true the message is already
            // in; when it returns false nothing was stored, and the next wake-up tries again with
            // whatever queue is filling by then.
            roomOrDone.wait(guard, [&] { return filling->Push(n, count, words); });
        }
        std::lock_guard guard(lock);
        producerDone = true;
    });

    uint32_t expected = 0;
    // Mismatches are gathered in a flag, as a fatal assertion in the loop would return with the
    // producer still joinable, and destroying such a thread ends the program.
    bool mismatch = false;
    for (;;) {
        CCommandQueue* draining = nullptr;
        bool done = false;
        {
            std::lock_guard guard(lock);
            draining = filling;
            // The queue handed to the producer was drained to the end in the round before, so
            // messages keep their order across the two queues. producerDone is read under the same
            // lock as the swap.
            filling = filling == &first ? &second : &first;
            done = producerDone;
        }
        roomOrDone.notify_all();
        CCommandView view;
        // No lock is needed here, since the producer touches only the queue that filling points
        // to.
        while (draining->Peek(&view)) {
            const std::vector<uint32_t> payload = Payload(view);
            mismatch |= view.kind != expected || payload.size() != expected % 5;
            for (uint32_t i = 0; i < payload.size(); ++i)
                mismatch |= payload[i] != expected * 10 + i;
            ++expected;
            draining->Pop();
        }
        // Once done was seen at the swap no push can follow, so an empty filling queue means that
        // both are drained.
        if (done) {
            std::lock_guard guard(lock);
            if (filling->IsEmpty())
                break;
        }
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_FALSE(mismatch);
    EXPECT_EQ(expected, kMessages);
}

}  // namespace

/*
 * Tests a ring of 32-bit words, placed over a caller's array, that stores records made of an id, a
 * payload length and the payload. Peek describes the oldest record without removing it, splitting
 * the payload in two where it crosses the end of the array, and Pop removes it. SetState lets the
 * tests start at a chosen read position and fill level with words they wrote themselves.
 */
#include "foundation/thread/EventRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EventRing, RecordWhosePayloadStartsAtTheEndWrapsEntirely)
{
    uint32_t words[8] = {10, 11, 12, 13, 0, 0, 77, 4};
    CEventRing ring(words, 8);
    // The id is at 6 and the length at 7, so the payload starts at index 8, which is index 0. The
    // first piece is empty and points one past the array, and Pop moves the read index to (6 + 2 +
    // 4) % 8 = 4.
    ring.SetState(6, 6);
    SEventRecord record{};
    ASSERT_TRUE(ring.Peek(record));
    EXPECT_EQ(record.id, 77u);
    EXPECT_EQ(record.piece1, words + 8);
    EXPECT_EQ(record.count1, 0u);
    EXPECT_EQ(record.piece2, words);
    EXPECT_EQ(record.count2, 4u);
    ASSERT_TRUE(ring.Pop());
    EXPECT_EQ(ring.GetReadIndex(), 4u);
    EXPECT_EQ(ring.GetUsed(), 0u);
}

struct PeekCase
{
    const char* name;
    uint32_t readIndex;
    uint32_t used;
    uint32_t length;
    uint32_t count1;
    uint32_t count2;
    // Always (readIndex + 2 + length) % 8, as the id and length words are removed with the
    // payload.
    uint32_t readAfterPop;
};

class EventRingPeek : public testing::TestWithParam<PeekCase>
{};

// An 8-word ring; the record's id sits at readIndex, its length word after it.
TEST_P(EventRingPeek, SplitsThePayloadWhereItWraps)
{
    const PeekCase& c = GetParam();
    uint32_t words[8] = {};
    words[c.readIndex] = 5;
    words[(c.readIndex + 1) % 8] = c.length;
    CEventRing ring(words, 8);
    ring.SetState(c.readIndex, c.used);
    SEventRecord record{};
    ASSERT_TRUE(ring.Peek(record));
    EXPECT_EQ(record.id, 5u);
    EXPECT_EQ(record.count1, c.count1);
    EXPECT_EQ(record.count2, c.count2);
    // Without a wrap there is no second piece and its pointer is null.
    EXPECT_EQ(record.piece2, c.count2 > 0 ? words : nullptr);
    ASSERT_TRUE(ring.Pop());
    EXPECT_EQ(ring.GetReadIndex(), c.readAfterPop);
    EXPECT_EQ(ring.GetUsed(), c.used - c.length - 2);
}

// In PayloadWraps the payload takes indexes 6, 7, 0, 1 and 2, giving pieces of 2 and 3. In
// LengthWordWraps the id is at 7 and the length at 0, so the payload is in one piece.
INSTANTIATE_TEST_SUITE_P(Cases, EventRingPeek,
                         testing::Values(PeekCase{"Inside", 0, 6, 3, 3, 0, 5},
                                         PeekCase{"EndsAtBufferEnd", 2, 6, 4, 4, 0, 0},
                                         PeekCase{"PayloadWraps", 4, 8, 5, 2, 3, 3},
                                         PeekCase{"LengthWordWraps", 7, 5, 3, 3, 0, 4},
                                         PeekCase{"EmptyPayloadAtEnd", 6, 2, 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<PeekCase>& info) { return info.param.name; });

TEST(EventRing, IncompleteOrCorruptRecordIsNotPeekedAndPopEmptiesTheRing)
{
    uint32_t words[8] = {1, 4, 0, 0};
    CEventRing ring(words, 8);
    SEventRecord record{};
    // The words look like a record, but the used count is still 0, so they are not read.
    EXPECT_FALSE(ring.Peek(record));
    EXPECT_FALSE(ring.Pop());
    ring.SetState(0, 5);  // length 4 needs 6 words
    EXPECT_FALSE(ring.Peek(record));
    // A failed Pop discards everything that was stored, because without a valid length the next
    // record cannot be found.
    EXPECT_FALSE(ring.Pop());
    EXPECT_EQ(ring.GetUsed(), 0u);
    EXPECT_EQ(ring.GetReadIndex(), 0u);
    // In 32 bits the sum would wrap to 1, which would seem to fit in the 3 used words.
    words[1] = 0xFFFFFFFF;  // a length that would overflow a naive L + 2
    ring.SetState(0, 3);
    EXPECT_FALSE(ring.Peek(record));
    EXPECT_FALSE(ring.Pop());
    EXPECT_EQ(ring.GetUsed(), 0u);
}

TEST(EventRing, PushWrapsAndRefusesWhatDoesNotFit)
{
    uint32_t words[8] = {};
    CEventRing ring(words, 8);
    const uint32_t a[3] = {1, 2, 3};
    ASSERT_TRUE(ring.Push(9, a, 3));   // 5 words
    EXPECT_FALSE(ring.Push(9, a, 2));  // 4 more do not fit
    ASSERT_TRUE(ring.Pop());
    const uint32_t b[4] = {4, 5, 6, 7};
    // The first Pop left the read index at 5, so the id is at 5, the length at 6 and the payload
    // at 7, 0, 1 and 2.
    ASSERT_TRUE(ring.Push(8, b, 4));  // words 5..7 then 0..2
    SEventRecord record{};
    ASSERT_TRUE(ring.Peek(record));
    EXPECT_EQ(record.id, 8u);
    std::vector<uint32_t> payload(record.piece1, record.piece1 + record.count1);
    payload.insert(payload.end(), record.piece2, record.piece2 + record.count2);
    EXPECT_EQ(payload, (std::vector<uint32_t>{4, 5, 6, 7}));
    EXPECT_EQ(record.count1, 1u);
    ASSERT_TRUE(ring.Pop());
    EXPECT_EQ(ring.GetReadIndex(), 3u);
    // Seven payload words and two header words make 9, too many even for an empty ring of 8.
    EXPECT_FALSE(ring.Push(1, nullptr, 7));  // larger than the ring
}

}  // namespace

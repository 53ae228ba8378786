/*
 * Checks a vector that works on storage of fixed size, either handed in by the caller or held
 * inline. Pushes and erases outside its limits return false and change nothing, and a copy of the
 * inline kind has elements of its own.
 */
#include "foundation/memory/FixedVector.h"

#include <gtest/gtest.h>

TEST(FixedVectorTest, PushPastCapacityIsDropped)
{
    CInlineFixedVector<int32_t, 3> v;
    EXPECT_EQ(v.Capacity(), 3u);
    EXPECT_TRUE(v.PushBack(1));
    EXPECT_TRUE(v.PushBack(2));
    EXPECT_TRUE(v.PushBack(3));
    EXPECT_FALSE(v.PushBack(4));
    ASSERT_EQ(v.Count(), 3u);
    EXPECT_EQ(v[2], 3);

    CFixedVector<int32_t> none;
    EXPECT_FALSE(none.PushBack(1));
    EXPECT_EQ(none.Count(), 0u);
    CFixedVector<int32_t> nullStorage(nullptr, 10);
    EXPECT_FALSE(nullStorage.PushBack(1));
    EXPECT_EQ(nullStorage.Capacity(), 0u);
}

TEST(FixedVectorTest, EraseMovesLaterElementsUp)
{
    int32_t storage[5];
    CFixedVector<int32_t> v(storage, 5);
    for (int32_t i = 0; i < 5; ++i)
        v.PushBack(i * 10);
    EXPECT_TRUE(v.EraseAt(1));
    // One erase leaves four elements, so index 4 was valid before it and is out of range now.
    EXPECT_FALSE(v.EraseAt(4));
    ASSERT_EQ(v.Count(), 4u);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v[3], 40);
    EXPECT_EQ(v.IndexOf(30), 2);
    EXPECT_EQ(v.IndexOf(10), -1);
    EXPECT_TRUE(v.PushBack(50));
    EXPECT_TRUE(v.IsFull());
}

TEST(FixedVectorTest, InlineCopiesOwnStorage)
{
    CInlineFixedVector<int32_t, 4> a;
    a.PushBack(7);
    CInlineFixedVector<int32_t, 4> b(a);
    // If the copy had taken over a's data pointer, b would show this 8 too.
    a[0] = 8;
    EXPECT_EQ(b.Count(), 1u);
    EXPECT_EQ(b[0], 7);
    EXPECT_NE(a.Data(), b.Data());
    b = a;
    EXPECT_EQ(b[0], 8);
}

/*
 * Pins the state that CXorShift128 derives from a seed, and its first draws, to fixed values.
 */
#include "foundation/util/XorShift128.h"

#include <gtest/gtest.h>

TEST(XorShift128Test, SeedFillsStateFromDrand48Steps)
{
    CXorShift128 g;
    EXPECT_EQ(g.x, 0u);
    EXPECT_EQ(g.w, 0u);
    g.Seed(0);
    // The first step of seed 0 is the increment alone, whose high word is 0.
    EXPECT_EQ(g.x, 0u);
    // The second step gives 0x5DEECE66D * 11 + 11 = 277363943098, which shifted right by 32 bits
    // is 0x40.
    EXPECT_EQ(g.y, 0x40u);
    EXPECT_EQ(g.z, 0x21280AA8u);
    EXPECT_EQ(g.w, 0x89712D38u);
    EXPECT_EQ(g.Next(), 0x89713C16u);
    EXPECT_EQ(g.Next(), 0x89732F78u);
    EXPECT_EQ(g.Next(), 0xE86F09B4u);
}

TEST(XorShift128Test, SameSeedSameSequenceAndSeedIsZeroExtended)
{
    CXorShift128 a;
    CXorShift128 b;
    a.Seed(0x80000001u);
    b.Seed(0x80000001u);
    // Sign extension of this seed would change the upper half of the product and so x.
    EXPECT_EQ(a.x, 0xEF76733Cu);
    EXPECT_EQ(a.w, 0x98168FACu);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Next(), b.Next());

    CXorShift128 low;
    low.Seed(1);
    EXPECT_EQ(low.x, 5u);
    EXPECT_EQ(low.Next(), 0xDC80539Eu);
    EXPECT_NE(low.x, 0xEF76733Cu);
}

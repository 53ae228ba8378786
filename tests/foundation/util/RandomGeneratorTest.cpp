/*
 * Compares CMersenneTwister and CRandomGenerator draw by draw with std::mt19937, whose output the
 * C++ standard fixes. Each test keeps a reference with the same seed in step, so a draw too many
 * or too few shows up as well as a wrong value. The last test covers the generators shared by the
 * whole program.
 */
#include "foundation/util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

TEST(RandomGeneratorTest, TwisterMatchesReference)
{
    CMersenneTwister twister;
    twister.Seed(5489);
    EXPECT_EQ(twister.Next(), 3499211612u);

    for (uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 123456789u}) {
        CRandomGenerator g(seed);
        std::mt19937 reference(seed);
        EXPECT_EQ(g.GetSeed(), seed);
        // Past 624 draws, so the state is regenerated more than once.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(g.Next(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(RandomGeneratorTest, SetSeedRestartsSequence)
{
    CRandomGenerator g(7);
    const uint32_t first = g.Next();
    g.Next();
    g.SetSeed(7);
    EXPECT_EQ(g.Next(), first);
}

TEST(RandomGeneratorTest, IntInRange)
{
    CRandomGenerator g(42);
    std::mt19937 reference(42);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(g.NextIntInRange(3, 3), 3u);
    // A range of one value still uses up a draw per call, so the reference has to skip the same
    // 200.
    for (int i = 0; i < 200; ++i)
        reference();
    // The size of the full range, 0xFFFFFFFF + 1, wraps to 0 in 32 bits and cannot serve as a
    // divisor; the draw is returned as it is.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(g.NextIntInRange(0, 0xFFFFFFFFu), reference());
    // Both ends are included: 100 - 10 + 1 = 91 values.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(g.NextIntInRange(10, 100), 10u + reference() % 91u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(g.NextIntInRange(0x80000000u, 0xFFFFFFFEu), 0x80000000u + reference() % 0x7FFFFFFFu);
}

TEST(RandomGeneratorTest, UnitFloatRoundsToOneAtTheTop)
{
    // The low 8 bits are dropped, leaving 0xFFFFFF. Halved and rounded up that is 0x800000, which
    // carries the float from 0x3F800000 to 2.0, and subtracting 1 gives exactly 1.
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0xFFFFFF00u), 1.0f);
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(CRandomGenerator::UnitFloatFromDraw(0xFFFFFE00u), 1.0f);
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0u), 0.0f);
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0xFFu), 0.0f);
    EXPECT_GT(CRandomGenerator::UnitFloatFromDraw(0x100u), 0.0f);
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0x80000000u), 0.5f);

    CRandomGenerator g(99);
    std::mt19937 reference(99);
    for (int i = 0; i < 500; ++i) {
        const uint32_t v = reference() >> 8;
        const float expected = std::bit_cast<float>(0x3F800000u + (v >> 1) + (v & 1u)) - 1.0f;
        const float u = g.NextFloatInRange(-2.0f, 6.0f);
        ASSERT_FLOAT_EQ(u, expected * 8.0f - 2.0f);
        ASSERT_GE(u, -2.0f);
        // The upper end can be reached because the unit value may round to 1.
        ASSERT_LE(u, 6.0f);
    }
    // An empty range gives its one end.
    EXPECT_EQ(g.NextFloatInRange(1.5f, 1.5f), 1.5f);
}

TEST(RandomGeneratorTest, NineGeneratorsSeededFromClockPlusIndex)
{
    const uint32_t now = RandomTimeSeed(0);
    uint32_t previousClock = GetRandomGenerator(0).GetSeed();
    for (int32_t i = 0; i < kRandomGeneratorCount; ++i) {
        CRandomGenerator& g = GetRandomGenerator(i);
        // Taking the index off the seed leaves the clock value it was made from.
        const uint32_t clock = g.GetSeed() - static_cast<uint32_t>(i);
        // The clock is read anew for each, in index order, before this test.
        EXPECT_GE(static_cast<int32_t>(clock - previousClock), 0) << i;
        // The signed difference keeps the order right even if the 32-bit clock wraps between two
        // readings.
        EXPECT_GE(static_cast<int32_t>(now - clock), 0) << i;
        previousClock = clock;

        // Nothing else in this program draws from them, so each still
        // stands at the start of its reference sequence.
        std::mt19937 reference(g.GetSeed());
        if (i == kRandomGame) {
            // Draws alternately through the object and through RandomNext; both must advance one
            // and the same sequence.
            for (int k = 0; k < 10; ++k)
                ASSERT_EQ(k % 2 ? RandomNext() : g.Next(), reference()) << k;
        } else {
            for (int k = 0; k < 10; ++k)
                ASSERT_EQ(g.Next(), reference()) << i;
        }
    }
}

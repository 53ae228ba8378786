/*
 * Checks the layered screen fades through free functions that share one fade set. The fixture
 * creates that set on freshly built heaps for each test, so no layer carries its state over. A
 * call with a time only starts a fade; Frames then moves it on in steps of a thirtieth of a
 * second.
 */
#include "GraphicsTestSupport.h"

#include "graphics/FadeSet.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class FadeSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        ASSERT_NE(CreateFadeSet(), nullptr);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The layer test has already destroyed the set when it gets
        // here, so destroying twice has to be harmless.
        DestroyFadeSet();
        m_heaps.Destroy();
    }
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            GetFadeSet()->Update(kFrame);
    }
    GraphicsHeaps m_heaps;
};

TEST_F(FadeSetTest, LayersOutsideZeroToThreeDoNotExist)
{
    for (int32_t layer : {-1, 4}) {
        EXPECT_FALSE(FadeIn(layer, 1.0f));
        EXPECT_FALSE(FadeOut(layer, 1.0f));
        EXPECT_FALSE(IsFading(layer));
        EXPECT_FALSE(IsFadeClear(layer));
        EXPECT_FALSE(IsFadeCovered(layer));
    }
    DestroyFadeSet();
    EXPECT_FALSE(FadeOut(0, 0.0f));
}

TEST_F(FadeSetTest, ZeroTimeCoversAndClearsAtOnce)
{
    EXPECT_TRUE(IsFadeClear(0));
    EXPECT_TRUE(FadeOut(0, 0.0f));
    EXPECT_TRUE(IsFadeCovered(0));
    EXPECT_FALSE(IsFading(0));
    EXPECT_TRUE(FadeIn(0, 0.0f));
    EXPECT_TRUE(IsFadeClear(0));
}

TEST_F(FadeSetTest, FadeOutCoversOverItsTime)
{
    ASSERT_TRUE(FadeOut(1, 0.5f));
    // Starting a fade changes nothing until the first update.
    EXPECT_TRUE(IsFadeClear(1));
    Frames(1);
    EXPECT_FALSE(IsFadeClear(1));
    EXPECT_FALSE(IsFadeCovered(1));
    // 0.5 s is 15 frames; 16 in total leave one to spare for float rounding.
    Frames(15);
    EXPECT_TRUE(IsFadeCovered(1));
    EXPECT_FALSE(IsFading(1));
}

TEST_F(FadeSetTest, FadeInHoldsCoveredForTwoFramesThenClears)
{
    ASSERT_TRUE(FadeIn(1, 0.5f));
    for (int32_t frame = 0; frame < 2; ++frame) {
        Frames(1);
        EXPECT_TRUE(IsFadeCovered(1));
        EXPECT_TRUE(IsFading(1));
        EXPECT_FALSE(IsFadeClear(1));
    }
    Frames(1);
    EXPECT_FALSE(IsFadeCovered(1));
    // Two held frames, one of clearing and 15 more: 18 in all.
    Frames(15);
    EXPECT_TRUE(IsFadeClear(1));
    EXPECT_FALSE(IsFading(1));
}

TEST_F(FadeSetTest, ClearAllFadesClearsEveryLayer)
{
    for (int32_t layer = 0; layer < CFadeSet::kLayerCount; ++layer)
        FadeOut(layer, 0.0f);
    ClearAllFades();
    for (int32_t layer = 0; layer < CFadeSet::kLayerCount; ++layer)
        EXPECT_TRUE(IsFadeClear(layer)) << layer;
}

}  // namespace

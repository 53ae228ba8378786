#include "app/GameApp.h"
#include "foundation/util/PadFocus.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsTestSupport.h"
#include "platform/pad/Pad.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// The fade set holding the game's pad focus through the application's hooks.
class FadePadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::PadReset();
        m_heaps.Build();
        GetPadFocus().Init();
        InstallFadePadHooks();
        ASSERT_NE(CreateFadeSet(), nullptr);
    }
    void TearDown() override
    {
        DestroyFadeSet();
        SetFadePadHooks(FadePadHooks{});
        m_heaps.Destroy();
        plat::PadReset();
    }
    // One frame with circle pressed anew: what the base layer sees.
    uint32_t FrameWithPress()
    {
        plat::PadInjectRelease(plat::kPadButtonCircle);
        GetPadFocus().Update();
        plat::PadInjectPress(plat::kPadButtonCircle);
        GetPadFocus().Update();
        GetFadeSet()->Update(kFrame);
        return GetPadFocus().GetPressed(0);
    }
    GraphicsHeaps m_heaps;
};

TEST_F(FadePadTest, LayerTwoNeverHoldsThePad)
{
    ASSERT_TRUE(FadeOut(2, 0.5f));
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(FrameWithPress(), 0u) << i;
}

TEST_F(FadePadTest, FadeOutHoldsThePadUntilAFadeInBringsTheLevelToHalf)
{
    ASSERT_TRUE(FadeOut(0, 0.5f));
    EXPECT_EQ(GetPadFocus().GetPressed(0), 0u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(FrameWithPress(), 0u) << i;  // covered, and after the fade has finished
    EXPECT_TRUE(IsFadeCovered(0));
    ASSERT_TRUE(FadeIn(0, 1.0f));
    int frames = 0;
    while (FrameWithPress() == 0 && frames < 60)
        ++frames;
    // Two held frames, then 15 frames of 1/30 s down to 0.5.
    EXPECT_LE(GetFadeSet()->GetLayer(0)->level, 0.5f);
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 18);
}

TEST_F(FadePadTest, FadeOutOfNoLayerStillHoldsThePad)
{
    EXPECT_FALSE(FadeOut(7, 0.5f));
    EXPECT_TRUE(GetFadeSet()->IsHoldingPad());
    EXPECT_EQ(GetPadFocus().GetSuspendCount(), 1);
    FrameWithPress();  // nothing covers: the next update gives it back
    EXPECT_EQ(GetPadFocus().GetSuspendCount(), 0);
}

}  // namespace

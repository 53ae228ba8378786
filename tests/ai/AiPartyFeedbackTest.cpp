/*
 * Checks the feedback of a party call, on the UI and in sound, and the party statistics behind
 * suggestion weights. The fixture needs the UI system first, then creates and initialises the
 * feedback object. Feedback tests start a call and step time forward with Run, reading UI value 6
 * and the sound play count. The statistics test creates its own tables and objects, and the
 * fixture destroys them.
 */
#include "ai/AiCommandFeedback.h"
#include "ai/AiCommandManager.h"
#include "ai/AiPartyStats.h"
#include "menu/UiSystem.h"
#include "resource/ParamTestSupport.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

namespace {

class AiPartyFeedbackTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        ASSERT_NE(CAiCommandFeedback::Create(), nullptr);
        CAiCommandFeedback::Get()->Init();
    }
    void TearDown() override
    {
        CAiCommandFeedback::Get()->Shutdown();
        CAiCommandFeedback::Destroy();
        CAiPartyStats::Destroy();
        CAiCommandManager::Destroy();
        CUiSystem::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // Steps of dt until seconds have passed.
    static void Run(float seconds, float dt = 0.25f)
    {
        // Takes whole steps only, so a time that is no multiple of dt runs over: Run(0.3f) makes
        // two steps, 0.5 seconds. The default 0.25 adds up exactly in a float.
        for (float t = 0.0f; t < seconds; t += dt)
            CAiCommandFeedback::Get()->Update(dt);
    }
};

TEST_F(AiPartyFeedbackTest, ACallRunsItsTwoPhasesOnUiValueSix)
{
    CAiCommandFeedback& feedback = *CAiCommandFeedback::Get();
    // The play count is a running total, so the checks compare against this starting value.
    const int32_t plays = GetSePlayCount();
    feedback.Start();
    EXPECT_EQ(UiValueGet(6), 1);
    Run(1.0f);
    EXPECT_EQ(UiValueGet(6), 1);
    // The first phase still shows after 1.0 second and has given way to the second by 1.25.
    Run(0.25f);
    EXPECT_EQ(UiValueGet(6), 2);
    EXPECT_FALSE(feedback.IsIdle());
    EXPECT_FALSE(feedback.CanStart()) << "spent until the commander clears it";
    Run(1.5f);
    EXPECT_EQ(UiValueGet(6), 0);
    EXPECT_EQ(GetSePlayCount(), plays) << "the first start after creation plays nothing";

    // Later starts play 191, twice within a second once.
    feedback.ClearSpent();
    UiValueSet(6, 5);
    feedback.Start();
    EXPECT_EQ(UiValueGet(6), 5) << "a value not 0 stays";
    Run(0.25f);
    EXPECT_EQ(GetSePlayCount(), plays + 1);
    EXPECT_EQ(GetLastSeId(), 191);
    // This start comes 0.25 seconds after the last one, within the same second, so the count stays
    // at one more than before.
    feedback.Start();
    Run(0.25f);
    EXPECT_EQ(GetSePlayCount(), plays + 1);
}

TEST_F(AiPartyFeedbackTest, FiveListedSoundsRefuseASixth)
{
    CAiCommandSound& sound = *CAiCommandSound::Get();
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(sound.Play(191), -1);
    // The limit counts sounds still listed, even when all of them are the same one. The refused
    // sixth does not raise the count.
    EXPECT_EQ(sound.Play(191), -1);
    EXPECT_EQ(sound.GetPlayingCount(), 5u);
    // A listed sound goes once its second is over and it has finished.
    sound.Update(1.1f);
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
}

TEST_F(AiPartyFeedbackTest, StatisticsSumPositiveWeightsAndDecayAfterUse)
{
    CParamWriter suggest;
    suggest.AddRow(1400, CParamRowBuilder(24).Bytes());
    suggest.AddRow(1410, CParamRowBuilder(24).S8(14, 1).Bytes());
    suggest.AddRow(1420, CParamRowBuilder(10).Bytes());  // short: byte 14 reads 0
    const std::vector<uint8_t> image = suggest.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), 30, image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_NE(CAiPartyStats::Create(), nullptr);
    CAiPartyStats& stats = *CAiPartyStats::Get();
    stats.Fill();
    stats.Refill();
    EXPECT_EQ(stats.GetGroupZeroCount(), 2);
    EXPECT_FALSE(stats.IsGroupZero(1410));
    EXPECT_NE(stats.Find(1410), nullptr) << "out of group 0 but with a total";
    EXPECT_TRUE(stats.IsGroupZero(1420));

    const int32_t a[3] = {120, -40, 5};
    const int32_t b[3] = {10, 20, -5};
    // Weight and bonus are added separately, each only when positive. Set 0 gets 120 + 3 + 10 =
    // 133; set 1 drops -40 but keeps the 3, so 3 + 20 = 23; set 2 gets 5 + 3 = 8. The bonus of -9
    // is dropped each time.
    stats.AddMemberWeights(1400, a, 3);
    stats.AddMemberWeights(1400, b, -9);
    EXPECT_EQ(stats.GetTotal(0, 1400), 133);
    EXPECT_EQ(stats.GetTotal(1, 1400), 23);
    EXPECT_EQ(stats.GetTotal(2, 1400), 8);
    EXPECT_EQ(stats.GetTotal(0, 1234), 0);

    EXPECT_FLOAT_EQ(stats.Decay(1400), 1.0f);
    stats.MarkUsed(1400);
    EXPECT_FLOAT_EQ(stats.Decay(1400), 1.0f / 3.0f);
    stats.Tick(36.0f);
    EXPECT_FLOAT_EQ(stats.Decay(1400), 1.0f);

    // The length falls in a straight line from 36 seconds at rank 0 to 9 at rank 1000: rank 500
    // gives 36 - 13.5 = 22.5. Ranks outside that span are held at its ends.
    const struct
    {
        float rank;
        float length;
    } lengths[] = {{0.0f, 36.0f}, {1000.0f, 9.0f}, {500.0f, 22.5f}, {2000.0f, 9.0f}, {-5.0f, 36.0f}};
    for (const auto& l : lengths)
        EXPECT_FLOAT_EQ(CAiPartyStats::DecayLength(l.rank), l.length) << l.rank;

    // A rank rising while the timer runs never takes the factor under 1/3.
    ASSERT_NE(CAiCommandManager::Create(), nullptr);
    stats.MarkUsed(1420);
    // Rank 1000 allows only 9 seconds, so a timer begun at a lower rank can have more time left
    // than the whole new length.
    CAiCommandManager::Get()->SetMeanRank(1000.0f);
    EXPECT_FLOAT_EQ(stats.Decay(1420), 1.0f / 3.0f);
}

}  // namespace

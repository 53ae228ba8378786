#include "chr/parts/PartsTestSupport.h"

#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/EmotionPart.h"
#include "resource/ParamRowServices.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"

#include <gtest/gtest.h>

namespace {

using chrtest::PartsTest;

constexpr int32_t kEffect = 20;

// An Emotion.param row: motion and expression none, the effect at a node,
// flags 16-19, the mood and no attachment position; variants and weights.
std::vector<uint8_t> EmotionRow(int32_t effect, int32_t node, bool attach, bool looping, int32_t mood,
                                std::vector<int16_t> variants = {}, std::vector<int8_t> weights = {})
{
    CParamRowBuilder row(48);
    row.S32(0, -1).S32(4, -1).S32(8, effect).S32(12, node).U8(17, attach ? 1 : 0).U8(19, looping ? 1 : 0);
    row.S32(20, mood).S8(24, -1);
    for (uint32_t i = 0; i < 4; ++i)
        row.S16(32 + 2 * i, i < variants.size() ? variants[i] : int16_t(-1));
    for (uint32_t i = 0; i < weights.size(); ++i)
        row.S8(42 + i, weights[i]);
    return row.Bytes();
}

class EmotionPartTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), kEffect);
        CParamWriter rows;
        rows.AddRow(20, EmotionRow(kEffect, -1, false, true, -1));   // a mood with a kept effect
        rows.AddRow(21, EmotionRow(kEffect, 5, true, true, 20));     // followed by that mood
        rows.AddRow(22, EmotionRow(kEffect, -1, false, false, -1));  // its effect plays once
        rows.AddRow(23, EmotionRow(kEffect, -1, false, true, -1));   // no mood after it
        rows.AddRow(30, EmotionRow(-1, 0, false, false, -1, {31, 32}, {1, 1}));
        rows.AddRow(33, EmotionRow(-1, 0, false, false, -1, {31, 32}, {1, 3}));
        rows.AddRow(34, EmotionRow(-1, 0, false, false, -1, {31, 32}, {-1, 2}));
        rows.AddRow(35, EmotionRow(-1, 0, false, false, -1, {31, 32}, {0, 0}));
        AttachTable(CEmotionRow::kTable, rows);
        m_cat = Villager();
        ASSERT_NE(m_cat, nullptr);
        m_emotion = m_cat->GetComponents()->GetEmotion();
        ASSERT_NE(m_emotion, nullptr);
    }
    void TearDown() override
    {
        CCharacterManager::Destroy();
        DestroySfxManager();
        PartsTest::TearDown();
    }
    bool Alive(SfxHandle h) const { return GetSfxManager()->GetPlayer(0)->IsAlive(h); }
    int32_t LiveEffects() const { return GetSfxManager()->GetPlayer(0)->GetLiveCount(); }

    CVillager* m_cat = nullptr;
    CEmotionPart* m_emotion = nullptr;
};

TEST_F(EmotionPartTest, TheVariantPickWalksTheWeightsInOrder)
{
    struct Case
    {
        int32_t id;
        uint32_t r;
        int32_t picked;
    };
    const Case cases[] = {
        {30, 0, 31}, {30, 1, 31},                            // weights 1, 1: always the first
        {33, 0, 31}, {33, 1, 31}, {33, 2, 32}, {33, 3, 32},  // weights 1, 3
        {34, 0, 32}, {34, 1, 32},                            // a negative weight is never chosen
        {35, 0, 35},                                         // no weight: the id itself
        {36, 0, 36}, {-1, 0, -1},                            // no row, or none asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickEmotionVariantWith(c.id, c.r), c.picked) << c.id << " r " << c.r;
    // Through the parameter rows' services once installed.
    InstallEmotionVariantPick();
    const int32_t picked = GetParamRowServices().PickEmotionVariant(30);
    UninstallEmotionVariantPick();
    EXPECT_EQ(picked, 31);
}

TEST_F(EmotionPartTest, ATransientEmotionOverItsOwnMoodLeavesTheMoodsEffect)
{
    ASSERT_TRUE(m_emotion->SetMood(20));
    m_emotion->Reset();
    const SfxHandle mood = m_emotion->GetMoodEffect();
    ASSERT_NE(mood, kSfxHandleEmpty);
    ASSERT_TRUE(m_emotion->Play(21, -1));
    EXPECT_EQ(m_emotion->GetMoodId(), 20);
    EXPECT_EQ(m_emotion->GetMoodEffect(), mood);
    EXPECT_TRUE(Alive(mood));
    // Shown, the transient effect follows its node through the list.
    m_emotion->Reapply();
    const SfxHandle transient = m_emotion->GetTransientEffect();
    ASSERT_NE(transient, kSfxHandleEmpty);
    const CEffectAttachmentList& list = *m_cat->GetComponents()->GetAttachmentList();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetEntry(0).node, 5);
    // Ending it stops its effect and takes it off the list.
    ASSERT_TRUE(m_emotion->Play(-1, -1));
    EXPECT_EQ(m_emotion->GetEmotionId(), -1);
    EXPECT_EQ(list.GetCount(), 0u);
    GetSfxManager()->Update(1.0f / 30);
    EXPECT_FALSE(Alive(transient));
    // An id without a row changes nothing.
    EXPECT_FALSE(m_emotion->Play(99, -1));
    EXPECT_FALSE(m_emotion->SetMood(99));
    EXPECT_EQ(m_emotion->GetMoodId(), 20);
}

TEST_F(EmotionPartTest, AResetWithoutAMoodStopsOnlyTheTransientEffect)
{
    ASSERT_TRUE(m_emotion->Play(23, -1));
    const CActionScriptPlayer* player = m_cat->GetComponents()->GetActionScriptPlayer();
    m_cat->Update(0.0f);  // the emotion state was asked for: taken
    m_emotion->Reapply();
    const SfxHandle transient = m_emotion->GetTransientEffect();
    ASSERT_NE(transient, kSfxHandleEmpty);
    m_emotion->Reset();
    EXPECT_EQ(m_emotion->GetTransientEffect(), kSfxHandleEmpty);
    EXPECT_EQ(player->GetRequestedState(), -1);
    EXPECT_EQ(m_emotion->GetEmotionId(), 23);  // the transient emotion itself stays
}

TEST_F(EmotionPartTest, AnEffectThatDoesNotLoopPlaysOnceAndIsNotStopped)
{
    ASSERT_TRUE(m_emotion->Play(22, -1));
    const int32_t before = LiveEffects();
    m_emotion->Reapply();
    EXPECT_EQ(LiveEffects(), before + 1);
    EXPECT_EQ(m_emotion->GetTransientEffect(), kSfxHandleEmpty);
    ASSERT_TRUE(m_emotion->Play(23, -1));
    GetSfxManager()->Update(1.0f / 30);
    EXPECT_EQ(LiveEffects(), before + 1);
}

}  // namespace

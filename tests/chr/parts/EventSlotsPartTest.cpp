#include "chr/parts/PartsTestSupport.h"

#include "chr/actor/ActionDispatch.h"
#include "chr/parts/EventSlotsPart.h"
#include "world/HitAreaManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

namespace {

using chrtest::PartsTest;

constexpr int32_t kEffect = 20;

class EventSlotsPartTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), kEffect);
        // Damage rows: 1 an ordinary attack, 2 one for the attacker itself.
        CParamWriter rows;
        rows.AddRow(1, CParamRowBuilder(32).Bytes());
        rows.AddRow(2, CParamRowBuilder(32).U8(8, 1).Bytes());
        AttachTable(CEventSlotsPart::kDamageTable, rows);
        ASSERT_TRUE(CreateHitAreaManager());
        ResetSeVoices();
        m_cat = Villager();
        ASSERT_NE(m_cat, nullptr);
        m_slots = m_cat->GetComponents()->GetEventSlots();
        ASSERT_NE(m_slots, nullptr);
    }
    void TearDown() override
    {
        // The characters stop their effects before the effects go.
        CCharacterManager::Destroy();
        DestroySfxManager();
        DestroyHitAreaManager();
        PartsTest::TearDown();
    }
    // The character's update, then the effects' (a stopped effect ends).
    void Frame()
    {
        m_cat->Update(1.0f / 30);
        GetSfxManager()->Update(1.0f / 30);
    }
    bool Alive(SfxHandle h) const { return GetSfxManager()->GetPlayer(0)->IsAlive(h); }

    CVillager* m_cat = nullptr;
    CEventSlotsPart* m_slots = nullptr;
};

TEST_F(EventSlotsPartTest, AnEffectLivesWhileItIsAskedForEveryFrame)
{
    EffectRequest request;
    request.effectId = kEffect;
    ASSERT_TRUE(m_slots->StartActionEffect(request));
    const SfxHandle first = m_slots->GetActionEffect(0);
    ASSERT_NE(first, kSfxHandleEmpty);
    // Asked again (a start of the same, or a keep): the same effect.
    EXPECT_TRUE(m_slots->StartActionEffect(request));
    Frame();
    m_slots->KeepActionEffect(0);
    Frame();
    EXPECT_EQ(m_slots->GetActionEffect(0), first);
    EXPECT_TRUE(Alive(first));
    // A frame without asking ends it; asked again, a new one spawns.
    Frame();
    Frame();
    EXPECT_EQ(m_slots->GetActionEffect(0), kSfxHandleEmpty);
    EXPECT_FALSE(Alive(first));
    ASSERT_TRUE(m_slots->StartActionEffect(request));
    EXPECT_NE(m_slots->GetActionEffect(0), first);
    // A one-shot takes no slot; a slot past 3 is refused.
    request.slot = -1;
    EXPECT_TRUE(m_slots->StartActionEffect(request));
    request.slot = 4;
    EXPECT_FALSE(m_slots->StartActionEffect(request));
}

TEST_F(EventSlotsPartTest, TheGroundKindPicksAnEffectVariantBelow50)
{
    struct Case
    {
        int32_t ground;
        bool spawns;  // only the plain effect exists
    };
    for (const Case c : {Case{-1, true}, Case{3, false}, Case{50, true}}) {
        SCOPED_TRACE(c.ground);
        m_cat->GetComponents()->GetHitBody()->groundAttribute = c.ground;
        EffectRequest request;
        request.slot = 5;
        request.effectId = kEffect;
        request.groundAdjusted = 1;
        EXPECT_EQ(m_slots->StartStatusEffect(request), c.spawns);
        Frame();
        Frame();
    }
}

TEST_F(EventSlotsPartTest, AttacksKeepTheirAreaOnlyWhileAskedFor)
{
    AttackRequest request;
    request.rowId = 1;
    ASSERT_TRUE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
    const int32_t area = m_slots->GetAttackHandle(0);
    ASSERT_NE(area, -1);
    EXPECT_EQ(m_slots->GetAttackBits(), 1);
    // Action condition 101 (an attack landed) reads the same answer.
    auto landed = [this] {
        return DispatchActionCondition(101, {}, m_cat->GetLoader(), m_cat->GetComponents(), nullptr, 0.0f);
    };
    EXPECT_EQ(landed(), 0);
    m_slots->MarkHit(area);
    EXPECT_TRUE(m_slots->AnyHitThisFrame());
    EXPECT_EQ(landed(), 1);
    EXPECT_EQ(m_slots->GetAttackHitCount(0), 1);
    // The same row at the same node only refreshes.
    EXPECT_TRUE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
    EXPECT_EQ(m_slots->GetAttackHandle(0), area);
    Frame();
    EXPECT_FALSE(m_slots->AnyHitThisFrame());
    EXPECT_EQ(landed(), 0);
    // At another node the old area goes; a node the model lacks fails.
    request.node = 7;
    EXPECT_FALSE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
    EXPECT_EQ(m_slots->GetAttackHandle(0), -1);
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 0u);
    // A fresh area starts with no hits; unasked for a frame, it is released.
    request.node = -1;
    ASSERT_TRUE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
    EXPECT_NE(m_slots->GetAttackHandle(0), area);
    EXPECT_EQ(m_slots->GetAttackHitCount(0), 0);
    Frame();
    Frame();
    EXPECT_EQ(m_slots->GetAttackHandle(0), -1);
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 0u);
    // An owner-only row hits at once and takes no slot; a missing row fails.
    const uint32_t created = GetHitAreaManager()->GetActiveCount();
    request.rowId = 2;
    EXPECT_TRUE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
    EXPECT_EQ(GetHitAreaManager()->GetActiveCount(), created + 1);
    EXPECT_EQ(m_slots->GetAttackHandle(0), -1);
    EXPECT_EQ(GetHitAreaManager()->CountAlive(), 0u);
    request.rowId = 3;
    EXPECT_FALSE(m_slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1));
}

TEST_F(EventSlotsPartTest, LoopingSoundsStopUpToTheFirstFreeSlot)
{
    SoundRequest request;
    request.slot = 1;
    request.soundId = 300;
    ASSERT_TRUE(m_slots->PlaySound(request));
    const int32_t second = m_slots->GetSoundHandle(1);
    // Slot 0 is free: nothing is stopped.
    m_slots->StopLoopingSounds();
    EXPECT_TRUE(IsSePlaying(second));
    request.slot = 0;
    ASSERT_TRUE(m_slots->PlaySound(request));
    const int32_t first = m_slots->GetSoundHandle(0);
    m_slots->StopLoopingSounds();
    EXPECT_FALSE(IsSePlaying(first));
    EXPECT_FALSE(IsSePlaying(second));
    // The slots learn it at the update.
    EXPECT_EQ(m_slots->GetSoundBits(), 3);
    Frame();
    EXPECT_EQ(m_slots->GetSoundBits(), 0);
}

TEST_F(EventSlotsPartTest, ARestorableKeepEffectComesBackOnceAfterASwitchOff)
{
    AddLastingEffect(GetSfxManager()->GetBinder(), 54);
    CActorRef& ref = *m_cat->GetRef();
    ref.PlaySpawnEffect();  // effect 54 in keep slot 3, restored after a switch-off
    const SfxHandle spawned = m_slots->GetKeepEffect(3);
    ASSERT_NE(spawned, kSfxHandleEmpty);
    Frame();
    Frame();
    EXPECT_EQ(m_slots->GetKeepEffect(3), spawned);  // it keeps itself alive
    ref.SetActive(false);
    Frame();
    EXPECT_EQ(m_slots->GetKeepEffect(3), kSfxHandleEmpty);
    ref.SetActive(true);
    const SfxHandle back = m_slots->GetKeepEffect(3);
    EXPECT_NE(back, kSfxHandleEmpty);
    EXPECT_NE(back, spawned);
    // Restored without restore: a second switch-off ends it for good.
    ref.SetActive(false);
    Frame();
    ref.SetActive(true);
    EXPECT_EQ(m_slots->GetKeepEffect(3), kSfxHandleEmpty);
    // Keep slot 2 is kept by its owner only.
    ASSERT_TRUE(m_slots->StartKeepEffect(2, kEffect, -1, false, false));
    Frame();
    Frame();
    EXPECT_EQ(m_slots->GetKeepEffect(2), kSfxHandleEmpty);
}

}  // namespace

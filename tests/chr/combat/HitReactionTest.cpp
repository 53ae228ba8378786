#include "chr/combat/CombatTestSupport.h"

#include "multiplayer/NetEventSync.h"
#include "chr/parts/CharacterEventListener.h"
#include "chr/parts/SensorPart.h"
#include "graphics/AnimatedObject.h"

#include <cstring>

namespace {

using combattest::CombatTest;

class HitReactionTest : public CombatTest
{
protected:
    // The cat swings at the enemy through the collision world: an attack
    // area of row id at the enemy, updated once.
    static int32_t Swing(CActor* cat, CActor* enemy, int32_t row)
    {
        const CCharacterStatus& at = StatusOf(enemy);
        CHitAreaDesc desc;
        desc.position = Vector4{at.position[0], 0.5f, 0.0f, 1.0f};
        desc.ownerHandle = int32_t(cat->GetHandle());
        desc.rowId = row;
        desc.hitKind = kHitAreaCharacter;
        desc.targetFlags = HitTargetFlagsForRow(LookUpParamRow(kDamageParamTable, uint32_t(row)));
        desc.ownerReaction = 2;
        const int32_t area = CHitAreaManager::Create(kDamageParamTable, desc);
        GetHitAreaManager()->Update(1.0f / 30.0f);
        return area;
    }
    // The stage camera's mark of characters it has on stage, and in view.
    static void OnStage(CActor* actor)
    {
        auto& status = static_cast<CCharacterStatusCommon&>(StatusOf(actor));
        status.viewFlags |= kViewFlagOnStage;
        status.flags |= kStatusShown;
    }
};

TEST_F(HitReactionTest, ASwingThroughTheWorldLandsOnceAndKnocksOut)
{
    CQuestPlayer* cat = Cat(0.0f);
    CEnemy* enemy = Enemy(200, 0.5f);
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(enemy, nullptr);
    OnStage(cat);
    OnStage(enemy);
    static_cast<CQuestPlayerStatus&>(StatusOf(cat)).attack = 1;
    const int32_t before = g_questGauge->GetValue();
    g_questGauge->Subtract(50, -1);
    // 9 less defence 2: 5 hit points become 0 at the first update; the
    // area touching on later frames does nothing more.
    const int32_t area = Swing(cat, enemy, 1);
    GetHitAreaManager()->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 0);
    EXPECT_EQ(g_questEventPlayer->GetEnemyCount(200), 1);
    EXPECT_EQ(g_questGauge->GetValue(), before - 50 + 7);
    EXPECT_EQ(Script(enemy).GetRequestedState(), kKnockout);
    EXPECT_EQ(cat->GetRef()->GetCompanionCounter(2), 1);
    EXPECT_EQ(CCharacterGaugeManager::Get()->GetLastAsked(), int32_t(enemy->GetHandle()));
    EXPECT_EQ(Reactions(enemy).lastSparkEffect, 8001);
    (void)area;

    // A knocked-out enemy takes no more hits.
    Reactions(enemy).React(nullptr, cat, true);
    const CDamageRowRef row = Row(1);
    Reactions(enemy).React(&row, cat, true);
    EXPECT_EQ(g_questEventPlayer->GetEnemyCount(200), 1);
}

TEST_F(HitReactionTest, EnemiesLoseDamageLessDefenceByTheirKind)
{
    CQuestPlayer* cat = Cat();
    CEnemy* enemy = Enemy(200);
    CEnemy* sturdy = Enemy(201, 4.0f);
    ASSERT_NE(sturdy, nullptr);
    static_cast<CQuestPlayerStatus&>(StatusOf(cat)).attack = 1;
    // Damage over time never knocks out.
    Reactions(enemy).ApplyDamage(7);
    EXPECT_EQ(StatusOf(enemy).stamina, 1);
    EXPECT_EQ(Script(enemy).GetRequestedState(), -1);
    // A type-2 enemy keeps its hit points; the hit still feeds its gauges.
    const CDamageRowRef row = Row(5);
    Reactions(sturdy).React(&row, cat, true);
    EXPECT_EQ(StatusOf(sturdy).stamina, 5);
    EXPECT_TRUE(sturdy->GetRef()->TestStatusBit(1));
    EXPECT_FALSE(enemy->GetRef()->TestStatusBit(1));
    // A huge swing by a huge attack saturates instead of overflowing.
    static_cast<CQuestPlayerStatus&>(StatusOf(cat)).attack = 0x7FFFFFFF;
    const CDamageRowRef huge = Row(3);
    Reactions(enemy).React(&huge, cat, true);
    EXPECT_EQ(StatusOf(enemy).stamina, 0);
}

TEST_F(HitReactionTest, AHitThatFillsTheReactionMeterFlinchesUntilTheMeterRests)
{
    CQuestPlayer* cat = Cat();
    CEnemy* enemy = Enemy(202);
    ASSERT_NE(enemy, nullptr);
    static_cast<CQuestPlayerStatus&>(StatusOf(cat)).attack = 1;
    const CDamageRowRef row = Row(1);
    // 9 less defence 2 fills the meter at 5: the second hit state.
    Reactions(enemy).React(&row, cat, true);
    EXPECT_EQ(StatusOf(enemy).stamina, 13);
    EXPECT_EQ(Script(enemy).GetRequestedState(), kHit1 + 1);
    // Emptied at its next update, it rests: the next hit does not flinch.
    enemy->Update(1.0f / 30.0f);
    Script(enemy).SetRequestedState(-1);
    Reactions(enemy).React(&row, cat, true);
    EXPECT_EQ(StatusOf(enemy).stamina, 6);
    EXPECT_EQ(Script(enemy).GetRequestedState(), -1);
    // A knockout asks for the knockout, never the flinch.
    Reactions(enemy).React(&row, cat, true);
    EXPECT_EQ(Script(enemy).GetRequestedState(), kKnockout);
}

TEST_F(HitReactionTest, ARemotePlayersHitOnThisMachinesEnemyDoesNothing)
{
    CQuestPlayer* remote = Cat();
    CEnemy* enemy = Enemy(200, 0.5f);
    OnStage(remote);
    OnStage(enemy);
    StatusOf(remote).flags = uint16_t((StatusOf(remote).flags | kStatusNetworkCopy) & ~kStatusLocalPlayer);
    static_cast<CQuestPlayerStatus&>(StatusOf(remote)).attack = 1;
    Swing(remote, enemy, 1);
    EXPECT_EQ(StatusOf(enemy).stamina, 5);
    EXPECT_EQ(Reactions(enemy).lastSparkEffect, -1);
}

TEST_F(HitReactionTest, QuestPlayersLoseQuestGaugeAndShowTheirReactions)
{
    CQuestPlayer* cat = Cat();
    CEnemy* enemy = Enemy(200, 0.5f);
    ASSERT_NE(cat->GetComponents()->GetReactions(), nullptr);
    const int32_t full = g_questGauge->GetValue();
    // Reaction kind 4: no damage, the spark as for damage 1, hit state 4.
    const CDamageRowRef kind4 = Row(2);
    Reactions(cat).OnHit(&kind4, nullptr, enemy, true);
    EXPECT_EQ(g_questGauge->GetValue(), full);
    EXPECT_EQ(Reactions(cat).lastSparkEffect, 8100);
    EXPECT_EQ(Script(cat).GetRequestedState(), kHit4);
    EXPECT_EQ(StatusOf(cat).stamina, StatusOf(cat).maxStamina);
    // An ordinary swing costs quest gauge, never hit points.
    const CDamageRowRef swing = Row(1);
    Reactions(cat).OnHit(&swing, nullptr, enemy, true);
    EXPECT_EQ(g_questGauge->GetValue(), full - 9);
    EXPECT_EQ(StatusOf(cat).stamina, StatusOf(cat).maxStamina);
}

TEST_F(HitReactionTest, ALongFeedbackEffectFeedsItsGaugeWithADurationBonus)
{
    CQuestPlayer* cat = Cat();
    auto& status = static_cast<CQuestPlayerStatus&>(StatusOf(cat));
    status.jobRow = LookUpParamRow(82, 12);
    status.abnormalBase = 0;
    CStatusGaugeSet* gauges = cat->GetComponents()->GetGaugeSet();
    gauges->Build();
    ASSERT_NE(gauges->GetGauge(14), nullptr);
    const CDamageRowRef row = Row(4);
    Reactions(cat).OnHit(&row, nullptr, nullptr, true);
    EXPECT_TRUE(gauges->TestOn(14));
    EXPECT_FLOAT_EQ(gauges->GetGauge(14)->timer, 17.0f);
    EXPECT_FLOAT_EQ(gauges->GetFactor(6), 2.0f);
    const auto& reactions = static_cast<CQuestPlayerHitReaction&>(Reactions(cat));
    EXPECT_EQ(reactions.GetLastFeedback(), 22);
    EXPECT_EQ(reactions.GetFeedbackShows(), 1);
}

// The quest gauge running out knocks the cat out and stops its timed gauges.
TEST_F(HitReactionTest, AnEmptyQuestGaugeKnocksTheCatOutAndStopsItsGauges)
{
    CQuestPlayer* cat = Cat();
    auto& status = static_cast<CQuestPlayerStatus&>(StatusOf(cat));
    status.jobRow = LookUpParamRow(82, 12);
    status.abnormalBase = 0;
    CStatusGaugeSet* gauges = cat->GetComponents()->GetGaugeSet();
    gauges->Build();
    ASSERT_NE(gauges->GetGauge(14), nullptr);
    gauges->ForceGauge(14);
    ASSERT_TRUE(gauges->TestOn(14));
    g_questGauge->Set(0, false, -1);
    cat->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(cat).stamina, 0);
    EXPECT_EQ(Script(cat).GetCurrentState(), kKnockout);
    EXPECT_FALSE(gauges->TestOn(14));
    EXPECT_FLOAT_EQ(gauges->GetFactor(6), 1.0f);
}

TEST_F(HitReactionTest, FeedbacksShowOncePerCooldownUnlessTheTypeChanges)
{
    CQuestPlayer* cat = Cat();
    auto& reactions = static_cast<CQuestPlayerHitReaction&>(Reactions(cat));
    reactions.ShowFeedback(32);
    reactions.ShowFeedback(32);
    EXPECT_EQ(reactions.GetFeedbackShows(), 1);
    reactions.ShowFeedback(34);
    EXPECT_EQ(reactions.GetFeedbackShows(), 2);
    for (int32_t i = 0; i < 29; ++i)
        reactions.Update(1.0f / 30.0f);
    reactions.ShowFeedback(34);
    EXPECT_EQ(reactions.GetFeedbackShows(), 2);
    for (int32_t i = 0; i < 30; ++i)
        reactions.Update(1.0f / 30.0f);
    reactions.ShowFeedback(34);
    EXPECT_EQ(reactions.GetFeedbackShows(), 3);
    // A type without a feedback row shows nothing.
    reactions.ShowFeedback(99);
    EXPECT_EQ(reactions.GetFeedbackShows(), 3);
}

TEST_F(HitReactionTest, TheCountdownMakesACombatantBusy)
{
    CQuestPlayer* cat = Cat();
    CCountdownPart* countdown = cat->GetComponents()->GetCountdown();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->IsBusy());
    // Action number 6 is state 7 of the file.
    Enter(cat, 7);
    EXPECT_TRUE(countdown->IsBusy());
    Enter(cat, kIdle);
    EXPECT_FALSE(countdown->IsBusy());
    countdown->secondTimer = 0.05f;
    EXPECT_TRUE(countdown->IsBusy());
    countdown->Update(0.1f);
    EXPECT_FLOAT_EQ(countdown->secondTimer, 0.0f);
    // While busy a swing costs nothing.
    countdown->busyMark = 1;
    const int32_t full = g_questGauge->GetValue();
    const CDamageRowRef swing = Row(1);
    Reactions(cat).OnHit(&swing, nullptr, nullptr, true);
    EXPECT_EQ(g_questGauge->GetValue(), full);
}

TEST_F(HitReactionTest, AKnockedOutEnemyComesBackAtItsSpawnPointWithAFreshAgent)
{
    CAiManager::Create();
    CEnemy* enemy = Enemy(200, 3.0f, 1, 5.0f);
    ASSERT_NE(enemy, nullptr);
    CDelayedSpawnPart* respawn = enemy->GetComponents()->GetDelayedSpawn();
    ASSERT_NE(respawn, nullptr);
    EXPECT_TRUE(enemy->GetRef()->IsDelayedSpawnPending());
    StatusOf(enemy).position[0] = 9.0f;
    StatusOf(enemy).stamina = 0;
    enemy->GetRef()->SetActive(false);
    EXPECT_EQ(respawn->count, 0);
    EXPECT_FLOAT_EQ(respawn->timer, 5.0f);
    // The last respawn armed is still pending, so the switched-off enemy
    // keeps being updated until it fires.
    EXPECT_TRUE(enemy->GetRef()->IsDelayedSpawnPending());
    for (int32_t i = 0; i < 149; ++i)
        respawn->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 0);
    respawn->Update(2.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 5);
    EXPECT_FLOAT_EQ(StatusOf(enemy).position[0], 3.0f);
    EXPECT_TRUE(enemy->GetRef()->IsActive());
    EXPECT_NE(CAiManager::Get()->FindAgentByKey(int32_t(enemy->GetHandle())), kNullAiHandle);
    // Used up: the next knockout does not arm it.
    StatusOf(enemy).stamina = 0;
    enemy->GetRef()->SetActive(false);
    EXPECT_FLOAT_EQ(respawn->timer, 0.0f);
    CAiManager::Destroy();
}

// The swings meet an enemy through its sensor sphere: wherever the enemy is
// put, standing still there, the sphere is there too.
TEST_F(HitReactionTest, ThePlacedOrRespawnedEnemysSensorStandsWhereItStands)
{
    CEnemy* enemy = Enemy(203, 3.0f, 1, 0.0f);
    ASSERT_NE(enemy, nullptr);
    const CSensorPart* sensor = enemy->GetComponents()->GetSensor();
    ASSERT_NE(sensor, nullptr);
    ASSERT_EQ(sensor->GetCount(), 1);
    auto sensorX = [sensor] { return sensor->GetSphere(0)->GetShape()->pointA.x; };
    EXPECT_NEAR(sensorX(), 3.0f, 0.01f);
    enemy->GetRef()->SetPosition(Vector4{9.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    EXPECT_NEAR(sensorX(), 9.0f, 0.01f);
    // Knocked out there, it comes back at its spawn point with its sphere,
    // the collection signal its knock-out showed hidden.
    StatusOf(enemy).stamina = 0;
    enemy->GetComponents()->GetCollectSignal()->Signal(12);
    enemy->GetRef()->SetActive(false);
    enemy->GetComponents()->GetDelayedSpawn()->Update(1.0f / 30.0f);
    ASSERT_EQ(StatusOf(enemy).stamina, 5);
    EXPECT_EQ(enemy->GetComponents()->GetCollectSignal()->GetState(), CCollectSignalPart::kHide);
    EXPECT_NEAR(StatusOf(enemy).position[0], 3.0f, 0.01f);
    EXPECT_NEAR(sensorX(), 3.0f, 0.01f);
    enemy->Update(1.0f / 30.0f);
    EXPECT_NEAR(sensorX(), 3.0f, 0.01f);
}

TEST_F(HitReactionTest, RespawnCountsAndRemoteEnemies)
{
    CEnemy* enemy = Enemy(200, 3.0f, -1, 0.0f);
    CDelayedSpawnPart* respawn = enemy->GetComponents()->GetDelayedSpawn();
    // Unlimited re-arms every time; a period of 0 still respawns.
    for (int32_t round = 0; round < 2; ++round) {
        StatusOf(enemy).stamina = 0;
        enemy->GetRef()->SetActive(false);
        EXPECT_EQ(respawn->count, -1);
        respawn->Update(1.0f / 30.0f);
        EXPECT_EQ(StatusOf(enemy).stamina, 5) << round;
    }
    // Start (1, 0) respawns at the next update.
    StatusOf(enemy).stamina = 0;
    respawn->Stop();
    enemy->GetRef()->SetActive(false);
    EXPECT_FLOAT_EQ(respawn->timer, 0.0f);
    enemy->GetRef()->StartDelayedSpawn(1, 0.0f);
    respawn->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 5);

    // A copy of another machine's enemy is revived but stays where it is.
    StatusOf(enemy).flags |= kStatusNetworkCopy;
    StatusOf(enemy).stamina = 0;
    StatusOf(enemy).position[0] = 8.0f;
    respawn->Start(1, 0.0f);
    respawn->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 5);
    EXPECT_FLOAT_EQ(StatusOf(enemy).position[0], 8.0f);
    // Players are never revived.
    CQuestPlayer* cat = Cat();
    EXPECT_FALSE(cat->GetRef()->Revive());
}

TEST_F(HitReactionTest, ACueEndsWithOneMessageUnlessItsEffectStartedOrItIsSilenced)
{
    CEnemy* enemy = Enemy(200);
    CCuePart* cue = enemy->GetComponents()->GetCue();
    ASSERT_NE(cue, nullptr);
    CAiMessageBoard* board = CAiMessageBoard::Get();
    auto frame = [&](bool open) {
        cue->active = open ? 1 : 0;
        cue->Update(1.0f / 30.0f);
    };
    frame(true);
    EXPECT_EQ(board->GetInboxCount(), 0u);
    frame(false);
    EXPECT_EQ(board->GetInboxCount(), 1u);
    frame(false);
    EXPECT_EQ(board->GetInboxCount(), 1u);
    // Silenced: no message; muted: no effect, so the message comes.
    enemy->GetRef()->SetCueSilenced(true);
    frame(true);
    frame(false);
    EXPECT_EQ(board->GetInboxCount(), 1u);
    enemy->GetRef()->SetCueSilenced(false);
    enemy->GetRef()->SetCueMuted(true);
    frame(true);
    enemy->GetRef()->StartCueEffect();
    EXPECT_FALSE(enemy->GetRef()->IsCueEffectStarted());
    frame(false);
    EXPECT_EQ(board->GetInboxCount(), 2u);
}

TEST_F(HitReactionTest, TheCueValueOfItsEventReachesTheAiAsTheNearbyEventsRadius)
{
    CEnemy* enemy = Enemy(200, 6.0f);
    CCuePart* cue = enemy->GetComponents()->GetCue();
    ASSERT_NE(cue, nullptr);
    CCharacterEventListener listener(enemy->GetHandle(), nullptr, enemy->GetComponents(), enemy->GetLoader());
    // The event's parameter block holds the value as the float it is.
    const float radius = 2.5f;
    uint8_t params[4];
    std::memcpy(params, &radius, sizeof(params));
    AnimEventInfo info;
    info.type = 197;
    info.params = params;
    info.paramBytes = sizeof(params);
    listener.OnEvent(info);
    cue->Update(1.0f / 30.0f);
    cue->active = 0;
    cue->Update(1.0f / 30.0f);
    CAiMessageBoard* board = CAiMessageBoard::Get();
    ASSERT_EQ(board->GetInboxCount(), 1u);
    const CAiMessage& message = board->GetInbox().First()->value;
    EXPECT_EQ(message.kind, 6);
    EXPECT_FLOAT_EQ(message.argC, 2.5f);
    EXPECT_FLOAT_EQ(message.position[0], 6.0f);
}

}  // namespace

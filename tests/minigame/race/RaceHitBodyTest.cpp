#include "minigame/race/RaceHitBody.h"

#include "minigame/race/RaceCourseFixture.h"

#include <cstring>

namespace {

RaceShotRequest Shot(uint8_t shooter, uint8_t target)
{
    RaceShotRequest shot;
    shot.bulletId = CRaceHitBodyManager::kShotBullet;
    shot.bulletParameter = 3;
    shot.shooter = shooter;
    shot.target = target;
    return shot;
}

TEST_F(RaceCourseTest, EveryPlayerRacerGetsABodyAndRidersNone)
{
    g_raceHitBodyManager->SetUpSet(&m_map);
    ASSERT_EQ(g_raceHitBodyManager->GetBodyCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const CRaceHitBody* body = g_raceHitBodyManager->GetBodyAt(i);
        EXPECT_EQ(body->GetKind(), CRaceHitObject::kRacerStrike);
        EXPECT_EQ(body->object.GetOwner(), int32_t(Player(i)->GetHandle()));
        EXPECT_EQ(g_raceHitBodyManager->FindBody(body->GetId()), body);
    }
    EXPECT_EQ(g_raceHitBodyManager->FindBody(-1), nullptr);
    CRaceHitBody* none[4];
    EXPECT_EQ(g_raceHitBodyManager->CollectObjectBodies(none, 4), 0);
    g_raceHitBodyManager->SetUpSet(nullptr);  // kept as they were
    EXPECT_EQ(g_raceHitBodyManager->GetBodyCount(), 3);
}

TEST_F(RaceCourseTest, ShotsFireAfterTheirOwnDelaysAndANinthIsDropped)
{
    JoinSession(0);
    g_raceHitBodyManager->SetUpSet(&m_map);
    EXPECT_EQ(g_raceHitBodyManager->GetShotDelay(), 1.5f);
    const RacePlayerSendLog& log = GetRacePlayerSendLog();
    ASSERT_TRUE(g_raceHitBodyManager->QueueShot(Shot(1, 0)));
    g_raceHitBodyManager->Update(0.5f);
    ASSERT_TRUE(g_raceHitBodyManager->QueueShot(Shot(2, 0)));
    g_raceHitBodyManager->Update(0.5f);
    g_raceHitBodyManager->Update(0.5f);
    EXPECT_EQ(log.count[6], 0u);
    g_raceHitBodyManager->Update(0.5f);
    EXPECT_EQ(log.count[6], 1u);
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 1);
    g_raceHitBodyManager->Update(0.5f);
    EXPECT_EQ(log.count[6], 2u);
    EXPECT_EQ(log.lastSize[6], 16u);
    int32_t bullet = 0, dummy = 0;
    std::memcpy(&dummy, log.last[6] + 4, 4);
    std::memcpy(&bullet, log.last[6] + 8, 4);
    EXPECT_EQ(dummy, -1);
    EXPECT_EQ(bullet, 9012);
    EXPECT_EQ(log.last[6][12], 3);
    EXPECT_EQ(log.last[6][13], 0 | 2 << 2);
    // A shot at a racer that is not there is dropped when due.
    ASSERT_TRUE(g_raceHitBodyManager->QueueShot(Shot(1, 3)));
    for (int32_t frame = 0; frame < 4; ++frame)
        g_raceHitBodyManager->Update(0.5f);
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 0);
    EXPECT_EQ(log.count[6], 2u);
    for (int32_t i = 0; i < CRaceHitBodyManager::kMaxShots; ++i)
        EXPECT_TRUE(g_raceHitBodyManager->QueueShot(Shot(1, 0)));
    EXPECT_FALSE(g_raceHitBodyManager->QueueShot(Shot(1, 0)));
    g_raceHitBodyManager->SetUpSet(&m_map);  // a new set drops them
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 0);
}

TEST_F(RaceCourseTest, AShotDropsFromSixAboveAheadOfItsTarget)
{
    EXPECT_EQ(RaceShotLead(), 1.5f);
    const float level[3] = {0, 0, 0};
    const float target[3] = {20.0f, 3.0f, -1.0f};
    const Matrix44 m = CRaceHitBodyManager::ShotMatrix(level, target, RaceShotLead());
    EXPECT_EQ(m(3, 0), 21.5f);
    EXPECT_EQ(m(3, 1), 6.0f);
    EXPECT_EQ(m(3, 2), -1.0f);
    EXPECT_EQ(m(0, 0), 1.0f);
    EXPECT_EQ(m(1, 1), 1.0f);
    // The shooter's heading turns the bullet about y only.
    const float turned[3] = {0, 1.5707964f, 0};
    const Matrix44 t = CRaceHitBodyManager::ShotMatrix(turned, target, 0.0f);
    EXPECT_NEAR(t(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(t(0, 0), 0.0f, 1e-6f);
    EXPECT_EQ(t(3, 0), 20.0f);
}

}  // namespace

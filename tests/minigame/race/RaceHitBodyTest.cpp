/*
 * Tests the race's hit bodies and the homing shots dropped on racers, first on the sending console
 * and then on the receiving one. A shot queued at the hit body manager waits out its delay and
 * then goes out as player message 6. On the other side a received message 6 is queued by the race
 * network events and becomes a bullet at their next update, while message 15 knocks a racer and
 * its rider. The receiving fixture adds real motions and a bullet manager, because a knock depends
 * on the motion being played.
 */
#include "minigame/race/RaceHitBody.h"

#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "chr/actor/ActorComponents.h"
#include "chr/combat/BulletManager.h"
#include "chr/items/ItemObjectManager.h"
#include "world/HitAreaManager.h"
#include "graphics/MotionController.h"
#include "minigame/race/RaceCourseFixture.h"
#include "minigame/race/RaceNetEvents.h"
#include "resource/ChrAnimBinderManager.h"

#include <cstring>

namespace {

// Both values are looked up again in the sent bytes: the bullet id at offset 8 and the parameter 3
// at offset 12.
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
    // The three bodies are all racer strikes, so none is collected as a course object.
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
    // Each shot keeps its own timer and fires on the first update after its 1.5 are used up. In
    // steps of 0.5 that is the fourth: the first shot goes at 2.0, and the second, queued at 0.5,
    // at 2.5.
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
    // Target and shooter share one byte, the target in the low two bits and the shooter above: 0 |
    // 2 << 2 is 8.
    EXPECT_EQ(log.last[6][13], 0 | 2 << 2);
    // A shot at a racer that is not there is dropped when due.
    ASSERT_TRUE(g_raceHitBodyManager->QueueShot(Shot(1, 3)));
    for (int32_t frame = 0; frame < 4; ++frame)
        g_raceHitBodyManager->Update(0.5f);
    EXPECT_EQ(g_raceHitBodyManager->GetShotCount(), 0);
    EXPECT_EQ(log.count[6], 2u);
    // The queue is empty here, so it takes exactly kMaxShots before it refuses one.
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
    // The lead is added to the target's x, 20 + 1.5 = 21.5. The height is a fixed 6.0, whatever
    // the target's own y of 3.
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

// The pigs on real motions (the run, the starts, a bump and the hits),
// carrying their riders, with the bullet of the homing drop and the race
// network events: what another console's messages reach.
class RaceReceivedTest : public RaceCourseTest
{
protected:
    static constexpr int32_t kMotions[] = {4240, 4300, 4310, 4350, 4360, 4600};

    // Runs before the racers are spawned, so the motion binder and the managers are there when the
    // pigs are made.
    void BeforeSpawn() override
    {
        CBinderWriter binder;
        for (int32_t id : kMotions) {
            ani::Motion motion;
            motion.frameCount = 30;
            ani::Node node;
            node.name = "Master";
            // The two keys differ only in their frame, so the node holds one pose over all 30
            // frames.
            ani::Key a, b;
            b.frame = 30;
            node.keys = {a, b};
            motion.nodes.push_back(node);
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(ani::Write(motion, &bytes, &error)) << error;
            char name[16];
            std::snprintf(name, sizeof name, "a%04d.ani", id);
            binder.AddEntry(uint32_t(id), name, bytes);
        }
        WriteHostFile("model/chr/c2030_01.anibnd", binder.Build());
        Hold(g_chrAnimBinderManager,
             g_chrAnimBinderManager->Acquire("host0:/model/chr/c2030_01.anibnd", "c2030_01", false));
        CParamWriter damage;
        damage.AddRow(10, CParamRowBuilder(40).U8(3, 1).Bytes());
        AttachTable(kDamageParamTable, damage);
        CParamWriter bullets;
        // The row number is the bullet id that the shots carry; the received shots below need it
        // to become bullets.
        bullets.AddRow(9012, CParamRowBuilder(96).S32(0, 10).S32(4, -1).S32(8, -1).S32(12, -1).F32(20, 5.0f).Bytes());
        AttachTable(kBulletParamTable, bullets);
        ASSERT_TRUE(CItemObjectManager::Create());
        ASSERT_TRUE(GetItemObjectManager()->Init());
        ASSERT_TRUE(CreateHitAreaManager());
        ASSERT_TRUE(CreateBulletManager());
        GetBulletManager()->Init();
        ASSERT_TRUE(CreateRaceNetEvents());
    }
    void TearDown() override
    {
        // The network events go first and the characters before the bullets and hit areas. The
        // null checks matter because TearDown also runs when an ASSERT ended the setup early.
        DestroyRaceNetEvents();
        CCharacterManager::Destroy();
        if (CBulletManager* bullets = GetBulletManager())
            bullets->Clear();
        DestroyBulletManager();
        DestroyHitAreaManager();
        if (GetItemObjectManager() != nullptr)
            GetItemObjectManager()->Shutdown();
        CItemObjectManager::Destroy();
        RaceCourseTest::TearDown();
    }
    // A pig carries its rider as a held item character; the result is null when it carries none.
    static CRacerResource* RiderOf(int32_t n)
    {
        const CActorRef* rider = Player(n)->GetRef()->GetHeldItemCharacter();
        return rider != nullptr ? GetRacerResource(rider->GetStatus()) : nullptr;
    }
    static bool Hit(int32_t n)
    {
        // The first payload byte is the number of the racer that was hit.
        const uint8_t payload[4] = {uint8_t(n), 0, 0, 0};
        return RaceReceivePlayerMessage(15, payload, sizeof payload);
    }
};

TEST_F(RaceReceivedTest, AHitKnocksARacerOnlyInItsStartAndHitMotionsAndItsRiderWithIt)
{
    ASSERT_NE(RiderOf(1), nullptr);
    const struct
    {
        int32_t motion;
        bool knocked;
    } cases[] = {{4240, false}, {4300, true}, {4310, true}, {4350, true}, {4360, true}, {4600, false}};
    for (const auto& c : cases) {
        // The flags stay set once raised, so they are cleared for each motion; otherwise the knock
        // at 4300 would hide a miss at 4310.
        Racer(1)->raceFlags = 0;
        RiderOf(1)->raceFlags = 0;
        CMotionController* motion = Player(1)->GetComponents()->GetMotionController();
        ASSERT_NE(motion, nullptr);
        ASSERT_TRUE(motion->Play(c.motion, true, 0.0f, 0.0f, 1.0f));
        ASSERT_EQ(Player(1)->GetRef()->GetMotionId(), c.motion);
        // The message is accepted for every motion; whether it knocks shows only in the flags.
        EXPECT_TRUE(Hit(1));
        EXPECT_EQ(Racer(1)->HasRaceFlag(kRaceFlag100), c.knocked) << c.motion;
        EXPECT_EQ(Racer(1)->HasRaceFlag(kRaceFlag1000), c.knocked) << c.motion;
        EXPECT_EQ(RiderOf(1)->HasRaceFlag(kRaceFlag100), c.knocked) << c.motion;
    }
    // The racer a hit names is the pig of that number, never another.
    EXPECT_FALSE(Racer(0)->HasRaceFlag(kRaceFlag100));
    EXPECT_FALSE(Racer(2)->HasRaceFlag(kRaceFlag100));
}

TEST_F(RaceReceivedTest, FourReceivedShotsFireInArrivalOrderAndAFifthIsDropped)
{
    // Each racer stands at its own x and z, so a bullet's position tells which target it was
    // dropped on.
    Place(0, 10.0f, 0.0f);
    Place(1, 20.0f, 1.2f);
    Place(2, 30.0f, -1.2f);
    const int32_t targets[] = {2, 0, 1, 2, 0};
    for (int32_t target : targets) {
        const RaceShotMessage shot = RaceShotMessage::Make(0.0f, -1, 9012, 0, target, (target + 1) % 3);
        // The fifth shot is accepted as a message too; it is dropped at the queue, which shows
        // only in the bullet count.
        EXPECT_TRUE(RaceReceivePlayerMessage(6, shot.bytes, sizeof shot.bytes));
    }
    EXPECT_EQ(GetBulletManager()->GetLiveCount(), 0);
    // One short update fires all four, without the 1.5 wait of the sending side.
    g_raceNetEvents->Update(1.0f / 30);
    EXPECT_EQ(g_raceNetEvents->GetQueuedCount(), 0);
    ASSERT_EQ(GetBulletManager()->GetLiveCount(), 4);
    // The bullets took the free slots in firing order; each drops from 6.0
    // at its target's z, 1.5 ahead of it, owned by the shooter's rider.
    for (int32_t i = 0; i < 4; ++i) {
        const CBullet* bullet = GetBulletManager()->GetSlot(i);
        // The first shot aims at racer 2, placed at x 30 and z -1.2, so its bullet starts at 31.5,
        // 6.0, -1.2. Its shooter is (2 + 1) % 3, racer 0, whose rider owns it.
        const int32_t target = targets[i];
        EXPECT_FLOAT_EQ(bullet->position.x, Racer(target)->position[0] + 1.5f) << i;
        EXPECT_FLOAT_EQ(bullet->position.y, 6.0f) << i;
        EXPECT_FLOAT_EQ(bullet->position.z, Racer(target)->position[2]) << i;
        const CActorRef* rider = Player((target + 1) % 3)->GetRef()->GetHeldItemCharacter();
        EXPECT_EQ(bullet->shooter, int32_t(rider->GetHandle())) << i;
    }
}

}  // namespace

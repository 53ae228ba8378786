/*
 * Drives the bullet manager through a bullet's whole course: spawn from a parameter row, step,
 * hit, expire, chain into a follow-up and release. The fixture writes a one-row damage table and
 * six bullet kinds, then creates the hit areas and the manager; tests fire by kind and move time
 * on with Update. Bullets are known by handle, and Find gives nullptr for one that has gone. Some
 * tests also look at slots, where the order of the free list decides the result.
 */
#include "chr/combat/BulletManager.h"

#include "world/HitAreaManager.h"
#include "resource/ParamTestSupport.h"
#include "sfx/SfxMath.h"

#include <vector>

namespace {

// At this step a life of 0.05 s outlasts one update (0.033 s) and ends in the second (0.067 s).
constexpr float kFrame = 1.0f / 30.0f;

// The defaults give a bullet with no follow-up that takes one hit. Designated initialisers must
// keep the order of the members, so reordering them breaks the add calls in SetUp.
struct BulletSpec
{
    int32_t follow = -1;
    float life = 10.0f;
    float gravity = 0.0f;
    float speed = 3.0f;
    uint8_t piercing = 0;
    uint8_t followAtEnd = 0;
    int32_t hitLimit = 1;
};

// Bullet kinds: 1 hits once and bursts into 2; 2 and 3 chain into each
// other at their end; 4 pierces with at most two victims; 5 falls; 6 hits
// once into 1.
class BulletTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        ParamTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter damage;
        damage.AddRow(10, CParamRowBuilder(40).U8(3, 1).F32(12, 0.5f).Bytes());
        Attach(kDamageParamTable, damage);
        CParamWriter bullets;
        auto add = [&](uint32_t id, const BulletSpec& b) {
            bullets.AddRow(id, CParamRowBuilder(96)
                                   .S32(0, 10)
                                   .S32(4, -1)
                                   .S32(8, -1)
                                   .S32(12, b.follow)
                                   .F32(20, b.life)
                                   .F32(40, b.gravity)
                                   .F32(52, b.speed)
                                   .U8(68, b.piercing)
                                   .U8(71, b.followAtEnd)
                                   .S32(72, -1)
                                   .S32(76, -1)
                                   .S32(88, b.hitLimit)
                                   .S16(92, -1)
                                   .Bytes());
        };
        add(1, {.follow = 2});
        // Kinds 2 and 3 name each other as follow-up at the end of life, so this chain never stops
        // by itself.
        add(2, {.follow = 3, .life = 0.05f, .followAtEnd = 1});
        add(3, {.follow = 2, .life = 0.05f, .followAtEnd = 1});
        add(4, {.life = 0.5f, .piercing = 1, .hitLimit = 2});
        add(5, {.gravity = 9.0f, .speed = 0.0f});
        add(6, {.follow = 1});
        Attach(kBulletParamTable, bullets);
        ASSERT_TRUE(CreateHitAreaManager());
        ASSERT_TRUE(CreateBulletManager());
        GetBulletManager()->Init();
    }
    void TearDown() override
    {
        // The manager can be gone already: GoogleTest runs TearDown even after a failed SetUp, and
        // one test destroys the manager itself. Bullets are cleared while the manager of their hit
        // areas still exists.
        if (CBulletManager* bullets = GetBulletManager())
            bullets->Clear();
        DestroyBulletManager();
        DestroyHitAreaManager();
        ParamTest::TearDown();
    }
    void Attach(int32_t key, const CParamWriter& writer)
    {
        // The fixture keeps the bytes until after TearDown, so the pointer handed on stays good.
        // Growing m_tables moves the inner vectors but not their buffers.
        m_tables.push_back(writer.Build());
        ASSERT_TRUE(Params().AttachTable(GameHeap(), key, m_tables.back().data(), uint32_t(m_tables.back().size())));
    }
    // Returns the handle, or -1 when the spawn is refused. The identity rotation sends the bullet
    // along +z, which the position checks count on.
    static int32_t Fire(int32_t kind, const Vector4& at = Vector4{0, 1, 0, 1})
    {
        return GetBulletManager()->Spawn(kind, 0, at, kSfxIdentityRotation, -1, -1);
    }
    static CBulletManager& Bullets() { return *GetBulletManager(); }

    std::vector<std::vector<uint8_t>> m_tables;
};

TEST_F(BulletTest, ABulletThatHitsOnceBurstsIntoItsFollowUpAndGoes)
{
    const int32_t bullet = Fire(1);
    ASSERT_NE(bullet, -1);
    const int32_t area = Bullets().Find(bullet)->hitArea;
    ASSERT_NE(CHitAreaManager::Find(area), nullptr);
    EXPECT_EQ(CHitAreaManager::Find(area)->hitKind, kHitAreaBullet);
    EXPECT_EQ(CHitAreaManager::Find(area)->anonymous, 1);
    EXPECT_EQ(CHitAreaManager::Find(area)->maxVictims, 1);
    // One hit uses up kind 1: the bullet is released, its area is marked dead but can still be
    // found, and the one bullet left alive is the follow-up.
    Bullets().OnHit(bullet);
    EXPECT_EQ(Bullets().Find(bullet), nullptr);
    EXPECT_EQ(CHitAreaManager::Find(area)->alive, 0);
    ASSERT_EQ(Bullets().GetLiveCount(), 1);

    // A piercing bullet keeps flying through its hits until its life ends;
    // its area takes at most two victims.
    const int32_t pierce = Fire(4);
    EXPECT_EQ(CHitAreaManager::Find(Bullets().Find(pierce)->hitArea)->maxVictims, 2);
    for (int32_t i = 0; i < 5; ++i)
        Bullets().OnHit(pierce);
    EXPECT_NE(Bullets().Find(pierce), nullptr);
    // 14 updates make 0.467 s of a 0.5 s life and two more make 0.533 s. The 15th falls on the
    // limit itself, where float rounding could decide, so nothing is checked there.
    for (int32_t i = 0; i < 14; ++i)
        Bullets().Update(kFrame);
    EXPECT_NE(Bullets().Find(pierce), nullptr);
    for (int32_t i = 0; i < 2; ++i)
        Bullets().Update(kFrame);
    EXPECT_EQ(Bullets().Find(pierce), nullptr);
}

TEST_F(BulletTest, GravityActsAfterThePositionStep)
{
    const int32_t bullet = Fire(5, Vector4{0, 5, 0, 1});
    Bullets().Update(kFrame);
    EXPECT_FLOAT_EQ(Bullets().Find(bullet)->position.y, 5.0f);
    // After n updates the drop is 9 * kFrame * kFrame * n(n - 1) / 2, and 9 / 900 is 0.01: n = 2
    // gives a height of 4.99 and n = 10 gives 4.55.
    for (int32_t n = 2; n <= 10; ++n) {
        Bullets().Update(kFrame);
        EXPECT_NEAR(Bullets().Find(bullet)->position.y, 5.0f - 9.0f * kFrame * kFrame * float(n * (n - 1)) / 2.0f,
                    1e-4f)
            << n;
    }
    // Speed goes along the launch direction, (0, 0, 1) turned.
    const int32_t turned = GetBulletManager()->Spawn(4, 0, Vector4{0, 1, 0, 1}, SfxQuatAxis(1, 1.5707964f), -1, -1);
    EXPECT_NEAR(Bullets().Find(turned)->velocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(Bullets().Find(turned)->velocity.z, 0.0f, 1e-4f);
}

TEST_F(BulletTest, AChainAtTheEndOfLifeGoesOnWhileAFullPoolEndsAHitsFollowUp)
{
    const int32_t first = Fire(2);
    int32_t kind = 2;
    // Each round is one life: the second update passes 0.05 s and the other kind takes over, so
    // the checks see 3, 2, 3, 2.
    for (int32_t round = 0; round < 4; ++round) {
        for (int32_t i = 0; i < 2; ++i)
            Bullets().Update(kFrame);
        ASSERT_EQ(Bullets().GetLiveCount(), 1) << round;
        kind = kind == 2 ? 3 : 2;
        int32_t live = -1;
        for (int32_t slot = 0; slot < CBulletManager::kBulletCount; ++slot)
            if (Bullets().Find(Bullets().GetSlot(slot)->GetOwnHandle()) != nullptr)
                live = slot;
        ASSERT_NE(live, -1);
        EXPECT_EQ(Bullets().GetSlot(live)->kind, kind) << round;
    }
    EXPECT_EQ(Bullets().Find(first), nullptr);
    Bullets().Clear();
    Bullets().Init();

    // A hit spawns its follow-up before its own release: with every bullet
    // flying the follow-up is refused and only the hit one goes.
    const int32_t hit = Fire(6);
    // No Update runs here, so no bullet expires and the loop ends once the pool is used up.
    while (Fire(4) != -1) {
    }
    EXPECT_EQ(Bullets().GetLiveCount(), CBulletManager::kBulletCount);
    // Were the slot released first, the follow-up would take it and the count would stay at
    // kBulletCount.
    Bullets().OnHit(hit);
    EXPECT_EQ(Bullets().GetLiveCount(), CBulletManager::kBulletCount - 1);
}

TEST_F(BulletTest, AFollowUpSpawnedInAnUpdateFliesFromTheNextOne)
{
    // Slot 0 expires into kind 3, which takes slot 1 (the free list's first)
    // and does not move in the pass that made it.
    Fire(2, Vector4{0, 1, 0, 1});
    Bullets().Update(kFrame);
    Bullets().Update(kFrame);
    const CBullet* follow = Bullets().GetSlot(1);
    ASSERT_NE(Bullets().Find(follow->GetOwnHandle()), nullptr);
    // This is 0.2: the expiring bullet still moves in its last update, and the follow-up starts
    // from there. One more update brings it to 0.3.
    EXPECT_NEAR(follow->position.z, 2.0f * 3.0f * kFrame, 1e-5f);
    EXPECT_EQ(follow->kind, 3);
    Bullets().Update(kFrame);
    EXPECT_NEAR(follow->position.z, 3.0f * 3.0f * kFrame, 1e-5f);
}

TEST_F(BulletTest, AnUnknownKindGivesTheBulletBackToTheEndOfTheFreeList)
{
    // The spawn takes the first free bullet before it fails on the missing row 77, then puts it
    // back at the tail. The count is unchanged, but another bullet now heads the list.
    CBullet* first = Bullets().PeekFree();
    EXPECT_EQ(Fire(77), -1);
    EXPECT_EQ(Bullets().GetFreeCount(), CBulletManager::kBulletCount);
    EXPECT_NE(Bullets().PeekFree(), first);
    EXPECT_EQ(Bullets().Find(first->GetOwnHandle()), nullptr);
    // The pool empties at the last bullet, and a missing damage row fails
    // as a missing kind does.
    for (int32_t i = 0; i < CBulletManager::kBulletCount; ++i)
        ASSERT_NE(Fire(4), -1) << i;
    EXPECT_EQ(Fire(4), -1);
    EXPECT_EQ(FireBullet(nullptr, 4, 0, Matrix44{}, -1, -1), -1);
    // With the pool empty of live bullets, the next refusal can only come from the damage row; the
    // same kind with 0 in place of 5 spawns right after.
    Bullets().ReleaseAll();
    EXPECT_EQ(GetBulletManager()->Spawn(4, 5, Vector4{0, 1, 0, 1}, kSfxIdentityRotation, -1, -1), -1);
    EXPECT_NE(FireBullet(GetBulletManager(), 4, 0, Matrix44{}, -1, -1), -1);
}

// The handle resolvers reach the bullets through the manager: a live
// bullet and where it flies, nothing once it is gone or the manager is.
TEST_F(BulletTest, TheHandleResolversFindALiveBulletAndWhereItIs)
{
    const int32_t bullet = Fire(4, Vector4{2, 3, 4, 1});
    ASSERT_NE(bullet, -1);
    const EntityHandle handle = static_cast<EntityHandle>(bullet);
    EXPECT_EQ(handle >> 24, kHandleKindBullet);
    EXPECT_EQ(ResolveHandle(handle), Bullets().Find(bullet));
    float at[3] = {};
    ASSERT_TRUE(GetHandlePosition(at, handle));
    EXPECT_EQ(at[0], Bullets().Find(bullet)->position.x);
    EXPECT_EQ(at[1], Bullets().Find(bullet)->position.y);
    EXPECT_EQ(at[2], Bullets().Find(bullet)->position.z);
    Bullets().Release(bullet);
    EXPECT_EQ(ResolveHandle(handle), nullptr);
    EXPECT_FALSE(GetHandlePosition(at, handle));

    const int32_t again = Fire(4);
    // Resolving the handle once while the bullet flies shows it was good, so the nullptr below
    // comes from the teardown.
    ASSERT_NE(ResolveHandle(static_cast<EntityHandle>(again)), nullptr);
    Bullets().Clear();
    DestroyBulletManager();
    EXPECT_EQ(ResolveHandle(static_cast<EntityHandle>(again)), nullptr);
}

}  // namespace

/*
 * Runs hit areas against real collision shapes, with characters and bullets replaced by plain
 * records. A test adds bodies, creates an area from a parameter row and calls Frame; the manager
 * finds the bodies touched and reports hits through the services, where they are logged in order.
 * Areas are named by handles, and one that has ended gives its place back in a manager update, not
 * at once. The services, collision world and manager are global, so the fixture sets them up in
 * that order and takes them down in reverse.
 */
#include "world/HitAreaManager.h"

#include "resource/ParamTestSupport.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

#include <map>
#include <vector>

namespace {

// The bits from 24 up tell characters (2) from bullets (5): 0x02000064 and 0x05000003. The low
// bits are the index.
constexpr int32_t kOwner = (2 << 24) | 100;
constexpr int32_t kBullet = (5 << 24) | 3;

// Index 100 would be the owner; the tests stay at 32 or below.
int32_t Cat(int32_t i) { return (2 << 24) | i; }

// The characters, bullets and objects the areas meet, as plain records.
class FakeServices final : public IHitAreaServices, public ICollisionCharacters
{
public:
    bool FindCharacter(int32_t handle, Character* out) const override
    {
        // An unknown handle fails and leaves out untouched. A character is known once SetUp or
        // Body has put it in the map.
        auto it = characters.find(handle);
        if (it == characters.end())
            return false;
        *out = it->second;
        return true;
    }
    int32_t GetHeldItemCharacter(int32_t) const override { return -1; }
    // Hits are only logged and take no hit points, so a character hit once could be hit again as
    // far as these records go; it is the area that has to remember its victims.
    void ReactToHit(int32_t victim, const CHitArea&) override { hits.push_back(victim); }
    void RaceMarkBump(int32_t victim, const CHitArea&) override { bumps.push_back(victim); }
    void RecordHitKey(int32_t owner, int32_t) override { keys.push_back(owner); }
    void IncrementCompanionCounter(int32_t handle, int32_t index) override { counters.push_back({handle, index}); }
    bool IsMapObjectAttacking(int32_t) const override { return true; }
    bool FindBullet(int32_t handle, int32_t* shooter) const override
    {
        // Clearing bulletAlive makes the bullet vanish for the area, as if it had been released.
        // The shooter is optional and is given as the owner.
        if (handle != kBullet || !bulletAlive)
            return false;
        if (shooter != nullptr)
            *shooter = kOwner;
        return true;
    }
    void OnBulletHit(int32_t handle) override { bulletHits.push_back(handle); }
    bool IsRaceCourse() const override { return false; }

    bool IsProbeFlagSet() const override { return false; }
    bool FindCharacterKindFlags(int32_t handle, uint32_t* flags) const override
    {
        if (characters.count(handle) == 0)
            return false;
        *flags = 0x800;
        return true;
    }

    std::map<int32_t, Character> characters;
    std::vector<int32_t> hits, bumps, keys, bulletHits;
    std::vector<std::pair<int32_t, int32_t>> counters;
    bool bulletAlive = true;
};

class HitAreaManagerTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        ParamTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested for here.
        if (HasFatalFailure())
            return;
        // Rows: 1 three victims on the player side, 2 max 0, 3 max 100, 4
        // owner only, 5 the other side.
        CParamWriter rows;
        // Byte 3 picks the side, byte 8 limits the area to its owner, and byte 9 is the signed
        // victim maximum.
        rows.AddRow(1, CParamRowBuilder(40).U8(3, 0).S8(9, 3).F32(12, 1.0f).Bytes());
        rows.AddRow(2, CParamRowBuilder(40).U8(3, 0).S8(9, 0).F32(12, 1.0f).Bytes());
        rows.AddRow(3, CParamRowBuilder(40).U8(3, 0).S8(9, 100).F32(12, 1.0f).Bytes());
        rows.AddRow(4, CParamRowBuilder(40).U8(3, 0).U8(8, 1).S8(9, 5).F32(12, 1.0f).Bytes());
        rows.AddRow(5, CParamRowBuilder(40).U8(3, 1).S8(9, 5).F32(12, 1.0f).Bytes());
        // Held in a member so that the table's bytes last for the whole test.
        m_rows = rows.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), kDamageParamTable, m_rows.data(), uint32_t(m_rows.size())));
        // One object serves both interfaces. It is a fixture member, so TearDown clears both
        // pointers before it is destroyed.
        SetHitAreaServices(&m_services);
        SetCollisionCharacters(&m_services);
        CreateQuestCollisionWorld();
        ASSERT_NE(g_hitWorld, nullptr);
        ASSERT_TRUE(CreateHitAreaManager());
        // Without 0x0020 the owner is out of view and its areas hit nobody.
        m_services.characters[kOwner] = Character(0x0020);
    }
    void TearDown() override
    {
        // The pool test destroys the manager itself, so this also has to work when there is none.
        DestroyHitAreaManager();
        // Bodies leave the world before they are released, or it would keep pointers to freed
        // shapes. If SetUp stopped early the list is empty and g_hitWorld is not touched.
        for (CHitCapsule* body : m_bodies) {
            g_hitWorld->Remove(body);
            ReleaseHitShape(body);
        }
        DestroyQuestCollisionWorld();
        SetCollisionCharacters(nullptr);
        SetHitAreaServices(nullptr);
        ParamTest::TearDown();
    }

    static IHitAreaServices::Character Character(uint16_t flags)
    {
        IHitAreaServices::Character c;
        c.hitPoints = 10;
        c.statusFlags = flags;
        return c;
    }
    // A planar body of a character at (x, y, z); group 0 bodies are on the
    // player side's list, group 1 on the other.
    CHitCapsule* Body(int32_t handle, float x, float z, int32_t group, uint16_t flags)
    {
        CHitCapsule* body = NewHitShape<CHitCapsule2D>();
        body->SetSphere(Vector4{x, 0.5f, z, 1}, 0, 0.3f);
        body->ownerId = handle;
        g_hitWorld->Add(body, group, -1);
        body->enableMask = -1;
        m_bodies.push_back(body);
        // This replaces any record under the same handle: a body made for kOwner also sets new
        // flags for the owner.
        m_services.characters[handle] = Character(flags);
        return body;
    }
    // Returns the area's handle, or -1 if none could be made.
    static int32_t Make(int32_t row, uint8_t targetFlags, uint8_t kind = kHitAreaCharacter, int32_t owner = kOwner)
    {
        CHitAreaDesc desc;
        desc.position = Vector4{0, 0.5f, 0, 1};
        desc.ownerHandle = owner;
        desc.rowId = row;
        desc.hitKind = kind;
        desc.targetFlags = targetFlags;
        // A character area goes by its row instead: row 1 still hits three. For a bullet area this
        // value counts.
        desc.maxVictims = 2;
        desc.ownerReaction = 1;
        return CHitAreaManager::Create(kDamageParamTable, desc);
    }
    static void Frame() { GetHitAreaManager()->Update(1.0f / 30.0f); }

    FakeServices m_services;
    std::vector<CHitCapsule*> m_bodies;
    std::vector<uint8_t> m_rows;
};

TEST_F(HitAreaManagerTest, EachVictimIsHitOnceAndTheAreaDiesAfterItsLast)
{
    // The bodies stand at x 0 to 0.3, all in reach, so it is the maximum of 3 that spares Cat(3).
    // Hits come in the order the bodies were added.
    for (int32_t i = 0; i < 4; ++i)
        Body(Cat(i), 0.1f * float(i), 0.0f, 0, 0x0004);
    const int32_t area = Make(1, kHitTargetPlayerSide);
    ASSERT_NE(area, -1);
    // The first update hits three of the four, the owner is told each time
    // and counts it in counter 1; the area is gone the update after.
    Frame();
    EXPECT_EQ(m_services.hits, (std::vector<int32_t>{Cat(0), Cat(1), Cat(2)}));
    EXPECT_EQ(m_services.keys.size(), 3u);
    ASSERT_EQ(m_services.counters.size(), 3u);
    EXPECT_EQ(m_services.counters[0], (std::pair<int32_t, int32_t>{kOwner, 1}));
    ASSERT_NE(CHitAreaManager::Find(area), nullptr);
    Frame();
    EXPECT_EQ(CHitAreaManager::Find(area), nullptr);
    EXPECT_EQ(m_services.hits.size(), 3u);
    EXPECT_EQ(GetHitAreaManager()->GetFreeCount(), 64u);
}

TEST_F(HitAreaManagerTest, ACharacterTouchedOnManyFramesIsHitOnce)
{
    Body(Cat(0), 0.0f, 0.0f, 0, 0x0004);
    // Row 2's maximum of 0 becomes 32, so one victim does not use the area up and it is still
    // there after ten updates.
    const int32_t area = Make(2, kHitTargetPlayerSide);
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(m_services.hits.size(), 1u);
    EXPECT_NE(CHitAreaManager::Find(area), nullptr);
}

TEST_F(HitAreaManagerTest, RowMaximaOutsideOneToThirtyTwoBecomeThirtyTwoAndTheThirtyThirdIsRefused)
{
    for (int32_t row : {2, 3})
        EXPECT_EQ(CHitAreaManager::Find(Make(row, kHitTargetPlayerSide))->maxVictims, 32) << row;
    for (int32_t i = 0; i < 33; ++i)
        Body(Cat(i), 0.01f * float(i), 0.0f, 0, 0x0004);
    const int32_t area = Make(2, kHitTargetPlayerSide);
    CHitArea* hitArea = CHitAreaManager::Find(area);
    // Updates this area alone. The two made in the loop above are still in the pool, and a Frame
    // would let them hit the same bodies and add to the 32 counted below.
    hitArea->Update(0.0f);
    EXPECT_EQ(hitArea->GetVictimCount(), 32);
    // Body 32 is only 0.32 away and has not been hit, so it is the full victim list that refuses
    // it.
    EXPECT_FALSE(hitArea->CanHit(*m_bodies[32]));
    EXPECT_EQ(m_services.hits.size(), 32u);
}

TEST_F(HitAreaManagerTest, TargetsBySideOwnerAndDepth)
{
    // A party cat re-dealt to depth -1.1: the planar shapes of both ignore
    // depth, so the area at depth 0 still meets it.
    Body(Cat(1), 0.0f, -1.1f, 0, 0x0004);
    Body(Cat(2), 0.2f, 0.0f, 1, 0x0000);
    // 0x0024 keeps the owner in view (0x0020) and adds the 0x0004 that the player-side cat has.
    // Its body is on that side's list, yet it is hit only if kHitTargetOwner is given.
    CHitCapsule* owner = Body(kOwner, 0.1f, 0.0f, 0, 0x0024);
    struct Case
    {
        int32_t row;
        uint8_t flags;
        std::vector<int32_t> hit;
    };
    const Case cases[] = {
        {2, kHitTargetPlayerSide, {Cat(1)}},
        {5, kHitTargetOtherSide, {Cat(2)}},
        {2, kHitTargetPlayerSide | kHitTargetOwner, {Cat(1), kOwner}},
        // Owner only: with the owner flag only the owner, without it nobody.
        {4, kHitTargetPlayerSide | kHitTargetOwner, {kOwner}},
        {4, kHitTargetPlayerSide, {}},
    };
    for (const Case& c : cases) {
        m_services.hits.clear();
        const int32_t area = Make(c.row, c.flags);
        Frame();
        EXPECT_EQ(m_services.hits, c.hit) << c.row << " " << int(c.flags);
        // Release only marks the area; the Frame after it frees the place, so it cannot add hits
        // to the next case.
        CHitAreaManager::Release(area);
        Frame();
    }
    // An owner out of view hits nobody.
    m_services.characters[kOwner].statusFlags = 0x0004;
    m_services.hits.clear();
    // The same row and flags hit Cat(1) in the first case; only the owner's status has changed.
    Make(2, kHitTargetPlayerSide);
    Frame();
    EXPECT_TRUE(m_services.hits.empty());
    (void)owner;
}

TEST_F(HitAreaManagerTest, BulletAreasFollowTheirBulletAndTheGround)
{
    Body(Cat(0), 0.0f, 0.0f, 1, 0x0000);
    // A bullet's own maximum counts; it never hits its shooter.
    Body(kOwner, 0.1f, 0.0f, 1, 0x0020);
    // The area belongs to the bullet, and the shooter is looked up through it. So the hit is told
    // to kBullet but counted for kOwner, whose own body is passed over although it is in reach.
    const int32_t area = Make(5, kHitTargetOtherSide, kHitAreaBullet, kBullet);
    Frame();
    EXPECT_EQ(m_services.hits, (std::vector<int32_t>{Cat(0)}));
    EXPECT_EQ(m_services.bulletHits, (std::vector<int32_t>{kBullet}));
    EXPECT_EQ(m_services.counters, (std::vector<std::pair<int32_t, int32_t>>{{kOwner, 1}}));
    // A released bullet's area dies at the next update.
    m_services.bulletAlive = false;
    Frame();
    EXPECT_EQ(CHitAreaManager::Find(area), nullptr);

    // Flag 0x20: the sphere's bottom at the ground ends it and tells the
    // bullet.
    m_services.bulletAlive = true;
    m_services.bulletHits.clear();
    CHitAreaDesc desc;
    // At x 5 no body is in reach, so only the ground can end this area.
    desc.position = Vector4{5, 0.5f, 0, 1};
    desc.ownerHandle = kBullet;
    desc.rowId = 5;
    desc.hitKind = kHitAreaBullet;
    desc.targetFlags = kHitTargetOtherSide | kHitTargetEndsOnGround;
    const int32_t grounded = CHitAreaManager::Create(kDamageParamTable, desc);
    Frame();
    // Ended but still found: the area is marked in one update and removed in the next, so a handle
    // can name an area that is no longer alive.
    EXPECT_EQ(CHitAreaManager::Find(grounded)->alive, 0);
    EXPECT_EQ(m_services.bulletHits, (std::vector<int32_t>{kBullet}));
    Frame();
    EXPECT_EQ(CHitAreaManager::Find(grounded), nullptr);
}

TEST_F(HitAreaManagerTest, ThePoolHoldsSixtyFourUntilTheUpdateFreesAReleasedArea)
{
    std::vector<int32_t> areas;
    for (int32_t i = 0; i < 64; ++i)
        areas.push_back(Make(2, kHitTargetPlayerSide));
    EXPECT_NE(areas.back(), -1);
    EXPECT_EQ(Make(2, kHitTargetPlayerSide), -1);
    CHitAreaManager::Release(areas[5]);
    // Still refused, because a released area holds its place until the next update.
    EXPECT_EQ(Make(2, kHitTargetPlayerSide), -1);
    Frame();
    const int32_t fresh = Make(2, kHitTargetPlayerSide);
    EXPECT_NE(fresh, -1);
    // The other 63 places are taken, so the new area has to reuse the freed one. Its handle still
    // differs, which keeps the old handle from finding it.
    EXPECT_NE(fresh, areas[5]);
    EXPECT_EQ(CHitAreaManager::Find(areas[5]), nullptr);

    // A missing row or table gives -1 and leaves the area free; so does a
    // missing manager.
    CHitAreaManager::Release(fresh);
    Frame();
    // 63 areas are still live, so one place is free, and each failed Create has to leave it free.
    const uint32_t free = GetHitAreaManager()->GetFreeCount();
    EXPECT_EQ(Make(77, kHitTargetPlayerSide), -1);
    CHitAreaDesc desc;
    desc.ownerHandle = kOwner;
    desc.rowId = 2;
    EXPECT_EQ(CHitAreaManager::Create(3, desc), -1);
    EXPECT_EQ(GetHitAreaManager()->GetFreeCount(), free);
    DestroyHitAreaManager();
    // With the manager gone, creating gives -1, finding gives null and releasing does nothing.
    EXPECT_EQ(Make(2, kHitTargetPlayerSide), -1);
    EXPECT_EQ(CHitAreaManager::Find(fresh), nullptr);
    CHitAreaManager::Release(fresh);
}

}  // namespace

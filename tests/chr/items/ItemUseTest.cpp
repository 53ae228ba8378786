#include "chr/items/FieldItemsTestSupport.h"

#include "chr/items/ItemPickup.h"
#include "chr/items/ItemUsePool.h"
#include "foundation/util/LittleEndian.h"
#include "menu/UiSystem.h"
#include "world/HitWorld.h"
#include "world/MsbEntry.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using chrtest::FieldItemsTest;

// A map part of the item type at (x, 0, 0) naming item (no type data for
// item -2).
struct PartImage
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(96, 0);

    PartImage(float x, int32_t item)
    {
        StoreLe32(&bytes[4], 3);
        std::memcpy(&bytes[20], &x, 4);
        if (item != -2) {
            StoreLe32(&bytes[80], 88);
            StoreLe32(&bytes[88], uint32_t(item));
        }
    }
    MsbPartEntry Entry() const { return MsbPartEntry(bytes.data(), bytes.data() + bytes.size()); }
};

class ItemUseTest : public FieldItemsTest
{
protected:
    static constexpr int32_t kRestoring = 8000;

    void SetUp() override
    {
        FieldItemsTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter items;
        // Item 600: damage rows 5 (kind 0, 2), none (kind 3), its effect
        // row for kind 102; item 8000 restores.
        items.AddRow(kItem, CParamRowBuilder(140).S32(28, 40).S16(94, 12).U8(123, 99).Bytes());
        items.AddRow(600, CParamRowBuilder(140)
                              .S16(104, 5)
                              .S16(106, -1)
                              .S16(108, 5)
                              .S16(110, 77)
                              .S16(96, -1)
                              .S16(98, 12)
                              .S32(76, 9)
                              .U8(123, 99)
                              .Bytes());
        items.AddRow(kRestoring, CParamRowBuilder(140).U8(123, 99).Bytes());
        GetParamManager()->UnloadTable(7);
        AttachTable(7, items);
        CParamWriter damage;
        damage.AddRow(5, CParamRowBuilder(40).S16(10, 44).S16(26, 0).S32(28, 31).Bytes());
        AttachTable(9, damage);
        CStage::Create();
        ASSERT_NE(CStage::Get(), nullptr);
        CStage::Get()->GetCameraControl().Init(false, 0.0f);
        ASSERT_TRUE(CItemUsePool::Create());
        CUiSystem::Create();
    }

    void TearDown() override
    {
        CUiSystem::Destroy();
        CItemUsePool::Destroy();
        CMapHitWorld::Destroy();
        CStage::Destroy();
        FieldItemsTest::TearDown();
    }

    static CItemUsePool& Pool() { return *GetItemUsePool(); }
    static int32_t Add(const PartImage& part)
    {
        const MsbPartEntry entry = part.Entry();
        return Pool().AddPickup(&entry);
    }

    // A body of the collecting cat in the map hit world, at x.
    void AddBody(CHitCapsule& body, const CActor* owner, float x)
    {
        CMapHitWorld::Create();
        ASSERT_NE(g_mapHitWorld, nullptr);
        body.SetSphere({x, 0, 0, 1}, 0, 0.4f);
        body.enableMask = -1;
        body.ownerId = Handle(owner);
        ASSERT_TRUE(g_mapHitWorld->AddDynamic(&body, 0, 0x180));
    }
};

// Who collects: the local cat standing with hit points, on screen, once;
// nobody else and nothing off screen.
TEST_F(ItemUseTest, OnlyTheStandingLocalCatCollectsAndOnlyOnScreen)
{
    CVillagePlayer* player = Player();
    CVillager* other = Villager();
    ASSERT_TRUE(player && other);
    CItemPickup pickup;
    pickup.Reset();
    const PartImage onScreen(5.0f, kItem);
    const MsbPartEntry entry = onScreen.Entry();
    ASSERT_TRUE(pickup.Start(&entry));
    CHitCapsule body;
    body.group = 0;
    body.enableMask = body.collideMask = -1;
    struct Case
    {
        const char* what;
        const CActor* owner;
        int32_t stamina;
        int32_t group;
        bool collects;
    };
    const Case cases[] = {
        {"local cat", player, 10, 0, true},   {"local cat without hit points", player, 0, 0, false},
        {"another cat", other, 10, 0, false}, {"a body of another group", player, 10, 3, false},
        {"no owner", nullptr, 10, 0, false},
    };
    for (const Case& c : cases) {
        body.ownerId = c.owner != nullptr ? Handle(c.owner) : -1;
        body.group = c.group;
        player->GetRef()->GetStatus()->stamina = c.stamina;
        EXPECT_EQ(pickup.CanCollect(body), c.collects) << c.what;
    }
    player->GetRef()->GetStatus()->stamina = 10;

    // Off screen it waits under the cat; in view the first frame collects.
    CHitCapsule standing;
    AddBody(standing, player, 200.3f);
    const PartImage farAway(200.0f, kItem);
    const int32_t handle = Add(farAway);
    ASSERT_NE(handle, -1);
    CItemPickup* waiting = Pool().FindPickup(handle);
    ASSERT_NE(waiting, nullptr);
    Pool().Update(1.0f / 30);
    EXPECT_TRUE(waiting->IsAlive());
    EXPECT_NE(waiting->GetShape().collideMask & CItemPickup::kOffScreenBit, 0);
    EXPECT_EQ(BagCount(kItem), 0u);
    CStage::Get()->GetCameraControl().Init(false, 195.0f);
    // A second cat in the same test takes nothing more.
    CHitCapsule second;
    second.SetSphere({199.8f, 0, 0, 1}, 0, 0.4f);
    second.enableMask = -1;
    second.ownerId = Handle(player);
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&second, 0, 0x180));
    Pool().Update(1.0f / 30);
    EXPECT_FALSE(waiting->IsAlive());
    EXPECT_EQ(BagCount(kItem), 1u);
    // One notice waits for the item banner.
    ASSERT_EQ(CPickupNoticeQueue::Get()->GetCount(), 1);
    EXPECT_EQ(CPickupNoticeQueue::Get()->Pop(), kItem);
    EXPECT_FLOAT_EQ(LastSoundPlace().x, 200.0f);
    // The next update gives the collected pickup back; its handle is stale.
    EXPECT_EQ(Pool().GetActiveCount(), 1u);
    Pool().Update(1.0f / 30);
    EXPECT_EQ(Pool().GetActiveCount(), 0u);
    EXPECT_EQ(Pool().FindPickup(handle), nullptr);
    g_mapHitWorld->Remove(&standing);
    g_mapHitWorld->Remove(&second);
}

// Parts that name no item are refused and leave the pickup free; the pool
// holds 64.
TEST_F(ItemUseTest, ThePoolRefusesRowlessPartsAndA65thPickup)
{
    EXPECT_EQ(Add(PartImage(1.0f, 999)), -1);
    EXPECT_EQ(Add(PartImage(1.0f, -2)), -1);
    EXPECT_EQ(Pool().AddPickup(nullptr), -1);
    EXPECT_EQ(Pool().GetFreeCount(), 64u);
    EXPECT_EQ(Pool().GetActiveCount(), 0u);
    for (int32_t i = 0; i < 64; ++i)
        EXPECT_NE(Add(PartImage(float(i), kItem)), -1) << i;
    EXPECT_EQ(Add(PartImage(70.0f, kItem)), -1);
    EXPECT_EQ(Pool().GetActiveCount(), 64u);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
}

// The use kinds: attack rows by kind (a plain cat's kind 2 stays 2), the
// effect kind, bullets only with the bullet manager, other kinds refused.
TEST_F(ItemUseTest, UseKindsPickTheirRowsAndUnknownKindsAreRefused)
{
    CVillager* cat = Villager(100, 3.0f);
    ASSERT_NE(cat, nullptr);
    const int32_t h = Handle(cat);
    struct Case
    {
        int32_t kind;
        int32_t result;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {102, 1}, {100, 0}, {101, 0}, {4, 0}, {103, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UseHeldItem(600, h, c.kind), c.result) << c.kind;
    EXPECT_EQ(UseHeldItem(999, h, 0), 0);
    EXPECT_EQ(UseHeldItem(600, h + 0x10000, 0), 0);
    // A damage row with node 0 plays its sound at the user's place.
    ASSERT_EQ(UseHeldItem(600, h, 2), 1);
    EXPECT_FLOAT_EQ(LastSoundPlace().x, 3.0f);
}

// Item 8000 raises the quest counter to at most 24 and heals the standing
// local quest cats; a busy use ignores another; the HUD follows the bag.
TEST_F(ItemUseTest, TheRestoringItemRaisesTheCounterAndTheHudFollowsTheBag)
{
    CVillagePlayer* player = Player();
    ASSERT_NE(player, nullptr);
    CCharacterStatus& status = *player->GetRef()->GetStatus();
    status.flags |= kStatusCombatant;
    status.maxStamina = 10;
    status.stamina = 9;
    ASSERT_TRUE(Bag().AddCarried(CItemId(kRestoring), 2));
    Bag().SetGauge(22);
    CPartyItemUse& use = *Pool().GetCompanion();
    EXPECT_EQ(use.GetSelectedItem(), kRestoring);
    use.UseSelected();
    EXPECT_EQ(Bag().GetGauge(), 24);
    EXPECT_EQ(status.stamina, 10);
    EXPECT_EQ(Bag().CountCarried(CItemId(kRestoring)), 1u);
    use.UseSelected();  // busy: nothing
    EXPECT_EQ(Bag().CountCarried(CItemId(kRestoring)), 1u);
    // Nobody performs the use action: the next update ends it.
    Pool().Update(1.0f / 30);
    EXPECT_FALSE(use.IsBusy());
    EXPECT_EQ(UiValueGet(CPartyItemUse::kUiItem), kRestoring);
    EXPECT_EQ(UiValueGet(CPartyItemUse::kUiCount), 1);
    use.UseSelected();
    Pool().Update(1.0f / 30);
    EXPECT_EQ(UiValueGet(CPartyItemUse::kUiCount), 0);
}

}  // namespace

/*
 * Drives the effect player through its handles: spawning, finding, stopping, stepping, drawing and
 * removing instances. A handle joins a table index with a generation, and the tests check that one
 * kept from a deleted instance names nothing, even after its index is used again. Stopping only
 * marks an instance; one later update ends it and the next deletes it, and several tests count
 * updates on that basis. All spawns use one effect that lasts until it is stopped.
 */
#include "SfxTestHeaps.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GraphicsSystem.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The only id loaded; the refusal test relies on 55 being unknown.
constexpr int32_t kEffect = 54;

class SfxPlayerTest : public SfxTestHeaps
{
protected:
    void SetUp() override
    {
        SfxTestHeaps::SetUp();
        m_binder.Reset();
        const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
        ASSERT_TRUE(m_binder.AddImage(kEffect, effect.data(), uint32_t(effect.size())));
        m_player = std::make_unique<CSfxPlayer>();
        m_player->OpenTable();
        m_player->SetBinder(&m_binder);
    }

    // The player goes first, as it holds a pointer to the binder.
    void TearDown() override
    {
        m_player.reset();
        m_binder.ReleaseAll();
        SfxTestHeaps::TearDown();
    }

    SfxHandle Spawn(int32_t effectId = kEffect, int32_t spawnValue = -1)
    {
        Vector4 position{1, 2, 3, 1};
        Vector4 rotation{0, 0, 0, 1};
        SfxSpawnRecord record{&position, &rotation, 1.0f, spawnValue, 0x11223344u};
        return m_player->Spawn(effectId, record);
    }

    // Stops the instance and steps until the player has deleted it.
    void Delete(SfxHandle handle)
    {
        // A failing ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(m_player->StopByHandle(handle));
        m_player->Update(1.0f);  // ends it
        m_player->Update(1.0f);  // deletes it
        ASSERT_FALSE(m_player->IsAlive(handle));
    }

    CSfxParamBinder m_binder;
    std::unique_ptr<CSfxPlayer> m_player;
};

TEST_F(SfxPlayerTest, FullTableRefusesAndReusesTheLastFreedIndexWithANewGeneration)
{
    std::vector<SfxHandle> handles;
    for (int32_t i = 0; i < CSfxPlayer::kCapacity; ++i) {
        handles.push_back(Spawn());
        ASSERT_NE(handles.back(), kSfxHandleEmpty) << i;
        // A fresh table hands out its indices in order from 0.
        EXPECT_EQ(SfxHandleIndex(handles.back()), static_cast<uint32_t>(i));
    }
    EXPECT_EQ(Spawn(), kSfxHandleEmpty);
    EXPECT_EQ(m_player->GetLiveCount(), CSfxPlayer::kCapacity);

    // An index from the middle, so getting it back shows that the freed slot was used and not
    // simply the first or last one.
    SfxHandle old = handles[500];
    Delete(old);
    SfxHandle reused = Spawn();
    ASSERT_NE(reused, kSfxHandleEmpty);
    EXPECT_EQ(SfxHandleIndex(reused), 500u);
    EXPECT_NE(SfxHandleGeneration(reused), SfxHandleGeneration(old));
    EXPECT_NE(SfxHandleGeneration(reused), 0);
    // The kept handle names nothing, also now its index is live again.
    EXPECT_FALSE(m_player->IsAlive(old));
    EXPECT_FALSE(m_player->StopByHandle(old));
    EXPECT_TRUE(m_player->IsAlive(reused));
    // The reused slot was the only free one, so the table is full again.
    EXPECT_EQ(Spawn(), kSfxHandleEmpty);
}

TEST_F(SfxPlayerTest, RefusesUnknownEffectsAndNeverNamesAnInstanceByTheEmptyHandle)
{
    EXPECT_EQ(Spawn(55), kSfxHandleEmpty);
    EXPECT_EQ(Spawn(-1), kSfxHandleEmpty);
    // A refused spawn must not take a slot either.
    EXPECT_EQ(m_player->GetSlotCount(), 0);
    ASSERT_NE(Spawn(), kSfxHandleEmpty);
    EXPECT_FALSE(m_player->IsAlive(kSfxHandleEmpty));
    EXPECT_FALSE(m_player->StopByHandle(kSfxHandleEmpty));
    // Does nothing: the one live instance is still counted below.
    m_player->Remove(kSfxHandleEmpty);
    EXPECT_EQ(m_player->GetLiveCount(), 1);
}

TEST_F(SfxPlayerTest, StopFlagsFollowStateAndHolders)
{
    struct Case
    {
        const char* name;
        int32_t holders;
        bool endFirst;
        uint8_t flags;
    };
    // Without a holder a stop sets the plain flag, with one the soft flag. The ended row's 0 is
    // not compared, since that branch checks that the flags stay as they were.
    const Case cases[] = {
        {"running", 0, false, CSfxInstance::kFlagStop},
        {"held", 1, false, CSfxInstance::kFlagSoftStop},
        {"ended", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SfxHandle handle = Spawn();
        CSfxInstance* instance = m_player->Find(handle);
        ASSERT_NE(instance, nullptr);
        if (c.endFirst) {
            instance->SetHolderCount(1);  // keeps it from deletion while ended
            instance->RequestStop();
            instance->Step(1.0f);
            ASSERT_EQ(instance->GetState(), CSfxInstance::kStateEnded);
            // Without a holder again, so only the ended state keeps the stop from setting its
            // flag.
            instance->SetHolderCount(0);
            uint8_t before = instance->GetFlags();
            EXPECT_TRUE(m_player->StopByHandle(handle));
            EXPECT_EQ(instance->GetFlags(), before);
        } else {
            instance->SetHolderCount(c.holders);
            EXPECT_TRUE(m_player->StopByHandle(handle));
            EXPECT_EQ(instance->GetFlags(), c.flags);
        }
        // Removes the instance at once, without waiting for updates, so the cases do not add up in
        // the table.
        m_player->Remove(handle);
        EXPECT_FALSE(m_player->IsAlive(handle));
    }
}

TEST_F(SfxPlayerTest, StoppedInstanceEndsAndIsDeletedByTheUpdate)
{
    SfxHandle handle = Spawn();
    SfxHandle other = Spawn();
    m_player->Update(1.0f);
    EXPECT_TRUE(m_player->IsAlive(handle));
    EXPECT_TRUE(m_player->StopByHandle(handle));
    // The stop only marks the instance; nothing ends before the next update.
    EXPECT_TRUE(m_player->IsAlive(handle));
    m_player->Update(1.0f);
    ASSERT_TRUE(m_player->IsAlive(handle));
    EXPECT_EQ(m_player->Find(handle)->GetState(), CSfxInstance::kStateEnded);
    m_player->Update(1.0f);
    EXPECT_FALSE(m_player->IsAlive(handle));
    EXPECT_TRUE(m_player->IsAlive(other));
    EXPECT_EQ(m_player->GetLiveCount(), 1);
    // The clock adds up all three updates, whatever became of the instances.
    EXPECT_FLOAT_EQ(m_player->GetClock(), 3.0f);
}

TEST_F(SfxPlayerTest, UpdateOverlayStepsOnlyOverlayRunInstances)
{
    SfxHandle frozen = Spawn();
    SfxHandle running = Spawn();
    m_player->Find(running)->SetOverlayRun(1);
    for (int32_t i = 0; i < 3; ++i)
        m_player->UpdateOverlay(1.0f);
    EXPECT_EQ(m_player->Find(frozen)->GetAge(), 0.0f);
    EXPECT_EQ(m_player->Find(running)->GetAge(), 3.0f);
    // The overlay update moves the clock on too, although it steps only the marked instance.
    EXPECT_FLOAT_EQ(m_player->GetClock(), 3.0f);
}

TEST_F(SfxPlayerTest, UpdateAndDrawWalkInSpawnOrderAndDrawMeetsTheLayerMask)
{
    // Index reuse puts the newest instance in the lowest slot: order must
    // still be by spawn.
    SfxHandle a = Spawn();
    SfxHandle gone = Spawn();
    SfxHandle b = Spawn();
    // This takes two updates, which already step the first and third spawns; the update below then
    // steps all three in one pass.
    Delete(gone);
    SfxHandle c = Spawn();
    ASSERT_EQ(SfxHandleIndex(c), SfxHandleIndex(gone));
    m_player->Update(1.0f);
    // The mask is global, so it is put back straight after the draw for the sake of later tests.
    int32_t savedMask = g_graphicsSystem.GetDrawLayerMask();
    g_graphicsSystem.SetDrawLayerMask(0x4);
    // 0x3 and 0x4 share no bit, so this instance is left out of the draw and its draw sequence
    // stays 0.
    m_player->Find(b)->SetDrawMask(0x3);
    m_player->Draw();
    g_graphicsSystem.SetDrawLayerMask(savedMask);

    CSfxInstance* ia = m_player->Find(a);
    CSfxInstance* ib = m_player->Find(b);
    CSfxInstance* ic = m_player->Find(c);
    EXPECT_LT(ia->GetLastStepSequence(), ib->GetLastStepSequence());
    EXPECT_LT(ib->GetLastStepSequence(), ic->GetLastStepSequence());
    EXPECT_EQ(ib->GetLastDrawSequence(), 0u);
    EXPECT_LT(ia->GetLastDrawSequence(), ic->GetLastDrawSequence());
    // Steps and draws are numbered from one running count, so a later draw has the higher number.
    EXPECT_GT(ia->GetLastDrawSequence(), ic->GetLastStepSequence());
}

TEST_F(SfxPlayerTest, SpawnKeepsTheRecordAndKillAllFreesEveryInstance)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    // Taken after the table was opened, so the comparison at the end covers the instances alone.
    uint32_t usedBefore = heap->GetUsedSize();
    SfxHandle plain = Spawn();
    SfxHandle valued = Spawn(kEffect, 7);
    EXPECT_EQ(m_player->Find(plain)->GetSpawnValue(), -1);
    // The spawn record always carries 0x11223344, but with spawn value -1 the instance holds
    // 0x80000000 instead.
    EXPECT_EQ(m_player->Find(plain)->GetSpawnColour(), 0x80000000u);
    EXPECT_EQ(m_player->Find(valued)->GetSpawnValue(), 7);
    EXPECT_EQ(m_player->Find(valued)->GetSpawnColour(), 0x11223344u);
    EXPECT_EQ(m_player->Find(plain)->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(m_player->Find(plain)->GetState(), CSfxInstance::kStateRunning);

    m_player->KillAll();
    EXPECT_EQ(m_player->GetLiveCount(), 0);
    EXPECT_EQ(m_player->GetFirstHandle(), kSfxHandleEmpty);
    EXPECT_FALSE(m_player->IsAlive(plain));
    EXPECT_EQ(heap->GetUsedSize(), usedBefore);
}

TEST_F(SfxPlayerTest, PlayerBSetsTheTopBitWhichPlaysNoPartInTheLookup)
{
    m_player->SetPlayerIndex(1);
    SfxHandle handle = Spawn();
    ASSERT_NE(handle, kSfxHandleEmpty);
    EXPECT_TRUE(SfxHandleIsPlayerB(handle));
    EXPECT_TRUE(m_player->IsAlive(handle));
    // The same handle without its top bit still finds the instance.
    EXPECT_TRUE(m_player->IsAlive(handle & ~kSfxHandlePlayerB));
}

TEST(SfxGenerationTest, CountsTo32767ThenOneAndIsNeverZero)
{
    // The counter is shared and may stand anywhere when this test begins, so the first value is
    // read, not assumed.
    int32_t previous = NextSfxGeneration();
    // 65536 draws are more than two full rounds of 32767, so the wrap to 1 is met from any start.
    for (int32_t i = 0; i < 0x10000; ++i) {
        int32_t next = NextSfxGeneration();
        ASSERT_GE(next, 1);
        ASSERT_LE(next, 0x7FFF);
        ASSERT_EQ(next, previous == 0x7FFF ? 1 : previous + 1);
        previous = next;
    }
}

TEST_F(SfxPlayerTest, HandleObjectSettersReachOnlyTheLockedInstance)
{
    SfxHandle handle = Spawn();
    CSfxInstance* instance = m_player->Find(handle);
    // Raw bytes aligned for the handle, which Bind fills; the test must therefore call the
    // destructor itself at the end.
    alignas(CSfxHandle) unsigned char storage[sizeof(CSfxHandle)];
    auto* object = reinterpret_cast<CSfxHandle*>(storage);
    m_player->Bind(object, handle);
    // Not locked yet, so the call changes nothing.
    object->SetAlpha(0);
    EXPECT_EQ(instance->GetAlpha(), 1.0f);
    ASSERT_TRUE(object->Lock());
    object->SetAlpha(255);
    EXPECT_EQ(instance->GetAlpha(), 1.0f);
    // The byte is divided by 255: 128 / 255 = 0.50196.
    object->SetAlpha(128);
    EXPECT_NEAR(instance->GetAlpha(), 0.50196f, 1e-5f);
    object->SetDrawMask(0x10);
    EXPECT_EQ(instance->GetDrawMask(), 0x10u);

    // A rotation about y by 90 degrees, scaled by 2: the same rotation as unscaled.
    Matrix44 m;
    // The first row becomes (0, 0, -2) and the third (2, 0, 0), so x turns onto -z at twice its
    // length. The fourth row carries the position.
    m.m[0] = 0, m.m[2] = -2, m.m[5] = 2, m.m[8] = 2, m.m[10] = 0;
    m(3, 0) = 5;
    object->SetMatrix(m);
    Vector4 q = instance->GetLocalRotation();
    // A quaternion holds half the angle: the sine and cosine of 45 degrees are both the root of
    // 0.5. A scale left in would spoil these values.
    EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5f);
    Vector4 x = SfxRotate(q, Vector4{1, 0, 0, 0});
    EXPECT_NEAR(x.z, -1.0f, 1e-5f);
    EXPECT_EQ(instance->GetLocalPosition().x, 5.0f);
    EXPECT_EQ(instance->GetLocalPosition().w, 1.0f);
    object->Unlock();

    m_player->Remove(handle);
    EXPECT_FALSE(object->IsAlive());
    // The handle object outlives its instance: locking fails, and the setter after it must not
    // touch the freed memory.
    EXPECT_FALSE(object->Lock());
    object->SetAlpha(0);
    object->~CSfxHandle();
}

}  // namespace

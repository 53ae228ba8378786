#include "SfxTestHeaps.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapRegistry.h"
#include "sfx/BufferHeap.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <memory>

namespace {

constexpr int32_t kEffect = 4440;

class SfxManagerTest : public SfxTestHeaps
{
protected:
    void SetUp() override
    {
        SfxTestHeaps::SetUp();
        ASSERT_TRUE(CreateSfxManager());
        m_manager = GetSfxManager();
        ASSERT_NE(m_manager->GetBinder(), nullptr);
        const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
        ASSERT_TRUE(m_manager->GetBinder()->AddImage(kEffect, effect.data(), uint32_t(effect.size())));
    }

    void TearDown() override
    {
        DestroySfxSubHeap();
        DestroySfxManager();
        EXPECT_EQ(GetSfxManager(), nullptr);
        SfxTestHeaps::TearDown();
    }

    SfxHandle Spawn()
    {
        Vector4 position{0, 0, 0, 1};
        Vector4 rotation{0, 0, 0, 1};
        return m_manager->SpawnAt(kEffect, &position, &rotation);
    }

    CSfxInstance* Instance(SfxHandle handle) const
    {
        return m_manager->GetPlayer(SfxHandleIsPlayerB(handle) ? 1 : 0)->Find(handle);
    }

    CSfxManager* m_manager = nullptr;
};

TEST_F(SfxManagerTest, FirstUpdateRunsTenStepsThenOne)
{
    SfxHandle handle = Spawn();
    ASSERT_NE(handle, kSfxHandleEmpty);
    m_manager->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Instance(handle)->GetAge(), 10.0f);
    m_manager->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Instance(handle)->GetAge(), 11.0f);

    // Player B's warm-up waits for its first update in overlay mode.
    m_manager->SetMode(1);
    SfxHandle overlay = Spawn();
    ASSERT_TRUE(SfxHandleIsPlayerB(overlay));
    m_manager->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Instance(overlay)->GetAge(), 10.0f);
    EXPECT_FLOAT_EQ(Instance(handle)->GetAge(), 11.0f);
}

TEST_F(SfxManagerTest, ClearInOverlayModeEmptiesPlayerBOnlyAndPlayerAResumes)
{
    SfxHandle a = Spawn();
    m_manager->Update(1.0f / 30.0f);
    m_manager->SetMode(1);
    SfxHandle b = Spawn();
    ASSERT_TRUE(SfxHandleIsPlayerB(b));
    m_manager->Update(1.0f / 30.0f);
    m_manager->ClearCurrent();
    EXPECT_FALSE(m_manager->GetPlayer(1)->IsAlive(b));
    EXPECT_TRUE(m_manager->IsWarmUpArmed(1));
    ASSERT_TRUE(m_manager->GetPlayer(0)->IsAlive(a));
    EXPECT_FLOAT_EQ(Instance(a)->GetAge(), 10.0f);

    m_manager->SetMode(0);
    m_manager->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Instance(a)->GetAge(), 11.0f);
    // Spawns go to player A again.
    EXPECT_FALSE(SfxHandleIsPlayerB(Spawn()));
}

TEST_F(SfxManagerTest, ModeTakesOnlyZeroAndOne)
{
    m_manager->SetMode(1);
    m_manager->SetMode(2);
    EXPECT_EQ(m_manager->GetMode(), 1);
    m_manager->SetMode(-1);
    EXPECT_EQ(m_manager->GetMode(), 1);
    m_manager->SetMode(0);
    EXPECT_EQ(m_manager->GetMode(), 0);
}

TEST_F(SfxManagerTest, HandlesRouteByTheirTopBitWhateverTheMode)
{
    m_manager->SetMode(1);
    SfxHandle b = Spawn();
    m_manager->SetMode(0);
    alignas(CSfxHandle) unsigned char storage[sizeof(CSfxHandle)];
    auto* object = reinterpret_cast<CSfxHandle*>(storage);
    m_manager->BindHandle(object, b);
    EXPECT_EQ(object->GetPlayer(), m_manager->GetPlayer(1));
    EXPECT_TRUE(object->IsAlive());
    object->~CSfxHandle();
    EXPECT_TRUE(m_manager->Stop(b));
    EXPECT_EQ(Instance(b)->GetFlags(), CSfxInstance::kFlagStop);
    EXPECT_FALSE(m_manager->Stop(kSfxHandleEmpty));
    EXPECT_FALSE(m_manager->Stop(b & ~kSfxHandlePlayerB));
}

TEST_F(SfxManagerTest, MatrixSpawnsKeepValueAndColourOnlyForValuesFromZero)
{
    Matrix44 matrix;
    matrix(0, 0) = 3;  // a part's scale: the rotation stays the identity
    matrix(3, 1) = 4;
    uint32_t colour = 0xAABBCCDDu;
    SfxHandle none = m_manager->SpawnAtMatrixLinked(kEffect, -1, &colour, matrix);
    SfxHandle kept = m_manager->SpawnAtMatrixLinked(kEffect, 0, &colour, matrix);
    ASSERT_NE(none, kSfxHandleEmpty);
    ASSERT_NE(kept, kSfxHandleEmpty);
    EXPECT_EQ(Instance(none)->GetSpawnValue(), -1);
    EXPECT_EQ(Instance(none)->GetSpawnColour(), 0x80000000u);
    EXPECT_EQ(Instance(kept)->GetSpawnValue(), 0);
    EXPECT_EQ(Instance(kept)->GetSpawnColour(), colour);
    EXPECT_EQ(Instance(kept)->GetLocalPosition().y, 4.0f);
    EXPECT_EQ(Instance(kept)->GetLocalPosition().w, 1.0f);
    EXPECT_NEAR(Instance(kept)->GetLocalRotation().w, 1.0f, 1e-6f);
    EXPECT_EQ(m_manager->SpawnAtMatrix(10000, matrix), kSfxHandleEmpty);
}

TEST_F(SfxManagerTest, QuestSubHeapIsMadeOnceAndTakesTheEffectsBack)
{
    CHeap* resourceHeap = GetHeap(kHeapGameResource);
    EXPECT_EQ(GetSfxHeap(), resourceHeap);
    CreateSfxSubHeap();
    CHeap* subHeap = GetSfxHeap();
    ASSERT_NE(subHeap, resourceHeap);
    EXPECT_GE(subHeap->GetTotalSize(), kSfxSubHeapSize - 64);
    CreateSfxSubHeap();
    EXPECT_EQ(GetSfxHeap(), subHeap);

    SfxHandle handle = Spawn();
    CSfxInstance* instance = Instance(handle);
    EXPECT_EQ(FindOwnerHeap(instance), subHeap);
    uint32_t used = subHeap->GetUsedSize();
    EXPECT_GT(used, 0u);
    m_manager->GetPlayer(0)->Remove(handle);
    EXPECT_EQ(subHeap->GetUsedSize(), 0u);

    // Effects still live when the scene ends go first; then the block does.
    Spawn();
    uint32_t resourceUsed = resourceHeap->GetUsedSize();
    DestroySfxSubHeap();
    EXPECT_EQ(GetSfxHeap(), resourceHeap);
    EXPECT_EQ(m_manager->GetPlayer(0)->GetLiveCount(), 0);
    EXPECT_LT(resourceHeap->GetUsedSize(), resourceUsed - kSfxSubHeapSize + 1);
}

TEST_F(SfxManagerTest, BufferHeapRefusesToLetGoWhileInUse)
{
    CHeap* resourceHeap = GetHeap(kHeapGameResource);
    void* block = resourceHeap->Alloc(4096);
    ASSERT_NE(block, nullptr);
    {
        CBufferHeap heap;
        ASSERT_TRUE(heap.Init(block, 4096, 16));
        void* object = heap.Alloc(64);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(FindOwnerHeap(object), &heap);
        EXPECT_FALSE(heap.Destroy());
        EXPECT_EQ(FindOwnerHeap(object), &heap);
        FreeToOwnerHeap(object);
        EXPECT_TRUE(heap.Destroy());
        EXPECT_EQ(FindOwnerHeap(block), resourceHeap);
    }
    resourceHeap->Free(block);
}

TEST_F(SfxManagerTest, ParticlePoolBlockCountsByKind)
{
    const int32_t expected[] = {64, 32, 64, 64};
    for (int32_t kind = 0; kind < 4; ++kind) {
        m_manager->CreateParticlePool(kind);
        EXPECT_EQ(m_manager->GetParticleBlockCount(), expected[kind]) << kind;
        m_manager->DestroyParticlePool();
        EXPECT_EQ(m_manager->GetParticleBlockCount(), 0);
    }
}

}  // namespace

namespace {

using SfxParamBinderLimitsTest = SfxTestHeaps;

TEST_F(SfxParamBinderLimitsTest, TakesIdsUpTo9999AtMost2000AndRefusesAMissingBinder)
{
    auto binder = std::make_unique<CSfxParamBinder>();
    binder->Reset();
    const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
    const auto add = [&](int32_t id) { return binder->AddImage(id, effect.data(), uint32_t(effect.size())); };
    EXPECT_FALSE(add(-1));
    EXPECT_FALSE(add(10000));
    for (int32_t id = 0; id < CSfxParamBinder::kCapacity; ++id)
        ASSERT_TRUE(add(id * 4)) << id;
    EXPECT_EQ(binder->GetCount(), CSfxParamBinder::kCapacity);
    EXPECT_TRUE(add(9999));  // loaded, but no entry is left for it
    EXPECT_EQ(binder->GetCount(), CSfxParamBinder::kCapacity);
    EXPECT_NE(binder->FindEffect(7996), nullptr);
    EXPECT_EQ(binder->FindEffect(7997), nullptr);
    EXPECT_FALSE(binder->Load("game:/sfx/none.bnd"));
    binder->ReleaseAll();
    EXPECT_EQ(binder->FindEffect(0), nullptr);
}

}  // namespace

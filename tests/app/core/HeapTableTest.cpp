/*
 * Checks the table of heaps that SetupHeaps builds: their sizes, which heap owns a block, and the
 * two heaps made on demand inside others. CreateHeapManager has to come before SetupHeaps, and
 * ShutdownHeaps removes the manager and the root heap again. Most checks allocate a block and ask
 * FindOwnerHeap where it came from, so they test the real memory layout and not just the table
 * entries.
 */
#include "app/core/HeapTable.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/VolatileMemLock.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsAllocators.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class HeapTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(SetupHeaps());
    }

    void TearDown() override
    {
        ShutdownHeaps();
        // SetupHeaps takes the volatile memory lock and this fixture gives it back after the
        // shutdown, so that the next test can take it again.
        GetVolatileMemoryLock().Unlock();
        EXPECT_EQ(GetHeapManager(), nullptr);
        EXPECT_EQ(CHeapManager::GetRootHeap(), nullptr);
    }
};

struct HeapSizeCase
{
    HeapId id;
    uint32_t totalSize;  // usable bytes as the heap's allocator reports them
};

class HeapTableSizeTest : public HeapTableTest, public ::testing::WithParamInterface<HeapSizeCase>
{};

TEST_P(HeapTableSizeTest, HeapHasItsConfiguredSize)
{
    CHeap* heap = GetHeap(GetParam().id);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->GetTotalSize(), GetParam().totalSize);
    void* block = heap->Alloc(64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(FindOwnerHeap(block), heap);
    heap->Free(block);
}

// The two-ended game-resource heap keeps 16 bytes for its end sentinel.
INSTANTIATE_TEST_SUITE_P(Table, HeapTableSizeTest,
                         ::testing::Values(HeapSizeCase{kHeapSystem, 2097152}, HeapSizeCase{kHeapTemporary, 262144},
                                           HeapSizeCase{kHeapVolatile, 851968}, HeapSizeCase{kHeapDebug, 1024},
                                           HeapSizeCase{kHeapGameResource, 14411776 - 16},
                                           HeapSizeCase{kHeapTexture, 2465792}, HeapSizeCase{kHeapNetwork, 393216},
                                           HeapSizeCase{kHeapFileCache, 3342336}));

TEST_F(HeapTableTest, OnDemandHeapsStartEmptyAndTheRootIsNotInTheTable)
{
    CHeapManager* manager = GetHeapManager();
    // Eleven entries: the eight in the size table above, the device memory heap and the two
    // on-demand heaps, which count although they are still null.
    EXPECT_EQ(manager->GetHeapCount(), 11u);
    for (HeapId id = 0; id <= kHeapFileCache; ++id) {
        bool onDemand = id == kHeapAnimationUnpack || id == kHeapConversationUnpack;
        EXPECT_EQ(manager->GetHeap(id) == nullptr, onDemand) << id;
    }
    for (HeapId id = 0; id <= kHeapFileCache; ++id)
        EXPECT_NE(static_cast<CHeap*>(manager->GetHeap(id)), static_cast<CHeap*>(CHeapManager::GetRootHeap()));
    EXPECT_EQ(GetTextureHeapId(), kHeapTexture);
    EXPECT_TRUE(IsVolatileMemoryHeld());
}

// "VRAM" covers what the draw system's layout leaves free of video memory.
TEST(HeapTableVideoMemoryTest, DeviceMemoryHeapCoversTheFreeVideoMemory)
{
    // The free part of video memory depends on this configuration, so it must be set before
    // SetupHeaps sizes the heap from it.
    g_drawSystem.Configure(DrawSystemSettings{});
    uint32_t freeSize = 0;
    uint8_t* freeStart = static_cast<uint8_t*>(g_drawSystem.GetFreeVideoMemory(&freeSize));
    ASSERT_GT(freeSize, 0u);
    ASSERT_NE(CreateHeapManager(), nullptr);
    ASSERT_TRUE(SetupHeaps());
    CHeap* vram = GetHeap(kHeapDeviceMemory);
    ASSERT_NE(vram, nullptr);
    EXPECT_EQ(vram->GetTotalSize(), freeSize);
    void* block = vram->Alloc(1000);
    // The first block starts exactly where the free video memory does, with no bookkeeping bytes
    // in front of it.
    EXPECT_EQ(block, freeStart);
    EXPECT_EQ(FindOwnerHeap(block), vram);
    vram->Free(block);
    ShutdownHeaps();
    GetVolatileMemoryLock().Unlock();
}

TEST_F(HeapTableTest, AnimationHeapIsMadeOnceInsideTheTextureHeap)
{
    CHeap* texture = GetHeap(kHeapTexture);
    // Taken before the heap is made; the same figure at the end shows that dropping it gave every
    // byte back.
    uint32_t textureFree = texture->GetFreeSize();
    EXPECT_TRUE(CreateAnimationHeap());
    CHeap* animation = GetHeap(kHeapAnimationUnpack);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetTotalSize(), 438272u);
    // Passes the heap object itself, not a block from it: the object lies in memory of the texture
    // heap.
    EXPECT_EQ(FindOwnerHeap(animation), texture);
    void* block = animation->Alloc(1000);
    EXPECT_EQ(FindOwnerHeap(block), animation);
    animation->Free(block);

    // A second call is refused and leaves the existing heap in its slot. Dropping works the same
    // way: true once, then false.
    EXPECT_FALSE(CreateAnimationHeap());
    EXPECT_EQ(GetHeap(kHeapAnimationUnpack), animation);
    EXPECT_TRUE(DropAnimationHeap());
    EXPECT_FALSE(DropAnimationHeap());
    EXPECT_EQ(texture->GetFreeSize(), textureFree);
}

TEST_F(HeapTableTest, ConversationHeapComesFromTheTopOfTheResourceHeap)
{
    CHeap* resource = GetHeap(kHeapGameResource);
    // Marks the low end of the resource heap, to measure the distance from there.
    void* front = resource->Alloc(4096);
    EXPECT_TRUE(CreateConversationHeap());
    CHeap* conversation = GetHeap(kHeapConversationUnpack);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(FindOwnerHeap(conversation), resource);
    void* block = conversation->Alloc(100);
    EXPECT_GT(block, front);
    // The resource heap has 14411776 bytes, so a block more than 14000000 past the front lies in
    // roughly the last 411 thousand. That is only possible if the heap was taken from the top.
    EXPECT_GT(static_cast<uint8_t*>(block), static_cast<uint8_t*>(front) + 14000000);
    EXPECT_FALSE(CreateConversationHeap());
    EXPECT_TRUE(DropConversationHeap());
    EXPECT_FALSE(DropConversationHeap());
    resource->Free(front);
}

TEST_F(HeapTableTest, TextureHeapChoiceIsAPlainSwitch)
{
    EXPECT_TRUE(UseResourceHeapForTextures());
    void* inResource = GraphicsAllocTexture(256);
    EXPECT_EQ(FindOwnerHeap(inResource), GetHeap(kHeapGameResource));
    EXPECT_TRUE(UseTextureHeapForTextures());
    void* inTexture = GraphicsAllocTexture(256);
    EXPECT_EQ(FindOwnerHeap(inTexture), GetHeap(kHeapTexture));
    // The switch already points at the texture heap when this block from the resource heap is
    // freed, so freeing cannot depend on the current choice.
    GraphicsFree(inResource);
    GraphicsFree(inTexture);
}

// Teardown with the on-demand heaps still made drops them first.
TEST_F(HeapTableTest, ShutdownDropsOnDemandHeaps)
{
    // Nothing is dropped here on purpose: the checks are those in TearDown, which expects the
    // manager and the root heap to be gone.
    EXPECT_TRUE(CreateAnimationHeap());
    EXPECT_TRUE(CreateConversationHeap());
}

TEST(HeapTableNoManagerTest, SetupNeedsAHeapManager)
{
    // Uses no fixture, so no manager exists: each call has to return false, and ShutdownHeaps must
    // cope with having nothing to shut down.
    EXPECT_FALSE(SetupHeaps());
    EXPECT_FALSE(CreateAnimationHeap());
    EXPECT_FALSE(DropConversationHeap());
    EXPECT_FALSE(UseTextureHeapForTextures());
    ShutdownHeaps();
}

}  // namespace

namespace {

TEST_F(HeapTableTest, GraphicsAllocationClassesDrawFromTheHeaps)
{
    // Class 0 always takes the texture heap; class 1 does too while device
    // memory is not preferred (whether "VRAM" has room depends on the draw
    // system's layout, which this test does not set up).
    for (int allocClass : {0, 1}) {
        void* block = GraphicsAllocate(allocClass, 256);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(FindOwnerHeap(block), GetHeap(kHeapTexture)) << allocClass;
        // The block goes back under the same class it was allocated with.
        GraphicsRelease(allocClass, block);
    }
}

}  // namespace

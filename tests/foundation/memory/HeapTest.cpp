/*
 * Drives each kind of heap through the common CHeap interface, inside a fresh 1 MiB root that the
 * fixture creates and destroys. The factory turns a config entry into a heap, the heap's object is
 * placed in a parent, and the registry maps an address back to the innermost heap that holds it.
 * The video memory query and the volatile memory lock are shared by the whole process, so a test
 * that sets one puts it back at its end. The later tests cover creation that fails and heaps
 * shared between threads.
 */
#include "foundation/memory/DeferredReleaseHeap.h"
#include "foundation/memory/DeviceMemoryHeap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapFactory.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/ResourceHeap.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/StandardHeap.h"
#include "foundation/memory/UnitHeap.h"
#include "foundation/memory/VolatileHeap.h"
#include "foundation/memory/VolatileMemLock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

alignas(64) uint8_t g_videoMemory[64 * 1024];

uint8_t* FakeVideoMemory(uint32_t* size)
{
    *size = sizeof(g_videoMemory);
    return g_videoMemory;
}

// A root heap of 1 MiB with the registry over it; heaps under test are made
// by the factory inside it.
class HeapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::make_unique<CRootHeap>();
        ASSERT_TRUE(m_root->Create(1 << 20, 16));
    }

    // Destroy lets go of a heap's block and DeleteInHeap then frees the object, so both must run
    // while the parent still stands; the root goes last. The kind test has already destroyed its
    // heap by now, so a second Destroy must do no harm.
    void TearDown() override
    {
        for (CHeap* heap : m_made) {
            heap->Destroy();
            DeleteInHeap(heap);
        }
        m_root->Destroy();
        m_root.reset();
    }

    // Without a parent the heap goes into the root. m_made owns the result, so tests do not delete
    // it. Null means that the factory refused, but a heap that is not null can still be empty,
    // with a total size of 0.
    CHeap* Make(uint32_t type, uint32_t size, uint32_t alignment = 16, uint32_t extra = 0, uint32_t flags = 1,
                CHeap* parent = nullptr)
    {
        HeapConfigEntry entry{0, type, size, alignment, extra, flags};
        CHeap* heap = CreateHeap(&entry, 0, parent != nullptr ? parent : m_root.get());
        if (heap != nullptr)
            m_made.insert(m_made.begin(), heap);  // destroyed children first
        return heap;
    }

    std::unique_ptr<CRootHeap> m_root;
    std::vector<CHeap*> m_made;
};

TEST_F(HeapTest, RootHeapOwnsItsBlockAndServesBothEnds)
{
    EXPECT_EQ(CHeapManager::GetRootHeap(), m_root.get());
    EXPECT_EQ(FindOwnerHeap(m_root->GetBlock()), m_root.get());
    EXPECT_EQ(FindOwnerHeap(static_cast<uint8_t*>(m_root->GetBlock()) + (1 << 20) - 1), m_root.get());
    uint32_t total = m_root->GetTotalSize();
    EXPECT_GT(total, (1u << 20) - 64);
    void* front = m_root->Alloc(1000);
    // Measured with the front block taken, so freeing the back block must restore this figure
    // exactly.
    uint32_t freeBefore = m_root->GetFreeSize();
    void* back = m_root->GetBackHeap()->Alloc(1000);
    ASSERT_TRUE(front && back);
    EXPECT_GT(back, front);
    EXPECT_EQ(FindOwnerHeap(back), m_root.get());
    FreeToOwnerHeap(back);
    EXPECT_EQ(m_root->GetFreeSize(), freeBefore);
    FreeToOwnerHeap(front);
    EXPECT_TRUE(m_root->Check());
}

TEST_F(HeapTest, TwoEndedHeapBackEndAndView)
{
    CHeap* heap = Make(kHeapTypeResource, 64 * 1024);
    ASSERT_NE(heap, nullptr);
    void* front[3];
    void* back[3];
    for (int i = 0; i < 3; ++i) {
        front[i] = heap->Alloc(500);
        back[i] = heap->AllocBack(500);
    }
    for (void* b : back)
        for (void* f : front)
            EXPECT_GT(b, f);
    // The view allocates exactly where AllocBack would.
    heap->Free(back[2]);
    // back[2] was the last and lowest block taken from the top, so once freed its place is the
    // next one a back request should get.
    void* viaView = heap->GetBackHeap()->Alloc(500);
    EXPECT_EQ(viaView, back[2]);
    EXPECT_EQ(heap->GetBackHeap()->GetBackHeap(), heap->GetBackHeap());
    EXPECT_TRUE(heap->GetBackHeap()->Destroy());
    EXPECT_EQ(heap->GetTotalSize(), heap->GetBackHeap()->GetTotalSize());
    EXPECT_NE(heap->Alloc(100), nullptr);  // the view's Destroy left the owner alone
}

TEST_F(HeapTest, StandardHeapBackEndIsTheFront)
{
    CHeap* heap = Make(kHeapTypeStandard, 16 * 1024);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->GetBackHeap(), heap);
    void* a = heap->Alloc(100);
    heap->Free(a);
    void* b = heap->AllocBack(100);
    EXPECT_EQ(a, b);
}

struct KindCase
{
    const char* name;
    uint32_t type;
    uint32_t extra;
};

class HeapKindTest : public HeapTest, public ::testing::WithParamInterface<KindCase>
{};

TEST_P(HeapKindTest, EveryKindAllocatesRegistersAndIgnoresNull)
{
    CDeviceMemoryHeap::SetVideoMemoryQuery(FakeVideoMemory);
    GetVolatileMemoryLock().Lock();
    CHeap* heap = Make(GetParam().type, 32 * 1024, 16, GetParam().extra);
    ASSERT_NE(heap, nullptr);
    void* block = heap->Alloc(256);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(FindOwnerHeap(block), heap);
    // The heap object itself lives in the root.
    EXPECT_EQ(FindOwnerHeap(heap), m_root.get());
    uint32_t used = heap->GetUsedSize();
    heap->Free(nullptr);
    EXPECT_EQ(heap->GetUsedSize(), used);
    EXPECT_EQ(heap->GetUsedSize() + heap->GetFreeSize(), heap->GetTotalSize());
    heap->Free(block);
    // Two updates, because the deferred-release kind gives a freed block back at the second one.
    heap->Update();
    heap->Update();
    EXPECT_LT(heap->GetUsedSize(), used);
    heap->Destroy();
    // Ranges nest: once the heap's own range is gone, a block carved from the root is found as the
    // root's again. Video and volatile memory lie outside the root, so there the lookup finds
    // nothing.
    EXPECT_EQ(FindOwnerHeap(block), GetParam().type == kHeapTypeDeviceMemory || GetParam().type == kHeapTypeVolatile
                                        ? nullptr
                                        : m_root.get());
    EXPECT_EQ(heap->Alloc(16), nullptr);
    GetVolatileMemoryLock().Unlock();
    CDeviceMemoryHeap::SetVideoMemoryQuery(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeapKindTest,
                         ::testing::Values(KindCase{"Standard", kHeapTypeStandard, 0},
                                           KindCase{"DeviceMemory", kHeapTypeDeviceMemory, 32},
                                           KindCase{"DeferredRelease", kHeapTypeDeferredRelease, 0},
                                           KindCase{"Resource", kHeapTypeResource, 0},
                                           KindCase{"Volatile", kHeapTypeVolatile, 0},
                                           KindCase{"Unit", kHeapTypeUnit, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

// Types 0 and 7 and a null entry are refused without a trace: the root's free size must not
// change.
TEST_F(HeapTest, UnknownTypeMakesNoHeap)
{
    uint32_t freeBefore = m_root->GetFreeSize();
    EXPECT_EQ(Make(0, 1024), nullptr);
    EXPECT_EQ(Make(7, 1024), nullptr);
    EXPECT_EQ(CreateHeap(nullptr, 0, m_root.get()), nullptr);
    EXPECT_EQ(m_root->GetFreeSize(), freeBefore);
}

TEST_F(HeapTest, LockedFlagChoosesTheCriticalSection)
{
    auto* unlocked = static_cast<CStandardHeap*>(Make(kHeapTypeStandard, 4096, 16, 0, 1));
    auto* locked = static_cast<CStandardHeap*>(Make(kHeapTypeStandard, 4096, 16, 0, 3));
    ASSERT_TRUE(unlocked && locked);
    EXPECT_FALSE(unlocked->IsLocked());
    EXPECT_TRUE(locked->IsLocked());
}

TEST_F(HeapTest, BackFlagTakesObjectAndBlockFromTheParentsTop)
{
    CHeap* parent = Make(kHeapTypeResource, 256 * 1024);
    ASSERT_NE(parent, nullptr);
    void* front = parent->Alloc(1000);
    CHeap* child = Make(kHeapTypeStandard, 8 * 1024, 16, 0, 1 | kHeapFlagFromBack, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_GT(static_cast<void*>(child), front);
    EXPECT_EQ(FindOwnerHeap(child), parent);
    void* inChild = child->Alloc(10);
    // The address lies in the parent's range as well, and the lookup must choose the inner heap.
    EXPECT_EQ(FindOwnerHeap(inChild), child);
    EXPECT_GT(inChild, front);
    parent->Free(front);
}

TEST_F(HeapTest, DeferredReleaseHeapFreesAtTheSecondUpdate)
{
    CHeap* heap = Make(kHeapTypeDeferredRelease, 16 * 1024);
    ASSERT_NE(heap, nullptr);
    void* block = heap->Alloc(1000);
    uint32_t used = heap->GetUsedSize();
    heap->Free(block);
    EXPECT_EQ(heap->GetUsedSize(), used);
    heap->Update();
    EXPECT_EQ(heap->GetUsedSize(), used);
    heap->Update();
    // The request of 1000 bytes gives back 1056: 1024 for the rounded payload and 32 on top. Until
    // the second update all of it still counts as used.
    EXPECT_EQ(heap->GetUsedSize(), used - 1024 - 32);
}

TEST_F(HeapTest, UnitHeapBlocksAreMultiplesOfItsUnit)
{
    CHeap* heap = Make(kHeapTypeUnit, 64 * 1024, 16, 64);
    ASSERT_NE(heap, nullptr);
    // The sizes sit on both sides of the 64-byte unit; a larger alignment, 256, must be kept too.
    for (uint32_t size : {1u, 63u, 64u, 65u, 1000u})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(heap->Alloc(size)) % 64, 0u) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(heap->AllocAligned(10, 256)) % 256, 0u);
}

TEST_F(HeapTest, DeviceMemoryHeapIgnoresAlignment)
{
    CDeviceMemoryHeap::SetVideoMemoryQuery(FakeVideoMemory);
    CHeap* heap = Make(kHeapTypeDeviceMemory, 0, 16, 512);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->GetTotalSize(), sizeof(g_videoMemory));
    void* a = heap->Alloc(100);
    heap->Free(a);
    // The configured size is 0, yet the heap spans all 65536 bytes that the query reports. Asking
    // for 4096 changes nothing: the address just freed comes back, so callers cannot count on the
    // alignment here.
    EXPECT_EQ(heap->AllocAligned(100, 4096), a);
    EXPECT_EQ(FindOwnerHeap(g_videoMemory + 1000), heap);
    CDeviceMemoryHeap::SetVideoMemoryQuery(nullptr);
}

// With no query set the heap is made but stays empty, so a caller learns of it from a null Alloc
// and not from a null heap.
TEST_F(HeapTest, DeviceMemoryHeapWithoutVideoMemoryStaysEmpty)
{
    CHeap* heap = Make(kHeapTypeDeviceMemory, 0, 16, 512);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->Alloc(16), nullptr);
    EXPECT_EQ(heap->GetTotalSize(), 0u);
}

// The heap object outlives its memory. Made while the memory is not held, it is empty; Resume
// gives it a block and a registry range, and Suspend takes both away. Suspend comes before Unlock,
// or the heap would go on handing out memory that is no longer held.
TEST_F(HeapTest, VolatileHeapFollowsTheVolatileMemory)
{
    ASSERT_FALSE(IsVolatileMemoryHeld());
    CHeap* heap = Make(kHeapTypeVolatile, 851968, 128);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->Alloc(16), nullptr);
    EXPECT_EQ(heap->GetTotalSize(), 0u);

    GetVolatileMemoryLock().Lock();
    heap->Resume();
    EXPECT_EQ(heap->GetTotalSize(), 851968u);
    void* block = heap->Alloc(1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(FindOwnerHeap(block), heap);

    heap->Suspend();
    EXPECT_EQ(heap->GetTotalSize(), 0u);
    EXPECT_EQ(FindOwnerHeap(block), nullptr);
    GetVolatileMemoryLock().Unlock();
}

// 2 MiB cannot come out of a 1 MiB root. Unlike a refused registry range, this still yields a heap
// object, one that fails its allocations.
TEST_F(HeapTest, ParentWithoutRoomLeavesTheHeapEmpty)
{
    CHeap* heap = Make(kHeapTypeStandard, 2 << 20);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->GetTotalSize(), 0u);
    EXPECT_EQ(heap->Alloc(1), nullptr);
}

// When the registry cannot take a heap's range, its blocks would be taken for
// the parent's: the heap is not made at all, and its memory goes back.
TEST_F(HeapTest, RefusedRangeFailsTheHeapCreation)
{
    CStandardHeap dummies[2] = {{nullptr, false}, {nullptr, false}};
    CHeapRegistry& registry = GetHeapRegistry();
    static uint8_t outside[4096];
    // Fills the registry to its capacity with 8-byte ranges, 16 bytes apart. The 4096 bytes of
    // outside have room up to index 255, whose range ends at 4088.
    for (int32_t i = registry.GetRangeCount(); i < registry.GetCapacity(); ++i)
        ASSERT_TRUE(registry.AddRange(&dummies[i % 2], outside + i * 16, 8));
    // Leave room for a heap object and its block, but not for a grown array.
    uint32_t keep = 4096 + 512;
    // The filler leaves 4608 bytes of the largest block, so creation gets as far as the registry
    // and fails there, not for lack of heap memory.
    void* filler = m_root->Alloc(m_root->GetLargestFree() - keep);
    ASSERT_NE(filler, nullptr);
    uint32_t freeBefore = m_root->GetFreeSize();
    EXPECT_EQ(Make(kHeapTypeStandard, 4096), nullptr);
    EXPECT_EQ(m_root->GetFreeSize(), freeBefore);
    m_root->Free(filler);
    // The dummies are locals, so their ranges must leave the registry before the test returns. The
    // one range that stays is the root's.
    while (registry.GetRangeCount() > 1) {
        registry.RemoveHeap(&dummies[0]);
        registry.RemoveHeap(&dummies[1]);
    }
}

// Locked heaps are shared between threads: allocations, frees and owner
// lookups from several threads leave a consistent heap.
TEST_F(HeapTest, LockedHeapsServeSeveralThreads)
{
    CHeap* locked = Make(kHeapTypeStandard, 256 * 1024, 16, 0, 1 | kHeapFlagLocked);
    ASSERT_NE(locked, nullptr);
    uint32_t rootUsed = m_root->GetUsedSize();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, locked, t] {
            void* held[16] = {};
            for (int i = 0; i < 2000; ++i) {
                // 7 and 16 share no factor, so 16 rounds touch all 16 slots: for t = 0 the order
                // starts 0, 7, 14, 5. From the second pass on, a slot gives up its old block
                // before it takes a new one.
                int slot = (i * 7 + t) % 16;
                CHeap* heap = (i + t) % 3 == 0 ? static_cast<CHeap*>(m_root.get()) : locked;
                // A slot may hold a block of either heap or null, so the free goes through the
                // owner lookup, which puts the registry under load from several threads as well.
                FreeToOwnerHeap(held[slot]);
                held[slot] = heap->Alloc(static_cast<uint32_t>(16 + (i * 13) % 900));
            }
            for (void* block : held)
                FreeToOwnerHeap(block);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(locked->GetUsedSize(), 0u);
    EXPECT_EQ(m_root->GetUsedSize(), rootUsed);
    EXPECT_TRUE(m_root->Check());
}

}  // namespace

/*
 * Checks the registry that maps an address to the heap owning it, and the code that relies on it
 * to free memory. Each heap registers its address range; ranges nest as heaps do, and the
 * innermost one wins. Deleting an object or freeing a block by address looks up the owner first,
 * so a heap's range has to stay registered as long as its blocks are in use. The buffer tests at
 * the end check that blocks are freed exactly once and into the right heap.
 */
#include "foundation/memory/FileBuffer.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapFactory.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/StandardHeap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A heap that only stands for an owner in the registry.
class StubHeap : public CHeap
{
public:
    void* Alloc(uint32_t) override { return nullptr; }
    void* AllocAligned(uint32_t, uint32_t) override { return nullptr; }
    void Free(void*) override {}
    bool Destroy() override { return true; }
    uint32_t GetTotalSize() override { return 0; }
    uint32_t GetUsedSize() override { return 0; }
    uint32_t GetFreeSize() override { return 0; }
    uint32_t GetLargestFree() override { return 0; }
};

class HeapRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::make_unique<CRootHeap>();
        ASSERT_TRUE(m_root->Create(1 << 20, 16));
    }

    void TearDown() override
    {
        m_root->Destroy();
        m_root.reset();
    }

    // Type 1 gives a CStandardHeap, which the cast in InnermostHeapOwnsAnAddress depends on. The
    // result has to be passed to Drop.
    CHeap* MakeStandard(CHeap* parent, uint32_t size)
    {
        HeapConfigEntry entry{0, 1, size, 16, 0, 1};
        return CreateHeap(&entry, 0, parent);
    }

    // Destroy gives up the heap's memory, and DeleteInHeap then frees the heap object itself, so
    // the order cannot be swapped. A heap inside another one must be dropped before its parent,
    // whose block it lies in.
    static void Drop(CHeap* heap)
    {
        heap->Destroy();
        DeleteInHeap(heap);
    }

    std::unique_ptr<CRootHeap> m_root;
};

TEST_F(HeapRegistryTest, InnermostHeapOwnsAnAddress)
{
    CHeap* child = MakeStandard(m_root.get(), 64 * 1024);
    CHeap* grandchild = MakeStandard(child, 8 * 1024);
    CHeap* sibling = MakeStandard(m_root.get(), 16 * 1024);
    ASSERT_TRUE(child && grandchild && sibling);
    void* inGrandchild = grandchild->Alloc(10);
    void* inChild = child->Alloc(10);
    void* inSibling = sibling->Alloc(10);
    void* inRoot = m_root->Alloc(10);
    EXPECT_EQ(FindOwnerHeap(inGrandchild), grandchild);
    EXPECT_EQ(FindOwnerHeap(inChild), child);
    EXPECT_EQ(FindOwnerHeap(inSibling), sibling);
    EXPECT_EQ(FindOwnerHeap(inRoot), m_root.get());
    EXPECT_EQ(FindOwnerHeap(&inRoot), nullptr);  // the stack is nobody's

    // Without its range a heap's addresses resolve to its parent.
    GetHeapRegistry().RemoveHeap(grandchild);
    EXPECT_EQ(FindOwnerHeap(inGrandchild), child);
    // The range has to be back before the frees below, or inGrandchild would be handed to child,
    // which never allocated it.
    GetHeapRegistry().AddRange(grandchild, static_cast<CStandardHeap*>(grandchild)->GetBlock(), 8 * 1024);

    FreeToOwnerHeap(inGrandchild);
    FreeToOwnerHeap(inChild);
    FreeToOwnerHeap(inSibling);
    FreeToOwnerHeap(inRoot);
    FreeToOwnerHeap(nullptr);
    Drop(sibling);
    Drop(grandchild);
    Drop(child);
}

TEST_F(HeapRegistryTest, RangesGrowByAThirdAndStaySorted)
{
    CHeapRegistry& registry = GetHeapRegistry();
    EXPECT_EQ(registry.GetCapacity(), 64);
    EXPECT_EQ(registry.GetRangeCount(), 1);
    StubHeap heaps[64];
    // Ranges registered in a scattered order, inside the root's block.
    uint8_t* base = static_cast<uint8_t*>(m_root->GetBlock()) + 4096;
    for (int i = 0; i < 64; ++i) {
        // 37 and 64 share no factor, so the loop reaches each slot once, in the order 0, 37, 10,
        // 47 and so on, and most ranges must be inserted between others.
        int slot = (i * 37) % 64;
        // Slots are 64 bytes apart but register only 32, which leaves a gap after each that still
        // belongs to the root.
        ASSERT_TRUE(registry.AddRange(&heaps[slot], base + slot * 64, 32)) << i;
    }
    EXPECT_EQ(registry.GetRangeCount(), 65);
    // The root's range and 64 more exceed the first 64 places by one, so the array grows once: 64
    // and a third is 85.3, rounded up to 86.
    EXPECT_EQ(registry.GetCapacity(), 86);
    HeapRange previous{};
    for (int32_t i = 0; i < registry.GetRangeCount(); ++i) {
        HeapRange range{};
        ASSERT_TRUE(registry.GetRange(i, &range));
        EXPECT_GE(range.start, previous.start);
        previous = range;
    }
    // The end of a range is exclusive: byte 31 is the last one of slot 3, and byte 32 already
    // falls into the gap.
    EXPECT_EQ(FindOwnerHeap(base + 3 * 64 + 31), &heaps[3]);
    EXPECT_EQ(FindOwnerHeap(base + 3 * 64 + 32), m_root.get());
    // The registry refers to the stubs by pointer, so they are taken out before the local array
    // goes away.
    for (int i = 0; i < 64; ++i)
        registry.RemoveHeap(&heaps[i]);
    EXPECT_EQ(registry.GetRangeCount(), 1);
}

TEST_F(HeapRegistryTest, SameHeapAtTheSameStartIsRefused)
{
    StubHeap heap;
    uint8_t* start = static_cast<uint8_t*>(m_root->GetBlock()) + 1024;
    EXPECT_TRUE(GetHeapRegistry().AddRange(&heap, start, 256));
    EXPECT_FALSE(GetHeapRegistry().AddRange(&heap, start, 256));
    EXPECT_EQ(GetHeapRegistry().GetRangeCount(), 2);
    GetHeapRegistry().RemoveHeap(&heap);
    GetHeapRegistry().RemoveHeap(nullptr);
    EXPECT_EQ(GetHeapRegistry().GetRangeCount(), 1);
}

TEST_F(HeapRegistryTest, DeleteRunsTheDestructorAndFreesInTheOwner)
{
    struct Counted
    {
        explicit Counted(int* count) : m_count(count) {}
        virtual ~Counted() { ++*m_count; }
        int* m_count;
    };
    // The object is deleted through a Counted pointer. The virtual destructor runs the whole
    // chain, and the free size afterwards shows that the larger Derived block went back
    // completely.
    struct Derived : Counted
    {
        using Counted::Counted;
        char m_more[100] = {};
    };
    CHeap* child = MakeStandard(m_root.get(), 4096);
    ASSERT_NE(child, nullptr);
    uint32_t freeBefore = child->GetFreeSize();
    int destroyed = 0;
    Counted* object = NewInHeap<Derived>(child, &destroyed);
    ASSERT_NE(object, nullptr);
    DeleteInHeap(object);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(child->GetFreeSize(), freeBefore);
    DeleteInHeap(static_cast<Counted*>(nullptr));
    // Without a heap there is no memory to construct in, so the result is null and no constructor
    // runs.
    EXPECT_EQ(NewInHeap<Derived>(static_cast<CHeap*>(nullptr), &destroyed), nullptr);
    Drop(child);
}

// A buffer that counts its heap traffic.
class CountingBuffer : public CHeapBuffer
{
public:
    explicit CountingBuffer(CHeap* heap) : m_heap(heap) {}
    // Release is called here and not left to the base destructor, because by then virtual calls no
    // longer reach the FreeBlock of this class.
    ~CountingBuffer() override { Release(); }
    int m_allocs = 0;
    int m_frees = 0;

protected:
    void* AllocBlock(uint32_t size) override
    {
        ++m_allocs;
        return m_heap->Alloc(size);
    }
    void FreeBlock(void* block) override
    {
        ++m_frees;
        m_heap->Free(block);
    }

private:
    CHeap* m_heap;
};

TEST_F(HeapRegistryTest, BufferAllocateOfZeroFreesTheBlock)
{
    CountingBuffer buffer(m_root.get());
    EXPECT_EQ(buffer.GetHeapId(), kHeapNone);
    uint32_t freeBefore = m_root->GetFreeSize();
    ASSERT_NE(buffer.Allocate(1000), nullptr);
    EXPECT_EQ(buffer.GetSize(), 1000u);
    EXPECT_TRUE(buffer.IsOwned());
    ASSERT_NE(buffer.Allocate(500), nullptr);  // the first block goes first
    EXPECT_EQ(buffer.m_frees, 1);
    EXPECT_EQ(buffer.Allocate(0), nullptr);
    EXPECT_EQ(buffer.m_frees, 2);
    EXPECT_EQ(m_root->GetFreeSize(), freeBefore);
    // Allocate(0) has already freed the block, so Release finds nothing to free and the count
    // stays at 2.
    buffer.Release();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.m_frees, 2);
}

TEST_F(HeapRegistryTest, ExternalBufferNeverAllocates)
{
    CExternalBuffer buffer;
    EXPECT_EQ(buffer.Allocate(100), nullptr);
    EXPECT_FALSE(buffer.IsOwned());
}

TEST_F(HeapRegistryTest, FileBufferFreesIntoTheOwnerHeap)
{
    CHeap* child = MakeStandard(m_root.get(), 8192);
    ASSERT_NE(child, nullptr);
    uint32_t freeBefore = child->GetFreeSize();
    {
        // The inner scope ends the buffer's life, so its destructor frees the block before the
        // sizes are compared and the child heap is dropped.
        CFileBuffer buffer(child);
        void* data = buffer.Allocate(3000);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(FindOwnerHeap(data), child);
        EXPECT_LT(child->GetFreeSize(), freeBefore);
    }
    EXPECT_EQ(child->GetFreeSize(), freeBefore);
    // A buffer without a heap can be made, but it gets no memory.
    CFileBuffer none(nullptr);
    EXPECT_EQ(none.Allocate(10), nullptr);
    Drop(child);
}

}  // namespace

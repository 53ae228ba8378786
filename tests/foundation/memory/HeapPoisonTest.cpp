#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapFactory.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/RootHeap.h"

#include <gtest/gtest.h>

#include <memory>

// In the check build the heaps tell the sanitizer which bytes are not handed
// out; these overruns and late uses must be reported like malloc's.
#if defined(LUMITARA_SANITIZE)

namespace {

class HeapPoisonTest : public ::testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        m_root = std::make_unique<CRootHeap>();
        ASSERT_TRUE(m_root->Create(1 << 20, 16));
        HeapConfigEntry entry{0, GetParam(), 64 * 1024, 16, 64, 1};
        m_heap = CreateHeap(&entry, 0, m_root.get());
        ASSERT_NE(m_heap, nullptr);
    }

    void TearDown() override
    {
        m_heap->Destroy();
        DeleteInHeap(m_heap);
        m_root->Destroy();
    }

    std::unique_ptr<CRootHeap> m_root;
    CHeap* m_heap = nullptr;
};

void WriteByte(volatile char* p) { *p = 1; }

TEST_P(HeapPoisonTest, OverrunOfABlockIsReported)
{
    char* block = static_cast<char*>(m_heap->Alloc(24));
    ASSERT_NE(block, nullptr);
    WriteByte(block + 23);  // the block's last byte is fine
    EXPECT_DEATH(WriteByte(block + 24), "use-after-poison");
    // A block that fills its units exactly runs into the next header.
    char* exact = static_cast<char*>(m_heap->Alloc(64));
    EXPECT_DEATH(WriteByte(exact + 64), "use-after-poison");
}

TEST_P(HeapPoisonTest, UseAfterFreeIsReported)
{
    char* block = static_cast<char*>(m_heap->Alloc(100));
    ASSERT_NE(block, nullptr);
    m_heap->Free(block);
    EXPECT_DEATH(WriteByte(block + 10), "use-after-poison");
}

// Standard, deferred-release (poisoned at Free, released later), two-ended
// and unit heaps.
INSTANTIATE_TEST_SUITE_P(Kinds, HeapPoisonTest,
                         ::testing::Values(kHeapTypeStandard, kHeapTypeDeferredRelease, kHeapTypeResource,
                                           kHeapTypeUnit));

TEST(HeapPoisonRootTest, DestroyedHeapMemoryIsPoisonedInItsParent)
{
    CRootHeap root;
    ASSERT_TRUE(root.Create(1 << 20, 16));
    HeapConfigEntry entry{0, kHeapTypeStandard, 4096, 16, 0, 1};
    CHeap* heap = CreateHeap(&entry, 0, &root);
    char* block = static_cast<char*>(heap->Alloc(100));
    heap->Destroy();
    EXPECT_DEATH(WriteByte(block), "use-after-poison");
    DeleteInHeap(heap);
    root.Destroy();
}

}  // namespace

#endif

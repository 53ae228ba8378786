/*
 * Tests the cache that finds resources by an integer key. Entries come from the temporary heap,
 * are handed to the manager by Insert or InsertAndAddRef, and are destroyed by it; a counter in
 * the fixture shows when that happens.
 */
#include "resource/cache/KeyedResourceManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/cache/CacheTestHeaps.h"

#include <gtest/gtest.h>

namespace {

// Adds one to a counter owned by the fixture, which outlives the entry and can still be read once
// the entry is gone.
struct TrackedKeyed : CKeyedResource
{
    explicit TrackedKeyed(int* destroyed) : m_destroyed(destroyed) {}
    ~TrackedKeyed() override { ++*m_destroyed; }
    int* m_destroyed;
};

class KeyedResourceManagerTest : public CacheTestHeaps
{
protected:
    void SetUp() override
    {
        CacheTestHeaps::SetUp();
        // An ASSERT in the base SetUp returns from that function only, so the failure has to be
        // asked for here before the heaps are used.
        if (HasFatalFailure())
            return;
        m_manager = NewInHeap<CKeyedResourceManager>(kHeapTemporary, GetHeap(kHeapTemporary),
                                                     CKeyedResourceManager::kDefaultBucketCount);
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(m_manager->AllocateBuckets());
    }

    void TearDown() override
    {
        if (m_manager != nullptr) {
            // The bucket table goes before the manager that owns it, and both before the base
            // destroys the heap they came from.
            m_manager->FreeBuckets();
            DeleteInHeap(m_manager);
        }
        CacheTestHeaps::TearDown();
    }

    TrackedKeyed* NewEntry() { return NewInHeap<TrackedKeyed>(kHeapTemporary, &m_destroyed); }

    CKeyedResourceManager* m_manager = nullptr;
    int m_destroyed = 0;
};

TEST_F(KeyedResourceManagerTest, InsertFindReleaseByKey)
{
    TrackedKeyed* first = NewEntry();
    EXPECT_EQ(first->GetKey(), kNoResourceKey);
    ASSERT_EQ(m_manager->InsertAndAddRef(first, 40), first);
    EXPECT_EQ(first->GetKey(), 40u);
    // Keys 40 and 40 + 251 share a bucket.
    TrackedKeyed* neighbour = NewEntry();
    ASSERT_EQ(m_manager->InsertAndAddRef(neighbour, 40 + 251), neighbour);
    EXPECT_EQ(m_manager->Find(40), first);
    EXPECT_EQ(m_manager->Find(40 + 251), neighbour);

    // Key 40 is taken, so the new entry is destroyed and the cached one is returned with a second
    // reference. The pointer passed in must not be used afterwards.
    EXPECT_EQ(m_manager->InsertAndAddRef(NewEntry(), 40), first);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(first->GetRefCount(), 2);
    // Release returns 0 while the entry lives on and 1 when it has been destroyed.
    EXPECT_EQ(m_manager->Release(first), 0);
    EXPECT_EQ(m_manager->Release(first), 1);
    EXPECT_EQ(m_destroyed, 2);
    EXPECT_EQ(m_manager->Find(40), nullptr);
    EXPECT_EQ(m_manager->Find(40 + 251), neighbour);
    EXPECT_EQ(m_manager->Release(neighbour), 1);
}

TEST_F(KeyedResourceManagerTest, AddressKeysDifferingAboveThirtyTwoBitsStayApart)
{
    if constexpr (sizeof(ResourceKey) < 8)
        GTEST_SKIP() << "32-bit host";
    const ResourceKey low = 0x12345678u;
    // Gives 0x112345678, equal to the low key in its lower 32 bits. A cache that cut keys to 32
    // bits would take the second insert for a duplicate and destroy it.
    const ResourceKey high = (ResourceKey{1} << 32) | low;
    TrackedKeyed* a = NewEntry();
    TrackedKeyed* b = NewEntry();
    ASSERT_EQ(m_manager->Insert(a, low), a);
    ASSERT_EQ(m_manager->Insert(b, high), b);
    EXPECT_EQ(m_destroyed, 0);
    EXPECT_EQ(m_manager->Find(low), a);
    EXPECT_EQ(m_manager->Find(high), b);
    // Insert took no reference, so the entries are taken out with Remove, not Release.
    m_manager->Remove(a);
    m_manager->Remove(b);
    EXPECT_EQ(m_destroyed, 2);
}

}  // namespace

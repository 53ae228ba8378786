/*
 * Tests the cache that finds resources by name: the name hash, the reference counts, the order of
 * the bucket chains and the limit on name length. Entries are allocated from the temporary heap
 * and handed to the manager, which destroys them on the last release, on Remove, or when it turns
 * them away. A counter in the fixture records these destructions, and its running total is checked
 * after the steps that should change it.
 */
#include "resource/cache/ResourceManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/cache/CacheTestHeaps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The counter belongs to the fixture, so it can be read after the entry's memory has been given
// back.
struct TrackedResource : CResource
{
    explicit TrackedResource(int* destroyed) : m_destroyed(destroyed) {}
    ~TrackedResource() override { ++*m_destroyed; }
    int* m_destroyed;
};

class ResourceManagerTest : public CacheTestHeaps
{
protected:
    void SetUp() override
    {
        CacheTestHeaps::SetUp();
        // Without this return, a failed base SetUp would be followed by calls on heaps that may
        // not exist.
        if (HasFatalFailure())
            return;
        m_heap = GetHeap(kHeapTemporary);
        ASSERT_NE(m_heap, nullptr);
        m_manager = NewInHeap<CResourceManager>(m_heap, m_heap, CResourceManager::kDefaultBucketCount);
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(m_manager->AllocateBuckets());
    }

    void TearDown() override
    {
        // Null if SetUp failed before the manager was made.
        if (m_manager != nullptr) {
            m_manager->FreeBuckets();
            DeleteInHeap(m_manager);
        }
        CacheTestHeaps::TearDown();
    }

    TrackedResource* NewEntry() { return NewInHeap<TrackedResource>(m_heap, &m_destroyed); }

    CHeap* m_heap = nullptr;
    CResourceManager* m_manager = nullptr;
    int m_destroyed = 0;
};

TEST(ResourceNameHashTest, FoldsUpperCaseAndTakesBytesAsSigned)
{
    EXPECT_EQ(ResourceNameHash(""), 0u);
    // As a signed byte 0x81 is -127, which becomes 0xFFFFFF81 in 32 bits. Unsigned bytes would
    // give 0x81 and another bucket.
    EXPECT_EQ(ResourceNameHash("\x81"), 0xFFFFFF81u);
    EXPECT_EQ(ResourceNameHash("aB"), ResourceNameHash("Ab"));
    // Each step multiplies the hash by 137 and adds the next byte: 97 * 137 + 98 = 13387.
    EXPECT_EQ(ResourceNameHash("ab"), uint32_t{'a'} * 137u + 'b');
    // 0x81 then 'A': (0xFFFFFF81 * 137 + 'a') modulo 2^32.
    EXPECT_EQ(ResourceNameHash("\x81"
                               "A"),
              static_cast<uint32_t>(0xFFFFFF81u * 137u + 'a'));
    // '[' and '@' sit beside the letters and are not folded.
    EXPECT_NE(ResourceNameHash("["), ResourceNameHash("{"));
    // '@' is 0x40 and '`' is 0x60, the same distance of 0x20 as between a capital and its small
    // letter. A folding range one character too wide would make the two hashes equal.
    EXPECT_NE(ResourceNameHash("@"), ResourceNameHash("`"));
}

TEST_F(ResourceManagerTest, FindInsertAddRefReleaseRemove)
{
    EXPECT_EQ(m_manager->Find("chr/c0001"), nullptr);
    TrackedResource* first = NewEntry();
    // A new entry starts at count 0, so the insert brings it to 1.
    ASSERT_EQ(m_manager->InsertAndAddRef(first, "chr/c0001"), first);
    EXPECT_STREQ(first->GetName(), "chr/c0001");
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(m_manager->Find("chr/c0001"), first);

    // A newcomer under a cached name is destroyed; the cached entry gains the reference.
    EXPECT_EQ(m_manager->InsertAndAddRef(NewEntry(), "chr/c0001"), first);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(first->GetRefCount(), 2);
    // Plain Insert also destroys the newcomer and returns the cached entry, but leaves its count
    // at 2.
    EXPECT_EQ(m_manager->Insert(NewEntry(), "chr/c0001"), first);
    EXPECT_EQ(m_destroyed, 2);
    EXPECT_EQ(first->GetRefCount(), 2);

    EXPECT_EQ(m_manager->Release(first), 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    // The count goes from 1 to 0, which unlinks and destroys the entry. The return value 1 tells
    // the caller that the pointer is dead.
    EXPECT_EQ(m_manager->Release(first), 1);
    EXPECT_EQ(m_destroyed, 3);
    EXPECT_EQ(m_manager->Find("chr/c0001"), nullptr);

    // A release at count 0 leaves -1 and keeps the entry.
    TrackedResource* idle = NewEntry();
    ASSERT_EQ(m_manager->Insert(idle, "idle"), idle);
    EXPECT_EQ(m_manager->Release(idle), 0);
    EXPECT_EQ(idle->GetRefCount(), -1);
    EXPECT_EQ(m_manager->Find("idle"), idle);
    // Remove does not look at the count: the entry goes although it stands at -1.
    m_manager->Remove(idle);
    EXPECT_EQ(m_destroyed, 4);
    EXPECT_EQ(m_manager->Find("idle"), nullptr);
}

TEST_F(ResourceManagerTest, ChainsKeepNewestFirstAndRemoveAnyPosition)
{
    // Names differing only in case share a bucket but stay separate entries.
    TrackedResource* lower = NewEntry();
    TrackedResource* upper = NewEntry();
    TrackedResource* mixed = NewEntry();
    // The hash folds case but the comparison of names does not, so one chain holds all three
    // spellings.
    ASSERT_EQ(m_manager->BucketOf("face.fac"), m_manager->BucketOf("FACE.FAC"));
    ASSERT_EQ(m_manager->Insert(lower, "face.fac"), lower);
    ASSERT_EQ(m_manager->Insert(upper, "FACE.FAC"), upper);
    // New entries go to the head, so the chain now reads "Face.fac", "FACE.FAC", "face.fac". The
    // removals below rely on this order to cover the middle, the head and the tail.
    ASSERT_EQ(m_manager->Insert(mixed, "Face.fac"), mixed);
    EXPECT_EQ(m_destroyed, 0);
    EXPECT_EQ(m_manager->CountEntries(), 3u);
    EXPECT_EQ(m_manager->Find("FACE.FAC"), upper);
    EXPECT_EQ(m_manager->Find("face.fac"), lower);

    m_manager->Remove(upper);  // the middle of the chain
    EXPECT_EQ(m_manager->CountEntries(), 2u);
    EXPECT_EQ(m_manager->Find("FACE.FAC"), nullptr);
    EXPECT_EQ(m_manager->Find("face.fac"), lower);
    EXPECT_EQ(m_manager->Find("Face.fac"), mixed);
    m_manager->Remove(mixed);  // the head
    m_manager->Remove(lower);  // the tail
    EXPECT_EQ(m_destroyed, 3);

    // An entry that is not in its chain is neither unlinked nor destroyed.
    TrackedResource* stranger = NewEntry();
    m_manager->Remove(stranger);
    EXPECT_EQ(m_destroyed, 3);
    // The manager did not take it, so the test still owns it and must free it.
    DeleteInHeap(stranger);
}

TEST_F(ResourceManagerTest, NamesTooLongToStoreAreRefused)
{
    // With its terminator the name of 63 characters fills 64 bytes; one more character does not
    // fit.
    const std::string longest(63, 'n');
    const std::string tooLong(64, 'n');
    TrackedResource* kept = NewEntry();
    EXPECT_EQ(m_manager->InsertAndAddRef(kept, longest.c_str()), kept);
    EXPECT_EQ(m_manager->Find(longest.c_str()), kept);

    // A refused entry is destroyed, not handed back: the result is null and the caller has lost
    // the object. A null name is treated the same way.
    EXPECT_EQ(m_manager->InsertAndAddRef(NewEntry(), tooLong.c_str()), nullptr);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(m_manager->Find(tooLong.c_str()), nullptr);
    EXPECT_EQ(m_manager->Insert(NewEntry(), nullptr), nullptr);
    EXPECT_EQ(m_destroyed, 2);
    EXPECT_EQ(m_manager->Release(kept), 1);
}

TEST_F(ResourceManagerTest, FreeBucketsLeavesHeldEntriesAlive)
{
    const uint32_t freeBefore = m_heap->GetFreeSize();
    // A second manager on the same heap, with 7 buckets, leaves the fixture's own manager out of
    // the measurement.
    CResourceManager other(m_heap, 7);
    ASSERT_TRUE(other.AllocateBuckets());
    EXPECT_LT(m_heap->GetFreeSize(), freeBefore);
    TrackedResource* held = NewEntry();
    other.InsertAndAddRef(held, "held");
    other.FreeBuckets();
    EXPECT_FALSE(other.HasBuckets());
    EXPECT_EQ(m_destroyed, 0);
    // Without a bucket table, Find returns null instead of reading freed memory.
    EXPECT_EQ(other.Find("held"), nullptr);
    // Freeing the buckets dropped the table but not the entry, so whoever holds the entry must
    // free it. Only then does the free size return to its first value.
    DeleteInHeap(held);
    EXPECT_EQ(m_heap->GetFreeSize(), freeBefore);
}

}  // namespace

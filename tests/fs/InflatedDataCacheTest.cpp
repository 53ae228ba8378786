/*
 * Exercises the cache of inflated resources: sharing one copy, the size limit, the eviction order
 * and what owners are told. Acquire makes an entry either from compressed bytes, keyed by their
 * address, or from ready bytes under a small number. An entry starts with the cache's own
 * reference; one more reference protects it from eviction, and ageing moves it forward in the
 * eviction order. Owners are locals of the tests, so entries must leave the cache before the
 * owners go out of scope.
 */
#include "fs/InflatedDataCache.h"

#include "resource/cache/CacheTestHeaps.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace {

// A count and not a flag, so a second notice for the same entry would show.
struct CountingOwner : CCacheEntryOwner
{
    void OnCacheEntryDropped() override { ++drops; }
    int drops = 0;
};

class InflatedDataCacheTest : public CacheTestHeaps
{
protected:
    void SetUp() override
    {
        CacheTestHeaps::SetUp();
        ASSERT_TRUE(CreateResourceCache());
        m_cache = GetResourceCache();
        m_heap = GetHeap(kHeapConversationUnpack);
        ASSERT_NE(m_heap, nullptr);
    }

    void TearDown() override
    {
        // The entries' data lies in the heaps, so the cache goes first while those still exist.
        DestroyResourceCache();
        CacheTestHeaps::TearDown();
    }

    // Letters that advance by 5 with an extra step after each 97 bytes: regular enough to compress
    // well, yet different for each position nearby. Seed 1 starts with 'b' and then 'g'.
    static std::vector<uint8_t> Text(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> text(size);
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<uint8_t>('a' + (seed + i * 5 + i / 97) % 26);
        return text;
    }

    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& plain)
    {
        uLongf length = compressBound(plain.size());
        std::vector<uint8_t> packed(length);
        EXPECT_EQ(compress(packed.data(), &length, plain.data(), plain.size()), Z_OK);
        // compressBound gives the worst case and compress then sets the real length. The unused
        // tail is cut because the tests pass packed.size() on as the compressed size.
        packed.resize(length);
        return packed;
    }

    // The key is the address of the bytes, not their content. Changing a byte keeps the key, while
    // resizing the vector may move the data and change it, so the vector must stay put while its
    // entry is in use.
    static ResourceKey KeyOf(const std::vector<uint8_t>& bytes) { return reinterpret_cast<ResourceKey>(bytes.data()); }

    // Gives a compressed size and no ready data, which asks the cache to inflate; AcquireReady
    // does the reverse with size 0 and a data pointer.
    CResourceCacheEntry* AcquireCompressed(const std::vector<uint8_t>& packed)
    {
        return m_cache->Acquire(m_heap, KeyOf(packed), static_cast<int32_t>(packed.size()), nullptr, 0);
    }

    CResourceCacheEntry* AcquireReady(CHeap* heap, ResourceKey key, const std::vector<uint8_t>& data)
    {
        return m_cache->Acquire(heap, key, 0, data.data(), static_cast<int32_t>(data.size()));
    }

    CResourceCache* m_cache = nullptr;
    CHeap* m_heap = nullptr;
};

TEST_F(InflatedDataCacheTest, UsersShareOneInflatedCopy)
{
    const auto plain = Text(30000, 1);
    auto packed = Compress(plain);
    // Compared after a successful inflate and again after a failed one, since both must return the
    // scratch memory.
    const uint32_t temporaryFree = GetHeap(kHeapTemporary)->GetFreeSize();

    CResourceCacheEntry* first = AcquireCompressed(packed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetHeap(kHeapTemporary)->GetFreeSize(), temporaryFree);  // scratch given back
    ASSERT_EQ(first->GetSize(), 30000);
    EXPECT_EQ(std::vector<uint8_t>(first->GetData(), first->GetData() + 30000), plain);
    EXPECT_EQ(FindOwnerHeap(first->GetData()), m_heap);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first->GetData()) % 16, 0u);
    EXPECT_EQ(first->GetRefCount(), 1);  // the cache's own

    // The second user gets the same entry without another inflate: the
    // compressed bytes are spoilt, yet the copy is handed out.
    packed[packed.size() / 2] ^= 0xFF;
    // Index 2 is the first byte behind the two-byte zlib header, so the header stays valid and the
    // damage lies in the compressed data.
    packed[2] ^= 0xFF;
    CResourceCacheEntry* second = AcquireCompressed(packed);
    EXPECT_EQ(second, first);
    EXPECT_EQ(m_cache->GetEntryCount(), 1u);
    EXPECT_EQ(first->GetData()[100], plain[100]);

    // After Remove the spoilt bytes no longer inflate.
    EXPECT_TRUE(m_cache->Remove(KeyOf(packed)));
    // The first Remove took the entry out, so the same key is now unknown.
    EXPECT_FALSE(m_cache->Remove(KeyOf(packed)));
    EXPECT_EQ(AcquireCompressed(packed), nullptr);
    EXPECT_EQ(GetHeap(kHeapTemporary)->GetFreeSize(), temporaryFree);
}

TEST_F(InflatedDataCacheTest, InflatesUpToTheScratchSize)
{
    // The limit is inclusive: exactly kScratchSize bytes fit, and a single byte more yields null.
    const auto fits = Compress(Text(CResourceCache::kScratchSize, 2));
    const auto tooLarge = Compress(Text(CResourceCache::kScratchSize + 1, 2));
    CResourceCacheEntry* entry = AcquireCompressed(fits);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSize(), CResourceCache::kScratchSize);
    EXPECT_EQ(AcquireCompressed(tooLarge), nullptr);

    const std::vector<uint8_t> garbage(64, 0x55);
    EXPECT_EQ(AcquireCompressed(garbage), nullptr);
    EXPECT_EQ(m_cache->Acquire(m_heap, 0, 100, nullptr, 0), nullptr);
    // The oversized stream, the garbage and the zero key left no entry behind, so only the first
    // one counts.
    EXPECT_EQ(m_cache->GetEntryCount(), 1u);
}

TEST_F(InflatedDataCacheTest, EvictsOldestUnheldEntriesOfTheHeapInNeed)
{
    // Three 40,000-byte copies fill most of the 128 KiB heap.
    const auto data = Text(40000, 3);
    CountingOwner ownerA, ownerB, ownerC;
    CResourceCacheEntry* a = AcquireReady(m_heap, 1, data);
    CResourceCacheEntry* b = AcquireReady(m_heap, 2, data);
    CResourceCacheEntry* c = AcquireReady(m_heap, 3, data);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    a->SetOwner(&ownerA);
    b->SetOwner(&ownerB);
    c->SetOwner(&ownerC);
    // An entry of another heap is never a candidate.
    CResourceCacheEntry* other = AcquireReady(GetHeap(kHeapAnimationUnpack), 4, data);
    ASSERT_NE(other, nullptr);
    m_cache->AgeEntries();
    m_cache->AgeEntries();
    // a is the oldest but its owner holds it (count 2).
    a->AddRef();
    // At most 131072 - 3 * 40000 = 11072 bytes are left, so this fourth copy fits only after one
    // entry has been evicted.
    CResourceCacheEntry* d = AcquireReady(m_heap, 5, data);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m_cache->Find(1), a);
    EXPECT_EQ(m_cache->Find(4), other);
    EXPECT_EQ(ownerA.drops, 0);
    // b and c were of one age: the later listed (c) went first, and its room
    // was enough.
    EXPECT_EQ(m_cache->Find(3), nullptr);
    EXPECT_EQ(ownerC.drops, 1);
    EXPECT_EQ(m_cache->Find(2), b);
    EXPECT_EQ(ownerB.drops, 0);

    // Gives back the extra reference, so that Clear drops the last one and frees the copy.
    m_cache->Release(a);
    m_cache->Clear();  // before the owners go
}

// Several of these share one vector, so the names in it show the order of the notices across
// entries.
struct OrderOwner : CCacheEntryOwner
{
    OrderOwner(std::vector<char>* order, char name) : order(order), name(name) {}
    void OnCacheEntryDropped() override { order->push_back(name); }
    std::vector<char>* order;
    char name;
};

TEST_F(InflatedDataCacheTest, EvictionOrderIsOldestFirstThenLatestListed)
{
    // Needing more than the heap holds evicts every candidate, in order.
    const auto data = Text(2000, 5);
    std::vector<char> order;
    OrderOwner oa(&order, 'a'), ob(&order, 'b'), oc(&order, 'c'), od(&order, 'd'), oe(&order, 'e'), ox(&order, 'x');
    CResourceCacheEntry* a = AcquireReady(m_heap, 1, data);
    CResourceCacheEntry* x = AcquireReady(GetHeap(kHeapAnimationUnpack), 2, data);
    // Three ageing calls are spread over the acquires: a and x see all three and reach age 3, b, c
    // and d see two and reach 2, and e stays at 0.
    m_cache->AgeEntries();
    CResourceCacheEntry* b = AcquireReady(m_heap, 3, data);
    CResourceCacheEntry* c = AcquireReady(m_heap, 4, data);
    CResourceCacheEntry* d = AcquireReady(m_heap, 5, data);
    m_cache->AgeEntries();
    m_cache->AgeEntries();
    CResourceCacheEntry* e = AcquireReady(m_heap, 6, data);
    for (CResourceCacheEntry* entry : {a, b, c, d, e, x})
        ASSERT_NE(entry, nullptr);
    a->SetOwner(&oa);
    b->SetOwner(&ob);
    c->SetOwner(&oc);
    d->SetOwner(&od);
    e->SetOwner(&oe);
    x->SetOwner(&ox);
    b->AddRef();  // held by its owner
    EXPECT_EQ(a->GetAge(), 3);
    EXPECT_EQ(e->GetAge(), 0);

    // One byte more than the heap's size can never be freed, so the call reports false, but only
    // after evicting each entry it may take.
    EXPECT_FALSE(m_cache->Evict(kUnpackHeapSize + 1, m_heap));
    // a goes first with age 3. Among those of age 2 the latest listed leads, so d comes before c,
    // and b is passed over because it is held. e with age 0 is last, and x lies in another heap.
    EXPECT_EQ(std::string(order.begin(), order.end()), "adce");
    EXPECT_EQ(m_cache->GetEntryCount(), 2u);
    EXPECT_EQ(m_cache->Find(3), b);
    EXPECT_EQ(m_cache->Find(2), x);
    m_cache->Release(b);
    m_cache->Clear();
}

TEST_F(InflatedDataCacheTest, ClearTellsOwnersAndDropsTheCacheReference)
{
    const auto data = Text(1000, 4);
    CountingOwner owner, idle;
    CResourceCacheEntry* held = AcquireReady(m_heap, 10, data);
    CResourceCacheEntry* unheld = AcquireReady(m_heap, 11, data);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(unheld, nullptr);
    held->AddRef();
    held->SetOwner(&owner);
    unheld->SetOwner(&idle);
    // Clear may free only the unheld copy, so the gain measured below comes from that one while
    // held stays readable.
    const uint32_t freeBefore = m_heap->GetFreeSize();

    m_cache->Clear();
    EXPECT_EQ(owner.drops, 1);
    EXPECT_EQ(idle.drops, 1);
    EXPECT_EQ(m_cache->GetEntryCount(), 0u);
    EXPECT_GT(m_heap->GetFreeSize(), freeBefore);
    // The held copy lives on, out of the list, until its owner releases it.
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_FALSE(held->IsCached());
    EXPECT_EQ(held->GetData()[0], data[0]);
    EXPECT_EQ(m_cache->Find(11), nullptr);
    EXPECT_EQ(m_cache->Release(held), 1);

    // Remove does not tell the owner.
    CResourceCacheEntry* removed = AcquireReady(m_heap, 12, data);
    ASSERT_NE(removed, nullptr);
    removed->SetOwner(&owner);
    removed->AddRef();
    EXPECT_TRUE(m_cache->Remove(ResourceKey{12}));
    // Still the 1 from the Clear above.
    EXPECT_EQ(owner.drops, 1);
    EXPECT_EQ(m_cache->Find(12), nullptr);
}

}  // namespace

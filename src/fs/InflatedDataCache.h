#pragma once

#include "foundation/memory/FixedVector.h"
#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CHeap;

// Whoever uses an inflated copy names itself its owner. The cache tells the
// owner before it drops the entry; an owner holding no extra reference must
// stop using the data then.
class CCacheEntryOwner
{
public:
    virtual void OnCacheEntryDropped() = 0;

protected:
    ~CCacheEntryOwner() = default;
};

// One inflated copy: a 16-aligned block of the heap the caller named. Made in
// that heap.
class CResourceCacheEntry : public CKeyedResource
{
public:
    static constexpr int32_t kMaxAge = 0xFFFFFFF;

    explicit CResourceCacheEntry(CHeap* heap) : m_heap(heap) {}
    // Frees the data to its heap.
    ~CResourceCacheEntry() override;

    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetAge() const { return m_age; }
    CHeap* GetDataHeap() const { return m_heap; }
    bool IsCached() const { return m_cached != 0; }
    CCacheEntryOwner* GetOwner() const { return m_owner; }
    void SetOwner(CCacheEntryOwner* owner) { m_owner = owner; }

private:
    friend class CResourceCache;

    CHeap* m_heap;
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_age = 0;
    CCacheEntryOwner* m_owner = nullptr;
    uint8_t m_cached = 0;
};

// Inflated copies of data that their owners keep compressed, keyed by the
// address of the compressed bytes (which the owner keeps while it owns the
// data). The cache holds one reference on each listed entry; an owner adds
// its own while it reads the data. When a heap runs short, the oldest entries
// of that heap that only the cache holds are evicted. Game thread only.
class CResourceCache : public CKeyedResourceManager
{
public:
    static constexpr int32_t kScratchSize = 51200;    // larger inflated data is never cached
    static constexpr uint32_t kEntryOverhead = 1064;  // heap room needed beside the bytes
    static constexpr uint32_t kMaxEntries = 512;

    // heap: where the bucket array lives.
    explicit CResourceCache(CHeap* heap);
    // Frees nothing (see DestroyResourceCache).
    ~CResourceCache() override = default;

    // The entry of key; on a miss a new one with the data copied into heap.
    // With data and dataLength above 0 the bytes are taken as they are;
    // otherwise key is the address of compressedLength bytes of zlib data,
    // inflated through a scratch block of the temporary heap. No reference is
    // added for the caller. Null when heap is null, the scratch cannot be had,
    // the data does not inflate (or inflates to more than kScratchSize bytes
    // or to nothing), or no room can be made.
    CResourceCacheEntry* Acquire(CHeap* heap, ResourceKey key, int32_t compressedLength, const void* data,
                                 int32_t dataLength);
    // Drops the listed entry of key and destroys it whatever its count; the
    // owner is not told. False when no listed entry has that key.
    bool Remove(ResourceKey key);
    using CKeyedResourceManager::Remove;
    // Tells every listed entry's owner, releases the cache's reference on each
    // and empties the list. Entries an owner still holds live on until it
    // releases them.
    void Clear();
    // Every listed entry one age older, up to CResourceCacheEntry::kMaxAge.
    void AgeEntries();
    // Evicts entries of heap with a count below 2, oldest first and among
    // equal ages the latest listed first, telling their owners, until heap has
    // a free block of needed bytes. False when the candidates run out first.
    bool Evict(uint32_t needed, CHeap* heap);

    uint32_t GetEntryCount() const { return m_entries.Count(); }
    // Null outside the list.
    const CResourceCacheEntry* GetEntry(uint32_t index) const;

private:
    CResourceCacheEntry* AddEntry(CHeap* heap, ResourceKey key, const uint8_t* data, int32_t length);
    void Unlist(CResourceCacheEntry* entry);

    CInlineFixedVector<CResourceCacheEntry*, kMaxEntries> m_entries;
};

// Makes the one cache in the game-resource heap and allocates its buckets.
// False when that fails (the cache stays absent). True without change when it
// exists.
bool CreateResourceCache();
// Clears the cache, frees its buckets and the cache. Nothing when absent.
void DestroyResourceCache();
// The cache or null.
CResourceCache* GetResourceCache();

/*
 * Keeps inflated copies of compressed data in caller-chosen heaps and hands them out by key.
 * Acquire looks the key up, inflates into a temporary scratch block on a miss, evicts until the
 * target heap has room, and lets AddEntry copy the bytes into a new entry. An entry is known both
 * to the base class's keyed table and to the m_entries list; ageing, eviction and Clear work from
 * the list, whose entries each carry one reference held by the cache. CreateResourceCache must
 * succeed before GetResourceCache returns anything but null.
 */
#include "fs/InflatedDataCache.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/InflateStream.h"

#include <cstring>

namespace {

CResourceCache* g_resourceCache = nullptr;

}  // namespace

CResourceCacheEntry::~CResourceCacheEntry() { FreeToOwnerHeap(m_data); }

CResourceCache::CResourceCache(CHeap* heap) : CKeyedResourceManager(heap, kDefaultBucketCount) {}

CResourceCacheEntry* CResourceCache::Acquire(CHeap* heap, ResourceKey key, int32_t compressedLength, const void* data,
                                             int32_t dataLength)
{
    // A hit does not reset the age, so eviction goes by time since the entry was added, not since
    // its last use.
    if (auto* cached = static_cast<CResourceCacheEntry*>(Find(key)))
        return cached;
    if (heap == nullptr)
        return nullptr;

    uint8_t* scratch = nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int32_t length = dataLength;
    if (data == nullptr || dataLength <= 0) {
        const auto* compressed = reinterpret_cast<const uint8_t*>(key);
        if (compressed == nullptr || compressedLength <= 0)
            return nullptr;
        scratch = static_cast<uint8_t*>(AllocFromHeap(kScratchSize, kHeapTemporary));
        if (scratch == nullptr)
            return nullptr;
        CInflateStream stream;
        length = stream.Init(scratch, kScratchSize, nullptr) ? stream.Inflate(compressed, compressedLength) : -1;
        if (length <= 0) {
            FreeToOwnerHeap(scratch);
            return nullptr;
        }
        bytes = scratch;
    }

    CResourceCacheEntry* entry = nullptr;
    // For 2000 bytes needed is 3064, and the largest free block must be bigger than that, so at
    // least 3065.
    const uint32_t needed = static_cast<uint32_t>(length) + kEntryOverhead;
    for (;;) {
        if (needed < heap->GetLargestFree() && m_entries.Count() < kMaxEntries) {
            entry = AddEntry(heap, key, bytes, length);
            break;
        }
        // Evict drops at least one entry before it returns true, so this also makes progress when
        // the list is full rather than the heap.
        if (!Evict(needed, heap))
            break;
    }
    // bytes may point into the scratch block, so it is freed only after AddEntry has copied from
    // it.
    FreeToOwnerHeap(scratch);
    return entry;
}

CResourceCacheEntry* CResourceCache::AddEntry(CHeap* heap, ResourceKey key, const uint8_t* data, int32_t length)
{
    auto* entry = NewInHeap<CResourceCacheEntry>(heap, heap);
    if (entry == nullptr)
        return nullptr;
    // The reference added here is the one the cache holds while the entry is listed; if the data
    // block cannot be had, it is released again below.
    auto* inserted = static_cast<CResourceCacheEntry*>(InsertAndAddRef(entry, key));
    if (inserted == nullptr)
        return nullptr;
    void* block = heap->AllocAligned(static_cast<uint32_t>(length), 16);
    if (block == nullptr) {
        Release(inserted);
        return nullptr;
    }
    std::memcpy(block, data, static_cast<size_t>(length));
    inserted->m_data = static_cast<uint8_t*>(block);
    inserted->m_size = length;
    inserted->m_cached = 1;
    m_entries.PushBack(inserted);
    return inserted;
}

// Takes the entry off the list only. The cache's reference stays, and the caller must release it
// or destroy the entry.
void CResourceCache::Unlist(CResourceCacheEntry* entry)
{
    int32_t index = m_entries.IndexOf(entry);
    if (index >= 0)
        m_entries.EraseAt(static_cast<uint32_t>(index));
    entry->m_cached = 0;
}

bool CResourceCache::Remove(ResourceKey key)
{
    for (CResourceCacheEntry* entry : m_entries) {
        if (entry->GetKey() != key)
            continue;
        Unlist(entry);
        // This is the inherited Remove, which takes the resource itself, not a recursion. The
        // return that follows matters, since Unlist has changed the list being walked.
        Remove(static_cast<CKeyedResource*>(entry));
        return true;
    }
    return false;
}

void CResourceCache::Clear()
{
    // Owners may release their own references from the notice: take each
    // entry off the list before it is told.
    while (!m_entries.IsEmpty()) {
        CResourceCacheEntry* entry = m_entries[0];
        Unlist(entry);
        if (entry->m_owner != nullptr)
            entry->m_owner->OnCacheEntryDropped();
        Release(entry);
    }
}

void CResourceCache::AgeEntries()
{
    for (CResourceCacheEntry* entry : m_entries)
        if (entry->m_age < CResourceCacheEntry::kMaxAge)
            ++entry->m_age;
}

bool CResourceCache::Evict(uint32_t needed, CHeap* heap)
{
    for (;;) {
        // Starting at -1 lets entries of age 0 qualify and leaves a negative value when there is
        // no candidate. Entries with a second reference are in use and are passed over.
        int32_t oldest = -1;
        for (CResourceCacheEntry* entry : m_entries)
            if (entry->m_heap == heap && entry->GetRefCount() < 2 && entry->m_age > oldest)
                oldest = entry->m_age;
        if (oldest < 0)
            return false;
        // Walking backwards keeps lower indexes valid after an erase. With ages 5, 3, 5 the last
        // entry goes first, then the first, and only the next outer round takes the 3.
        for (uint32_t i = m_entries.Count(); i-- > 0;) {
            // An owner's callback may have shortened the list since the last step.
            if (i >= m_entries.Count())
                continue;
            CResourceCacheEntry* entry = m_entries[i];
            if (entry->m_heap != heap || entry->GetRefCount() >= 2 || entry->m_age != oldest)
                continue;
            if (entry->m_owner != nullptr)
                entry->m_owner->OnCacheEntryDropped();
            Unlist(entry);
            Release(entry);
            // Tested after each drop, so no more entries go than needed. A false return can still
            // follow some evictions.
            if (heap->GetLargestFree() >= needed)
                return true;
        }
    }
}

const CResourceCacheEntry* CResourceCache::GetEntry(uint32_t index) const
{
    return index < m_entries.Count() ? m_entries[index] : nullptr;
}

bool CreateResourceCache()
{
    if (g_resourceCache != nullptr)
        return true;
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* cache = NewInHeap<CResourceCache>(heap, heap);
    if (cache == nullptr)
        return false;
    if (!cache->AllocateBuckets()) {
        DeleteInHeap(cache);
        return false;
    }
    // Published only once the buckets exist, so callers never see a half-built cache.
    g_resourceCache = cache;
    return true;
}

void DestroyResourceCache()
{
    if (g_resourceCache == nullptr)
        return;
    // The cache's destructor frees nothing, so entries and buckets must go first. The global stays
    // set meanwhile, so owners told by Clear can still reach the cache.
    g_resourceCache->Clear();
    g_resourceCache->FreeBuckets();
    DeleteInHeap(g_resourceCache);
    g_resourceCache = nullptr;
}

CResourceCache* GetResourceCache() { return g_resourceCache; }

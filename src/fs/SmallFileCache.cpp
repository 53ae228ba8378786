/*
 * Keeps copies of small files in a dedicated heap and finds them by path. The base class does the
 * name lookup, while m_entries lists the same entries for aging and eviction, so an entry has to
 * enter and leave both together. Add makes room by evicting, FindFile resets an entry's age, and
 * AgeEntries makes entries evictable again. The free functions forward to one global cache, which
 * exists between CreateFileCache and DestroyFileCache.
 */
#include "fs/SmallFileCache.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/VolatileMemLock.h"

#include <cstring>

namespace {

CFileCache* g_fileCache = nullptr;

// Answers 0 without the heap, so the room tests in Add and Evict then fail.
uint32_t LargestFreeOfFileCacheHeap()
{
    CHeap* heap = GetHeap(kHeapFileCache);
    return heap != nullptr ? heap->GetLargestFree() : 0;
}

}  // namespace

CFileCacheEntry::~CFileCacheEntry() { FreeToOwnerHeap(m_data); }

bool CFileCacheEntry::SetData(const void* data, int32_t length)
{
    // The old block goes first, so its room can serve the new one; on failure the entry is left
    // empty rather than with its old bytes.
    FreeToOwnerHeap(m_data);
    m_data = nullptr;
    m_size = 0;
    CHeap* heap = GetHeap(kHeapFileCache);
    if (heap == nullptr || length < 0 || (length > 0 && data == nullptr))
        return false;
    // A zero-length file still gets a block so that the entry has data.
    void* block = heap->AllocAligned(static_cast<uint32_t>(length > 0 ? length : 1), 16);
    if (block == nullptr)
        return false;
    if (length > 0)
        std::memcpy(block, data, static_cast<size_t>(length));
    m_data = static_cast<uint8_t*>(block);
    m_size = length;
    return true;
}

CFileCache::CFileCache(CHeap* heap) : CResourceManager(heap, kDefaultBucketCount) {}

bool CFileCache::IsUsable() const { return m_frozen == 0 && IsVolatileMemoryHeld(); }

bool CFileCache::Add(const char* name, const void* data, int32_t length)
{
    if (name == nullptr || data == nullptr || length < 0)
        return false;
    // A name the cache cannot store would only cost evictions.
    if (std::strlen(name) > static_cast<size_t>(kMaxNameLength))
        return false;
    // A 1000-byte file asks for 2124 bytes: its data plus the fixed allowance for everything
    // stored beside it.
    const uint32_t needed = static_cast<uint32_t>(length) + kEntryOverhead;
    // Each further pass follows an eviction that removed at least one entry, so the loop ends with
    // the file stored or with nothing left to evict. All conditions are tested again on each pass.
    for (;;) {
        if (!IsUsable() || length >= kMaxFileSize)
            return false;
        if (Find(name) != nullptr)
            return false;
        // The largest free block counts, not the total free memory, because the data needs one
        // contiguous block. A full list of 512 also leads to eviction, where dropping a single
        // entry can be enough.
        if (needed < LargestFreeOfFileCacheHeap() && m_entries.Count() < kMaxEntries) {
            auto* entry = NewInHeap<CFileCacheEntry>(kHeapFileCache);
            if (entry == nullptr)
                return false;
            auto* inserted = static_cast<CFileCacheEntry*>(InsertAndAddRef(entry, name));
            if (inserted == nullptr)
                return false;
            if (!inserted->SetData(data, length)) {
                Release(inserted);
                return false;
            }
            // Listed only once its data is in place, so eviction and Clear never meet a half-made
            // entry.
            m_entries.PushBack(inserted);
            return true;
        }
        if (!Evict(needed))
            return false;
    }
}

int32_t CFileCache::FindFile(const char* name, const uint8_t** out)
{
    if (!IsUsable() || out == nullptr)
        return 0;
    auto* entry = static_cast<CFileCacheEntry*>(Find(name));
    if (entry == nullptr)
        return 0;
    *out = entry->m_data;
    // A hit protects the entry from eviction until the next AgeEntries. A cached empty file also
    // returns 0, but unlike a miss it sets the out pointer.
    entry->m_age = 0;
    return entry->m_size;
}

void CFileCache::Freeze()
{
    m_savedFrozen = m_frozen;
    m_frozen = 1;
    Clear();
}

void CFileCache::Thaw() { m_frozen = m_savedFrozen; }

void CFileCache::Clear()
{
    for (CFileCacheEntry* entry : m_entries)
        Release(entry);
    m_entries.Clear();
}

void CFileCache::AgeEntries()
{
    for (CFileCacheEntry* entry : m_entries)
        ++entry->m_age;
}

bool CFileCache::Evict(uint32_t needed)
{
    // Each pass takes the highest age present. With ages 0, 3, 1, 3 the order is index 3, index 1,
    // then the entry of age 1; the entry of age 0 stays, and false is returned if the room is
    // still short.
    for (;;) {
        int32_t oldest = 0;
        for (CFileCacheEntry* entry : m_entries)
            if (entry->m_age > oldest)
                oldest = entry->m_age;
        // Entries of age 0 were added or used since the last aging: never evicted.
        if (oldest == 0)
            return false;
        // Walking backwards keeps the indexes still to be visited valid after EraseAt.
        for (uint32_t i = m_entries.Count(); i-- > 0;) {
            CFileCacheEntry* entry = m_entries[i];
            if (entry->m_age != oldest)
                continue;
            m_entries.EraseAt(i);
            Release(entry);
            if (LargestFreeOfFileCacheHeap() >= needed)
                return true;
        }
    }
}

const CFileCacheEntry* CFileCache::GetEntry(uint32_t index) const
{
    return index < m_entries.Count() ? m_entries[index] : nullptr;
}

bool CreateFileCache()
{
    if (g_fileCache != nullptr)
        return true;
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* cache = NewInHeap<CFileCache>(heap, heap);
    if (cache == nullptr)
        return false;
    // Published in g_fileCache only after the buckets exist, so the forwarding functions never see
    // a cache without them.
    if (!cache->AllocateBuckets()) {
        DeleteInHeap(cache);
        return false;
    }
    g_fileCache = cache;
    return true;
}

void DestroyFileCache()
{
    if (g_fileCache == nullptr)
        return;
    // Entries and buckets go before the object, since its destructor frees neither.
    g_fileCache->Clear();
    g_fileCache->FreeBuckets();
    DeleteInHeap(g_fileCache);
    g_fileCache = nullptr;
}

CFileCache* GetFileCache() { return g_fileCache; }

bool FileCacheAdd(const char* name, const void* data, int32_t length)
{
    return g_fileCache != nullptr && g_fileCache->Add(name, data, length);
}

int32_t FileCacheFind(const char* name, const uint8_t** out)
{
    return g_fileCache != nullptr ? g_fileCache->FindFile(name, out) : 0;
}

/*
 * Keeps named resources in chained hash buckets and counts their holders. A name picks its bucket
 * through ResourceNameHash, then the names along that chain are compared. Insert either links the
 * new entry or destroys it in favour of the cached one, so callers must go on with the pointer it
 * returns. Release passes an entry to Remove when its count reaches 0.
 */
#include "resource/cache/ResourceManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/cache/BucketArray.h"

#include <cstring>

namespace {

bool IsStorableName(const char* name)
{
    // Null is refused before strlen could read it. The limit is inclusive: 63 bytes pass, 64 do
    // not.
    if (name == nullptr)
        return false;
    return std::strlen(name) <= static_cast<size_t>(CResourceManager::kMaxNameLength);
}

}  // namespace

uint32_t ResourceNameHash(const char* name)
{
    uint32_t h = 0;
    if (name == nullptr)
        return h;
    for (const char* p = name; *p != 0; ++p) {
        // The cast makes bytes from 0x80 up negative even where plain char is unsigned: 0xE9 adds
        // -23 modulo 2^32.
        int32_t c = static_cast<int8_t>(*p);
        if (c >= 'A' && c <= 'Z')
            c += 0x20;
        // For "Ab", A folds to 97 and the result is 97 * 137 + 98 = 13387, which is bucket 84 of
        // 251.
        h = h * 137u + static_cast<uint32_t>(c);
    }
    return h;
}

CResourceManager::CResourceManager(CHeap* heap, uint32_t bucketCount) : m_heap(heap), m_bucketCount(bucketCount) {}

bool CResourceManager::AllocateBuckets()
{
    if (m_buckets == nullptr)
        m_buckets = AllocateBucketArray<CResource>(m_heap, m_bucketCount);
    return m_buckets != nullptr;
}

void CResourceManager::FreeBuckets()
{
    FreeToOwnerHeap(m_buckets);
    m_buckets = nullptr;
}

uint32_t CResourceManager::BucketOf(const char* name) const
{
    return m_bucketCount == 0 ? 0 : ResourceNameHash(name) % m_bucketCount;
}

uint32_t CResourceManager::CountEntries() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; m_buckets != nullptr && i < m_bucketCount; ++i)
        for (const CResource* entry = m_buckets[i]; entry != nullptr; entry = entry->m_next)
            ++count;
    return count;
}

CResource* CResourceManager::Find(const char* name) const
{
    if (m_buckets == nullptr || !IsStorableName(name))
        return nullptr;
    // Names that differ only in ASCII case share a bucket; Equals tells them apart.
    for (CResource* entry = m_buckets[BucketOf(name)]; entry != nullptr; entry = entry->m_next)
        if (entry->m_name.Equals(name))
            return entry;
    return nullptr;
}

CResource* CResourceManager::Insert(CResource* entry, const char* name)
{
    if (m_buckets == nullptr || !IsStorableName(name)) {
        DeleteInHeap(entry);
        return nullptr;
    }
    if (CResource* cached = Find(name)) {
        if (entry != cached)
            DeleteInHeap(entry);
        return cached;
    }
    if (entry == nullptr)
        return nullptr;
    // The name must be stored while the entry is being linked, because Remove finds the chain
    // again from the entry's own name.
    entry->m_name.Assign(name);
    CResource*& head = m_buckets[BucketOf(name)];
    entry->m_next = head;
    head = entry;
    return entry;
}

CResource* CResourceManager::InsertAndAddRef(CResource* entry, const char* name)
{
    CResource* result = Insert(entry, name);
    if (result != nullptr)
        result->AddRef();
    return result;
}

int32_t CResourceManager::Release(CResource* entry)
{
    if (entry == nullptr)
        return 0;
    entry->m_refCount = static_cast<int16_t>(entry->m_refCount - 1);
    if (entry->m_refCount != 0)
        return 0;
    Remove(entry);
    return 1;
}

void CResourceManager::Remove(CResource* entry)
{
    if (entry == nullptr || m_buckets == nullptr)
        return;
    CResource** link = &m_buckets[BucketOf(entry->GetName())];
    while (*link != nullptr && *link != entry)
        link = &(*link)->m_next;
    if (*link == nullptr)
        return;
    *link = entry->m_next;
    entry->m_next = nullptr;
    DeleteInHeap(entry);
}

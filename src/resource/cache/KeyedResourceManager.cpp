/*
 * Implements a hash table of reference-counted entries, chained through m_next. AllocateBuckets
 * must succeed before Insert can keep anything. Insert takes over the entry passed in without
 * touching its count; InsertAndAddRef adds a holder, and Release drops one, handing the entry to
 * Remove when the count reaches 0.
 */
#include "resource/cache/KeyedResourceManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/cache/BucketArray.h"

CKeyedResourceManager::CKeyedResourceManager(CHeap* heap, uint32_t bucketCount)
    : m_heap(heap), m_bucketCount(bucketCount)
{
}

bool CKeyedResourceManager::AllocateBuckets()
{
    if (m_buckets == nullptr)
        m_buckets = AllocateBucketArray<CKeyedResource>(m_heap, m_bucketCount);
    return m_buckets != nullptr;
}

void CKeyedResourceManager::FreeBuckets()
{
    FreeToOwnerHeap(m_buckets);
    m_buckets = nullptr;
}

uint32_t CKeyedResourceManager::BucketOf(ResourceKey key) const
{
    // The zero test avoids a division by zero. With 251 buckets, key 500 selects bucket 249.
    return m_bucketCount == 0 ? 0 : static_cast<uint32_t>(key % m_bucketCount);
}

CKeyedResource* CKeyedResourceManager::Find(ResourceKey key) const
{
    if (m_buckets == nullptr)
        return nullptr;
    for (CKeyedResource* entry = m_buckets[BucketOf(key)]; entry != nullptr; entry = entry->m_next)
        if (entry->m_key == key)
            return entry;
    return nullptr;
}

CKeyedResource* CKeyedResourceManager::Insert(CKeyedResource* entry, ResourceKey key)
{
    if (m_buckets == nullptr) {
        // The entry belongs to the cache from the call on, so a refusal destroys it and the caller
        // must not use it again.
        DeleteInHeap(entry);
        return nullptr;
    }
    if (CKeyedResource* cached = Find(key)) {
        // Inserting an entry that is already cached under this key must not destroy it.
        if (entry != cached)
            DeleteInHeap(entry);
        return cached;
    }
    if (entry == nullptr)
        return nullptr;
    entry->m_key = key;
    CKeyedResource*& head = m_buckets[BucketOf(key)];
    entry->m_next = head;
    head = entry;
    return entry;
}

CKeyedResource* CKeyedResourceManager::InsertAndAddRef(CKeyedResource* entry, ResourceKey key)
{
    CKeyedResource* result = Insert(entry, key);
    if (result != nullptr)
        result->AddRef();
    return result;
}

int32_t CKeyedResourceManager::Release(CKeyedResource* entry)
{
    if (entry == nullptr)
        return 0;
    entry->m_refCount = static_cast<int16_t>(entry->m_refCount - 1);
    if (entry->m_refCount != 0)
        return 0;
    Remove(entry);
    return 1;
}

void CKeyedResourceManager::Remove(CKeyedResource* entry)
{
    if (entry == nullptr || m_buckets == nullptr)
        return;
    // link addresses the pointer that leads to entry, so unlinking the head and a later entry take
    // the same assignment.
    CKeyedResource** link = &m_buckets[BucketOf(entry->m_key)];
    while (*link != nullptr && *link != entry)
        link = &(*link)->m_next;
    if (*link == nullptr)
        return;
    *link = entry->m_next;
    entry->m_next = nullptr;
    DeleteInHeap(entry);
}

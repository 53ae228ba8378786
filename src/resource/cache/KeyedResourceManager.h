#pragma once

#include <cstdint>

class CHeap;

// Keys of the number-keyed caches. Pointer-sized: some callers key their
// entries by the address of data they own.
using ResourceKey = uintptr_t;
// The key of an entry that was never inserted.
constexpr ResourceKey kNoResourceKey = ~ResourceKey{0};

// Base of every entry that a number-keyed cache holds; destroyed by the cache
// with DeleteInHeap.
class CKeyedResource
{
public:
    CKeyedResource() = default;
    CKeyedResource(const CKeyedResource&) = delete;
    CKeyedResource& operator=(const CKeyedResource&) = delete;
    virtual ~CKeyedResource() = default;

    ResourceKey GetKey() const { return m_key; }
    int16_t GetRefCount() const { return m_refCount; }
    void AddRef() { m_refCount = static_cast<int16_t>(m_refCount + 1); }

private:
    friend class CKeyedResourceManager;

    ResourceKey m_key = kNoResourceKey;
    CKeyedResource* m_next = nullptr;
    int16_t m_refCount = 0;
};

// The name-keyed cache's twin over numeric keys: bucket = key modulo the
// bucket count. Game thread only.
class CKeyedResourceManager
{
public:
    static constexpr uint32_t kDefaultBucketCount = 251;

    CKeyedResourceManager(CHeap* heap, uint32_t bucketCount);
    CKeyedResourceManager(const CKeyedResourceManager&) = delete;
    CKeyedResourceManager& operator=(const CKeyedResourceManager&) = delete;
    // Frees neither the buckets nor any entry.
    virtual ~CKeyedResourceManager() = default;

    // As CResourceManager::AllocateBuckets.
    virtual bool AllocateBuckets();
    virtual void FreeBuckets();

    // Null when absent or without buckets.
    CKeyedResource* Find(ResourceKey key) const;
    // Links entry under key, or destroys entry and answers the entry cached
    // under key. Null (entry destroyed) without buckets.
    CKeyedResource* Insert(CKeyedResource* entry, ResourceKey key);
    CKeyedResource* InsertAndAddRef(CKeyedResource* entry, ResourceKey key);
    // 1 when the count reached exactly 0 and the entry was removed, else 0.
    int32_t Release(CKeyedResource* entry);
    // Unlinks and destroys entry; an entry not in its key's chain is left alone.
    void Remove(CKeyedResource* entry);

    CHeap* GetHeap() const { return m_heap; }
    uint32_t GetBucketCount() const { return m_bucketCount; }
    bool HasBuckets() const { return m_buckets != nullptr; }
    uint32_t BucketOf(ResourceKey key) const;

private:
    CHeap* m_heap;
    uint32_t m_bucketCount;
    CKeyedResource** m_buckets = nullptr;
};

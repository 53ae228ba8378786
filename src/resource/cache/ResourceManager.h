#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CHeap;

// Base of every entry that a name-keyed cache holds. Kinds derive from it and
// release what they own in their own destructors. Entries live in a heap of
// the system: the cache destroys them with DeleteInHeap.
class CResource
{
public:
    CResource() = default;
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;
    // Destroys the name only: never unlinks itself from a cache.
    virtual ~CResource() = default;

    const char* GetName() const { return m_name.Data(); }
    int16_t GetRefCount() const { return m_refCount; }
    // One more holder. The count is 16-bit and wraps like the stored field.
    void AddRef() { m_refCount = static_cast<int16_t>(m_refCount + 1); }

private:
    friend class CResourceManager;

    CString64 m_name;
    CResource* m_next = nullptr;
    int16_t m_refCount = 0;
};

// The bucket hash of a name: bytes as signed 8-bit values, upper-case ASCII
// folded to lower case, h = h * 137 + c modulo 2^32. Null hashes to 0.
uint32_t ResourceNameHash(const char* name);

// A cache of CResource entries found by name, a hash table of singly linked
// chains (newest first). It loads nothing and holds no reference itself: the
// count of an entry is its number of holders. Game thread only.
class CResourceManager
{
public:
    static constexpr uint32_t kDefaultBucketCount = 251;
    // A stored name holds at most this many bytes; longer names are refused.
    static constexpr int32_t kMaxNameLength = 63;

    // Stores both; no buckets until AllocateBuckets.
    CResourceManager(CHeap* heap, uint32_t bucketCount);
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;
    // Frees neither the buckets nor any entry.
    virtual ~CResourceManager() = default;

    // The bucket array from the manager's heap, all empty. False when the heap
    // cannot supply it or the bucket count is 0; true (and nothing new) when
    // the buckets exist already.
    virtual bool AllocateBuckets();
    // Gives the bucket array back to its heap. Cached entries are forgotten,
    // not destroyed.
    virtual void FreeBuckets();

    // The entry cached under exactly this name (case-sensitive), or null. No
    // change to any count. Null for a null name, a name longer than
    // kMaxNameLength or a manager without buckets.
    CResource* Find(const char* name) const;
    // Links entry under name, or, when an entry of that name is cached, destroys
    // entry and answers the cached one. Null (and entry destroyed) when the
    // name is null or longer than kMaxNameLength, or when there are no
    // buckets: such an entry could never be found or removed again. A null
    // entry answers the cached one or null. No change to any count.
    CResource* Insert(CResource* entry, const char* name);
    // Insert, then one reference on the entry answered (when not null).
    CResource* InsertAndAddRef(CResource* entry, const char* name);
    // Removes one reference; when the count becomes exactly 0 the entry is
    // removed and destroyed and the answer is 1, else 0. A release at count 0
    // leaves -1 and destroys nothing.
    int32_t Release(CResource* entry);
    // Unlinks entry from its chain and destroys it. An entry that is not in
    // the chain its name selects is left alone.
    void Remove(CResource* entry);

    CHeap* GetHeap() const { return m_heap; }
    uint32_t GetBucketCount() const { return m_bucketCount; }
    bool HasBuckets() const { return m_buckets != nullptr; }
    // The chain index that name selects (meaningless without buckets).
    uint32_t BucketOf(const char* name) const;
    // The entries cached now (a walk of every chain; 0 without buckets).
    uint32_t CountEntries() const;

private:
    CHeap* m_heap;
    uint32_t m_bucketCount;
    CResource** m_buckets = nullptr;
};

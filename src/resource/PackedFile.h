#pragma once

#include "foundation/memory/FileBuffer.h"
#include "foundation/memory/HeapManager.h"
#include "fs/InflatedDataCache.h"

#include <cstdint>

// A packed file keeps its compressed bytes in a buffer and reads the inflated
// copy the resource cache keeps for it, keyed by the address of those bytes
// (so they must stay put while a copy exists). Game thread only.

// The cache key of the packed bytes.
inline ResourceKey PackedFileKey(const CFileBuffer& packed) { return reinterpret_cast<ResourceKey>(packed.GetData()); }

// Reads the whole packed file into buffer. False (buffer released) when
// nothing was read.
bool LoadPackedFile(CFileBuffer& buffer, const char* path, bool useSmallFileCache);

// One more use of the inflated copy: another reference on *copy when one is
// held; else the cache's copy of packed, inflated into the conversation heap
// when the cache has none, which serve(data, size) checks and takes: a copy
// it takes is held in *copy with one reference and owner as its owner, one it
// refuses leaves the cache (inflating again would give the same bytes).
// Without a cache, bytes or room nothing is held. The cache ages after.
template <typename Serve>
void AcquirePackedCopy(const CFileBuffer& packed, CCacheEntryOwner* owner, CResourceCacheEntry** copy, Serve serve)
{
    CResourceCache* cache = GetResourceCache();
    if (*copy != nullptr) {
        (*copy)->AddRef();
    } else if (cache != nullptr && packed.GetData() != nullptr) {
        const ResourceKey key = PackedFileKey(packed);
        CResourceCacheEntry* entry =
            cache->Acquire(GetHeap(kHeapConversationUnpack), key, static_cast<int32_t>(packed.GetSize()), nullptr, 0);
        if (entry != nullptr && entry->GetData() != nullptr && entry->GetSize() > 0) {
            if (serve(entry->GetData(), static_cast<uint32_t>(entry->GetSize()))) {
                entry->AddRef();
                entry->SetOwner(owner);
                *copy = entry;
            } else {
                cache->Remove(key);
            }
        }
    }
    if (cache != nullptr)
        cache->AgeEntries();
}

// What giving back one use of a copy found: the copy's count before, the
// references its holders had (the count less the cache's own) and whether
// one was given back (when holders had one and there is a cache).
struct PackedCopyRelease
{
    int32_t count = 0;
    int32_t held = 0;
    bool released = false;
};

// Gives back one holder's reference on copy (not null); the cache's own
// reference is never a holder's to give back.
PackedCopyRelease ReleasePackedCopy(CResourceCacheEntry* copy);

// Takes the copy of packed out of the cache whatever its count. A held copy
// the cache no longer lists (cleared while held) is only in the key chain.
void RemovePackedCopy(const CFileBuffer& packed, CResourceCacheEntry* copy);

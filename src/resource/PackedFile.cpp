/*
 * Loads packed bytes into a buffer, and gives back or drops the inflated copy cached under their
 * address.
 */
#include "resource/PackedFile.h"

#include "fs/FileSync.h"

bool LoadPackedFile(CFileBuffer& buffer, const char* path, bool useSmallFileCache)
{
    const int32_t size = LoadFileSync(buffer, path, useSmallFileCache);
    if (size <= 0 || buffer.GetData() == nullptr || buffer.GetSize() == 0) {
        buffer.Release();
        return false;
    }
    return true;
}

PackedCopyRelease ReleasePackedCopy(CResourceCacheEntry* copy)
{
    PackedCopyRelease result;
    result.count = copy->GetRefCount();
    // A cached copy with count 3 has 2 held references; with count 1 only the cache holds it, so
    // nothing is released.
    result.held = result.count - (copy->IsCached() ? 1 : 0);
    CResourceCache* cache = GetResourceCache();
    result.released = result.held > 0 && cache != nullptr;
    if (result.released)
        cache->Release(copy);
    return result;
}

void RemovePackedCopy(const CFileBuffer& packed, CResourceCacheEntry* copy)
{
    CResourceCache* cache = GetResourceCache();
    if (cache == nullptr || packed.GetData() == nullptr)
        return;
    // The base-class Remove runs only when the key lookup removed nothing.
    if (!cache->Remove(PackedFileKey(packed)) && copy != nullptr)
        cache->CKeyedResourceManager::Remove(copy);
}

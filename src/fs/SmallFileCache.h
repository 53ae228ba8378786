#pragma once

#include "foundation/memory/FixedVector.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

// One cached file: its path is the entry's name, its bytes a 16-aligned block
// of the file-cache heap. Made in the file-cache heap.
class CFileCacheEntry : public CResource
{
public:
    CFileCacheEntry() = default;
    // Frees the data to its heap.
    ~CFileCacheEntry() override;

    // Frees any old data and copies length bytes into a new block of the
    // file-cache heap. False (and no data) when the block cannot be had or
    // length is negative.
    bool SetData(const void* data, int32_t length);

    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetAge() const { return m_age; }

private:
    friend class CFileCache;

    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_age = 0;
};

// Whole copies of small files in the file-cache heap, so that a second load
// of a path needs no disc access. Usable only while thawed and while the
// volatile memory (where that heap lives) is held; otherwise every call
// refuses quietly. Entries age with scene changes; when the heap runs short
// the oldest entries that have aged at least once are evicted. Game thread
// only.
class CFileCache : public CResourceManager
{
public:
    static constexpr int32_t kMaxFileSize = 102400;   // files of this size or more are not kept
    static constexpr uint32_t kEntryOverhead = 1124;  // heap room needed beside the bytes
    static constexpr uint32_t kMaxEntries = 512;

    // heap: where the bucket array lives. Starts frozen.
    explicit CFileCache(CHeap* heap);
    // Frees nothing (see DestroyFileCache).
    ~CFileCache() override = default;

    // Copies a file in. False when frozen, without the volatile memory, for
    // length >= kMaxFileSize or below 0, for a null name or data, a name
    // longer than CResourceManager::kMaxNameLength, a name cached already (the
    // old copy stays), or when no room can be made.
    bool Add(const char* name, const void* data, int32_t length);
    // The cached size (0 when absent, frozen, without the volatile memory or
    // with out null) and the cache's own copy in *out; the entry's age becomes
    // 0. The copy lives until the entry is evicted or the cache cleared.
    int32_t FindFile(const char* name, const uint8_t** out);

    // Saves the frozen state, freezes and clears. One level is saved: two
    // freezes and one thaw stay frozen.
    void Freeze();
    // Restores the state the last Freeze saved.
    void Thaw();
    // Sets the frozen state directly (the in-game scene's lifetime).
    void SetFrozen(bool frozen) { m_frozen = frozen ? 1 : 0; }
    bool IsFrozen() const { return m_frozen != 0; }
    // Destroys every entry.
    void Clear();
    // Every entry one age older (no upper bound).
    void AgeEntries();
    // Evicts the oldest entries of age above 0, newest-listed first among equal
    // ages, until the file-cache heap has a free block of needed bytes. False
    // when it runs out of candidates first.
    bool Evict(uint32_t needed);

    uint32_t GetEntryCount() const { return m_entries.Count(); }
    // Null outside the list.
    const CFileCacheEntry* GetEntry(uint32_t index) const;

private:
    bool IsUsable() const;

    CInlineFixedVector<CFileCacheEntry*, kMaxEntries> m_entries;
    uint8_t m_frozen = 1;
    uint8_t m_savedFrozen = 0;
};

// Makes the one cache in the game-resource heap and allocates its buckets.
// False when the heap has no room (the cache then stays absent and every
// FileCache call refuses). True without change when it exists.
bool CreateFileCache();
// Drops every entry, frees the buckets and the cache. Nothing when absent.
void DestroyFileCache();
// The cache or null.
CFileCache* GetFileCache();

// CFileCache::Add and CFileCache::FindFile on the one cache; false and 0
// without it.
bool FileCacheAdd(const char* name, const void* data, int32_t length);
int32_t FileCacheFind(const char* name, const uint8_t** out);

#pragma once

#include "foundation/memory/FileBuffer.h"
#include "fs/InflatedDataCache.h"

#include <cstdint>

class CHeap;

// What a reader hands to a window for one page. Every field but the talk
// file is -1 when its sub-record is absent.
struct CTalkEntryRecord
{
    int32_t entryId = -1;
    int32_t nextId = -1;
    int32_t emotionId = -1;
    int32_t actionId = -1;
    int32_t extraValue = -1;
    int32_t talkFile = -1;
};

struct CTalkChoiceRow
{
    int32_t textId = -1;
    int32_t nextId = -1;
    int32_t actionId = -1;
};

// The pages of one talk file. The image (little-endian): the first-entry
// offset at 4, the talk file number at 12, the entry count at 16; entries
// follow one another in ascending id order, each a run of sub-records
// {int16 kind, int16 size-or-count, ...}: kind 1 head (16 bytes: size of the
// whole entry, next id, entry id, emotion id) first, then in any order kind 2
// action (8), kind 3 extra value (8) and kind 4 choices (4 + 12 per row).
//
// An image is checked whole before it is served: header, every entry of the
// count inside the image with a head and a size of at least 16, every
// sub-record of a known kind inside its entry. A malformed image is never
// served (a packed one stays packed), so no read walks past it.
//
// A packed script keeps the compressed file and reads the inflated copy the
// resource cache keeps for it between Acquire and Release. Game thread only.
class CTalkScript : public CCacheEntryOwner
{
public:
    static constexpr uint32_t kHeaderSize = 20;
    static constexpr uint32_t kHeadSize = 16;
    static constexpr uint32_t kValueSize = 8;
    static constexpr uint32_t kChoiceRowSize = 12;
    static constexpr int32_t kBucketCount = 10;
    static constexpr int32_t kBucketSpan = 1000;

    // heap: where loaded files go.
    explicit CTalkScript(CHeap* heap);
    CTalkScript(const CTalkScript&) = delete;
    CTalkScript& operator=(const CTalkScript&) = delete;
    virtual ~CTalkScript();

    // Reads a plain script through the small-file cache. False when a script
    // is held, nothing loads or the image is malformed (nothing kept).
    bool LoadPlain(const char* path);
    // Reads a packed script and keeps it; the pages come with Acquire. False
    // when a script is held or nothing loads.
    bool LoadCompressed(const char* path);
    // Serves a plain image in the caller's memory, which must outlive the
    // script's use of it. False when a script is held or the image is
    // malformed.
    bool Attach(const void* image, uint32_t size);

    // Packed only: one more use of the inflated copy, inflating it into the
    // conversation heap when there is none; then the cache ages. A copy that
    // cannot be had or is malformed leaves the script packed.
    void Acquire();
    // Packed only: gives back one use; the last one packs the script again.
    void Release();
    // The cache drops the copy: packed again unless another use holds it.
    virtual void OnCacheDrop();
    void OnCacheEntryDropped() override { OnCacheDrop(); }
    // Forgets everything; a packed script's copy leaves the cache.
    void Reset();

    // The start of the entry with id, or null. With buckets the walk starts
    // at the bucket of the id and, failing there, once more from the first
    // entry.
    const uint8_t* FindEntry(int32_t id, bool useBuckets);
    // The page of id; false (out untouched) without it.
    bool ReadEntry(CTalkEntryRecord* out, int32_t id);
    // The rows of the entry's first choice list; 0 without one.
    int32_t GetChoiceCount(int32_t id);
    // Row of that list, in a buffer the next call overwrites; null without
    // the entry or a list. row is the caller's to keep below the count.
    const CTalkChoiceRow* GetChoice(int32_t id, int32_t row);

    bool HasData() const { return m_data != nullptr; }
    bool IsCompressed() const { return m_compressed != 0; }
    uint32_t GetEntryCount() const { return m_entryCount; }
    // How many times ReadEntry parsed an entry (a re-read answers from the
    // current record).
    uint32_t GetParseCount() const { return m_parseCount; }
    // Bucket k's entry index, -1 when empty.
    int32_t GetBucketIndex(int32_t k) const { return k >= 0 && k < kBucketCount ? m_buckets[k].index : -1; }
    const CResourceCacheEntry* GetCachedCopy() const { return m_cachedCopy; }

    // True when size bytes at image form a well-formed script.
    static bool IsWellFormed(const uint8_t* image, uint32_t size);

private:
    struct Bucket
    {
        uint32_t offset = 0;
        int32_t index = -1;
    };

    bool SetData(const uint8_t* image, uint32_t size);
    void ForgetData();
    void BuildIndex();
    // Offset of entry id's sub-record of kind, 0 when absent.
    uint32_t FindSubRecord(uint32_t entry, int32_t kind) const;
    int32_t EntryIdAt(uint32_t offset) const;
    uint32_t EntrySizeAt(uint32_t offset) const;

    CFileBuffer m_buffer;
    uint8_t m_compressed = 0;
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_firstEntry = 0;
    uint32_t m_entryCount = 0;
    int32_t m_talkFile = -1;
    CResourceCacheEntry* m_cachedCopy = nullptr;
    CTalkEntryRecord m_current;
    uint8_t m_currentValid = 0;
    CTalkChoiceRow m_row;
    Bucket m_buckets[kBucketCount];
    uint32_t m_lastHitOffset = 0;
    int32_t m_lastHitId = -1;
    uint8_t m_lastHitValid = 0;
    uint32_t m_parseCount = 0;
};

#pragma once

#include "foundation/memory/FileBuffer.h"
#include "fs/InflatedDataCache.h"

#include <cstdint>

class CHeap;

// One message file: 32-bit ids to NUL-terminated Shift-JIS texts. The image
// (little-endian): group count G at 12, G groups of 12 bytes from 28
// {first index, first id, last id}, then one int32 text offset (from the
// image start) per message. A group covers first id..last id; id k has its
// offset at table position first index + (k - first id). Lookups scan the
// groups in file order, the first covering group answering.
//
// Every image is checked before it is served: groups inside the image, last
// id not below first id, each group's offsets inside the image. A text
// whose offset lies outside the image or which has no terminator before the
// end answers null.
//
// A pinned table holds a compressed file and serves the inflated copy that
// the inflated-data cache keeps for it (keyed by the address of the
// compressed bytes) between Resume and Suspend. Game thread only.
class CMessageTable final : public CCacheEntryOwner
{
public:
    static constexpr uint32_t kHeaderSize = 28;
    static constexpr uint32_t kGroupCountOffset = 12;
    static constexpr uint32_t kGroupSize = 12;

    // heap: where loaded files go.
    explicit CMessageTable(CHeap* heap);
    CMessageTable(const CMessageTable&) = delete;
    CMessageTable& operator=(const CMessageTable&) = delete;
    // Release, then the buffer.
    ~CMessageTable();

    // Reads the whole file. False when the table holds an image or a pinned
    // file, when nothing was read or the file is malformed (nothing kept).
    bool Load(const char* path, bool useSmallFileCache);
    // Reads the compressed file and keeps it; texts come with Resume. False
    // when the table holds an image or a pinned file or nothing was read.
    bool LoadPinned(const char* path, bool useSmallFileCache);
    // Serves size bytes of the caller's memory, which must outlive the
    // table's use of it. False when an image or a pinned file is held, the
    // image is null or malformed.
    bool Attach(const void* image, uint32_t size);
    // Drops everything: a pinned file's cache entry goes whatever its count,
    // then the image and the loaded bytes.
    void Release();

    // Pinned only: takes one reference on the inflated copy, inflating it
    // into the conversation heap when the cache has none, then ages the
    // cache. Without room (or a malformed inflated file) the table stays
    // without texts until a later Resume.
    void Resume();
    // Pinned only: gives back the reference of one Resume. The texts stay
    // usable while the cache keeps the copy; a Suspend without a Resume
    // still held only forgets the copy.
    void Suspend();
    // The cache drops the copy: forgotten unless this table still holds a
    // reference on it.
    void OnCachedCopyDropped();
    void OnCacheEntryDropped() override { OnCachedCopyDropped(); }

    // The text of id; null without image, for a negative id, an id no group
    // covers, or a broken text of the first covering group.
    const char* Find(int32_t id) const;
    // The n-th message (from 0) over the groups in file order and their ids
    // in order; writes its id to *outId (when not null) only when the text
    // is there.
    const char* GetNth(int32_t n, int32_t* outId) const;
    // The number of messages over all groups; -1 without image.
    int32_t GetCount() const;

    bool HasImage() const { return m_image != nullptr; }
    bool IsPinned() const { return m_pinned != 0; }
    const CResourceCacheEntry* GetCachedCopy() const { return m_cachedCopy; }
    const CFileBuffer& GetBuffer() const { return m_buffer; }

private:
    // Checks image and serves it; false (nothing changed) when malformed.
    bool SetImage(const uint8_t* image, uint32_t size);
    void ClearImage();
    const char* TextAt(int64_t position) const;

    CFileBuffer m_buffer;
    const uint8_t* m_image = nullptr;
    uint32_t m_imageSize = 0;
    int32_t m_groupCount = 0;
    int32_t m_messageCount = 0;
    // One past the last NUL of the image: a text starting below it ends
    // inside the image.
    uint32_t m_textLimit = 0;
    uint8_t m_pinned = 0;
    CResourceCacheEntry* m_cachedCopy = nullptr;
};

#pragma once

#include "foundation/memory/FileBuffer.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CHeap;

// PARAM image layout, little-endian: the image size at 0, the row count (u16)
// at 10, then from 64 one 12-byte entry per row {id, data offset, unused},
// sorted by id as unsigned numbers. Row data lies where the entries say.
constexpr uint32_t kParamImageSizeOffset = 0;
constexpr uint32_t kParamRowCountOffset = 10;
constexpr uint32_t kParamEntriesOffset = 64;
constexpr uint32_t kParamEntrySize = 12;

// The bytes of a PARAM image that can be read: the image's own size when the
// header and the entry table lie inside it and inside the available bytes and
// no row starts past its end (a row of no bytes may start at the end), else 0
// (a malformed image).
uint32_t CheckParamImage(const uint8_t* image, uint32_t available);

// One parameter table over an image loaded into its own buffer or adopted from
// memory its owner keeps (a binder entry). Rows are read in place. A table
// holds its image only when the image passed CheckParamImage, so no lookup
// reads outside it. Game thread only: lookups update the last-hit cache.
class CParamFile : public CFileBuffer
{
public:
    explicit CParamFile(CHeap* heap);
    ~CParamFile() override;

    // Loads the whole file into the buffer (without the small-file cache).
    // False when nothing was read (nothing else changes) or when the file is
    // not a well-formed table (the table is then empty).
    bool LoadFromPath(const char* path);
    // Adopts an image in memory, available bytes long, which the table never
    // frees. A null image gives a table without image (true); a malformed one
    // too, but the answer is false.
    bool Attach(const void* image, uint32_t available);
    // Frees the buffer's own data; no image afterwards.
    void Release();

    bool HasImage() const { return m_image != nullptr; }
    const uint8_t* GetImage() const { return m_image; }
    uint32_t GetImageSize() const { return m_size; }

    // The row of that id (the first of equal ids), null when absent or
    // without image. A hit is remembered; a repeat lookup answers from the
    // cache, and a miss leaves the cache alone.
    const uint8_t* FindRow(uint32_t id);
    CParamRowView FindRowView(uint32_t id) { return ViewOf(FindRow(id)); }

    // Row of entry index in stored order; null without image or for an index
    // outside 0..count-1 (tested whatever noBoundTest says).
    const uint8_t* GetRowByIndex(int32_t index, bool noBoundTest = false) const;
    CParamRowView GetRowViewByIndex(int32_t index) const { return ViewOf(GetRowByIndex(index)); }
    // 0 without image.
    uint16_t GetRowCount() const;
    // Id of entry index; 0 without image or for an index outside the table.
    uint32_t GetRowId(int32_t index) const;

    // The view of a row pointer answered by this table: up to the image's
    // end (no bytes for a row at the end). Invalid for null or a pointer
    // outside the image.
    CParamRowView ViewOf(const uint8_t* row) const;

private:
    void ClearCache();
    uint32_t EntryWord(uint32_t index, uint32_t field) const;

    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
    uint32_t m_lastId = 0xFFFFFFFFu;
    const uint8_t* m_lastRow = nullptr;
};

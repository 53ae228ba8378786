#pragma once

#include "foundation/memory/HeapBuffer.h"

#include <cstdint>

// One loaded fortune-telling data file: a header and nine sub-tables of rows.
// The image stays as loaded; sub-tables are found through their offsets on
// access, each checked against the file on load.
class CDivinationData
{
public:
    static constexpr uint32_t kTableCount = 9;
    static constexpr uint32_t kFirstTableOffset = 12;
    static constexpr uint32_t kHeaderSize = kFirstTableOffset + 4 * kTableCount;
    static constexpr uint32_t kTableHeaderSize = 12;

    struct Table
    {
        const uint8_t* rows;
        uint32_t rowCount;
        uint32_t rowSize;
    };

    // Drops any previous image, loads the file and checks every sub-table
    // {data offset from the sub-table, row count, row size} against its size.
    // False (nothing held) when the file is missing or a table leaves it.
    bool Load(const char* path);
    // Takes an image already in memory (copied); the same checks.
    bool LoadImage(const uint8_t* data, uint32_t size);
    void Unload() { m_image.Release(); }
    bool IsLoaded() const { return m_image.GetData() != nullptr; }
    // Sub-table index below kTableCount; all zero when nothing is loaded.
    Table GetTable(uint32_t index) const;

private:
    bool Check() const;

    CGameResourceHeapBuffer m_image;
};

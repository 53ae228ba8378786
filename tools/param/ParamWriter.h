#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes PARAM tables: the image size at 0, the row count (u16) at 10, from
// 64 one 12-byte entry per row {id, data offset, 0} sorted by id as unsigned
// numbers (equal ids keep the order they were added in), then the rows' data,
// each row at a 4-byte boundary. Little-endian.
class CParamWriter
{
public:
    // The row count is stored in 16 bits.
    static constexpr size_t kMaxRows = 0xFFFF;

    // False, nothing added, when the table already holds kMaxRows rows.
    bool AddRow(uint32_t id, std::span<const uint8_t> data);
    size_t GetRowCount() const { return m_rows.size(); }
    std::vector<uint8_t> Build() const;

private:
    struct Row
    {
        uint32_t id;
        std::vector<uint8_t> data;
    };
    std::vector<Row> m_rows;
};

// A row under construction: fields put at byte offsets, little-endian; the
// row grows to hold each field.
class CParamRowBuilder
{
public:
    explicit CParamRowBuilder(size_t size = 0) : m_bytes(size, 0) {}
    CParamRowBuilder& U8(size_t offset, uint8_t value) { return Put(offset, value, 1); }
    CParamRowBuilder& S8(size_t offset, int8_t value) { return Put(offset, static_cast<uint8_t>(value), 1); }
    CParamRowBuilder& U16(size_t offset, uint16_t value) { return Put(offset, value, 2); }
    CParamRowBuilder& S16(size_t offset, int16_t value) { return Put(offset, static_cast<uint16_t>(value), 2); }
    CParamRowBuilder& U32(size_t offset, uint32_t value) { return Put(offset, value, 4); }
    CParamRowBuilder& S32(size_t offset, int32_t value) { return Put(offset, static_cast<uint32_t>(value), 4); }
    CParamRowBuilder& F32(size_t offset, float value);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    CParamRowBuilder& Put(size_t offset, uint64_t value, size_t width);
    std::vector<uint8_t> m_bytes;
};

// Builds a table from its readable source. One statement a line, '#' starts a
// comment:
//   size <bytes>                    row size of the rows that follow (default 0)
//   row <id>                        starts a row (decimal or 0x.., negative ids
//                                   stand for their 32-bit pattern)
//   <type> <offset> <value>...      a field of the current row; several values
//                                   fill consecutive fields
// Types: u8 s8 u16 s16 u32 s32 f32. False with "<name>:<line>: ..." in error
// for an unknown statement, a field before any row, a bad number, a value
// out of its type's range or a row past the 65,535 the format can count.
bool BuildParamFromSource(const std::string& source, const std::string& name, CParamWriter* out, std::string* error);
bool BuildParamFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error);

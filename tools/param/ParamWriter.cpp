/*
 * Builds a parameter table from a text source. BuildParamFromFile reads the text, and
 * BuildParamFromSource goes through it line by line, collecting values in a CParamRowBuilder and
 * passing each row to CParamWriter when the next row or the end arrives. Build then sorts the rows
 * by id and lays out a 64-byte header, one 12-byte entry per row and the row data, each row at a
 * multiple of 4.
 */
#include "param/ParamWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr size_t kHeaderSize = 64;
// Row id at 0 and data offset at 4; the last four bytes stay zero.
constexpr size_t kEntrySize = 12;

// Writes the low "width" bytes of the value, lowest first, into bytes that must already exist.
void PutLe(std::vector<uint8_t>& bytes, size_t offset, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool ParseInteger(const std::string& text, int64_t* out)
{
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but doesn't clear it, so an old error would otherwise reject
    // a good number. *out is written only on success.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    *out = value;
    return true;
}

struct FieldType
{
    const char* name;
    size_t width;
    // 64-bit limits hold the ranges of both u32 and s32. For f32 they are not consulted, as the
    // parser branches on isFloat first.
    int64_t min;
    int64_t max;
    bool isFloat;
};

constexpr FieldType kFieldTypes[] = {
    {"u8", 1, 0, 0xFF, false},
    {"s8", 1, -128, 127, false},
    {"u16", 2, 0, 0xFFFF, false},
    {"s16", 2, -32768, 32767, false},
    {"u32", 4, 0, 0xFFFFFFFFll, false},
    {"s32", 4, -2147483648ll, 2147483647ll, false},
    {"f32", 4, 0, 0, true},
};

const FieldType* FindFieldType(const std::string& name)
{
    for (const FieldType& type : kFieldTypes) {
        if (name == type.name)
            return &type;
    }
    return nullptr;
}

}  // namespace

bool CParamWriter::AddRow(uint32_t id, std::span<const uint8_t> data)
{
    // The count is stored in 16 bits, so a row beyond the limit is refused. Repeated ids are
    // accepted.
    if (m_rows.size() >= kMaxRows)
        return false;
    m_rows.push_back({id, std::vector<uint8_t>(data.begin(), data.end())});
    return true;
}

std::vector<uint8_t> CParamWriter::Build() const
{
    // Pointers are sorted, so the rows keep the order they were added in and their data isn't
    // copied an extra time.
    std::vector<const Row*> sorted;
    for (const Row& row : m_rows)
        sorted.push_back(&row);
    // Rows with equal ids keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) { return a->id < b->id; });

    size_t size = kHeaderSize + kEntrySize * sorted.size();
    std::vector<size_t> offsets;
    for (const Row* row : sorted) {
        // Rounds up to a multiple of 4. Two rows of 5 bytes start after 64 + 24 = 88: the first at
        // 88, the second at 96 rather than 93, and the image ends unpadded at 101.
        size = (size + 3) & ~size_t{3};
        offsets.push_back(size);
        size += row->data.size();
    }
    std::vector<uint8_t> image(size, 0);
    // The word at 0 is the size of the whole image, the two bytes at 10 the row count.
    PutLe(image, 0, size, 4);
    PutLe(image, 10, sorted.size(), 2);
    for (size_t i = 0; i < sorted.size(); ++i) {
        PutLe(image, kHeaderSize + kEntrySize * i, sorted[i]->id, 4);
        PutLe(image, kHeaderSize + kEntrySize * i + 4, offsets[i], 4);
        std::copy(sorted[i]->data.begin(), sorted[i]->data.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(offsets[i]));
    }
    return image;
}

CParamRowBuilder& CParamRowBuilder::Put(size_t offset, uint64_t value, size_t width)
{
    // A write past the end extends the row with zeros: a 32-bit value at 8 in a 4-byte row makes
    // it 12 bytes, with 4 to 7 zero.
    if (m_bytes.size() < offset + width)
        m_bytes.resize(offset + width, 0);
    PutLe(m_bytes, offset, value, width);
    return *this;
}

CParamRowBuilder& CParamRowBuilder::F32(size_t offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return Put(offset, bits, 4);
}

bool BuildParamFromSource(const std::string& source, const std::string& name, CParamWriter* out, std::string* error)
{
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    // Applies to rows started after the size statement; a row already open keeps its length.
    size_t rowSize = 0;
    bool inRow = false;
    uint32_t rowId = 0;
    CParamRowBuilder row;
    auto fail = [&](const std::string& message) {
        if (error != nullptr)
            *error = name + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    // Hands over the open row, if there is one. A row is opened only while there is room for it,
    // so this call finds a free place.
    auto flush = [&]() {
        if (inRow)
            out->AddRow(rowId, row.Bytes());
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Here a '#' starts a comment anywhere in the line, not just at its beginning.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string token; words >> token;)
            tokens.push_back(token);
        if (tokens.empty())
            continue;
        const std::string& verb = tokens[0];
        int64_t number = 0;
        if (verb == "size") {
            if (tokens.size() != 2 || !ParseInteger(tokens[1], &number) || number < 0 || number > 0x10000)
                return fail("size takes one byte count (0..65536)");
            rowSize = static_cast<size_t>(number);
            continue;
        }
        if (verb == "row") {
            // Signed and unsigned spellings are both taken: -1 and 4294967295 give the same id,
            // 0xFFFFFFFF.
            if (tokens.size() != 2 || !ParseInteger(tokens[1], &number) || number < -2147483648ll ||
                number > 0xFFFFFFFFll)
                return fail("row takes one 32-bit id");
            // Must come before the count test, so that the row just finished is counted.
            flush();
            if (out->GetRowCount() >= CParamWriter::kMaxRows)
                return fail("more than 65535 rows: the row count is 16 bits");
            inRow = true;
            rowId = static_cast<uint32_t>(number);
            row = CParamRowBuilder(rowSize);
            continue;
        }
        const FieldType* type = FindFieldType(verb);
        if (type == nullptr)
            return fail("unknown statement '" + verb + "'");
        if (!inRow)
            return fail("field before any row");
        if (tokens.size() < 3)
            return fail(verb + " takes an offset and at least one value");
        int64_t offset = 0;
        if (!ParseInteger(tokens[1], &offset) || offset < 0 || offset > 0x10000)
            return fail("bad offset '" + tokens[1] + "'");
        for (size_t i = 2; i < tokens.size(); ++i) {
            // Further values follow at the type's width: "u16 4 1 2 3" writes at 4, 6 and 8.
            const size_t at = static_cast<size_t>(offset) + (i - 2) * type->width;
            if (type->isFloat) {
                char* end = nullptr;
                const float value = std::strtof(tokens[i].c_str(), &end);
                if (end == nullptr || *end != '\0')
                    return fail("bad number '" + tokens[i] + "'");
                row.F32(at, value);
                continue;
            }
            if (!ParseInteger(tokens[i], &number))
                return fail("bad number '" + tokens[i] + "'");
            // Checked before the casts below, which would silently drop high bits: u8 256 would
            // turn into 0.
            if (number < type->min || number > type->max)
                return fail("value " + tokens[i] + " out of range for " + verb);
            // The unsigned casts serve the signed types too, as they keep the bit pattern: s8 -1
            // is stored as 0xFF.
            switch (type->width) {
            case 1:
                row.U8(at, static_cast<uint8_t>(number));
                break;
            case 2:
                row.U16(at, static_cast<uint16_t>(number));
                break;
            default:
                row.U32(at, static_cast<uint32_t>(number));
                break;
            }
        }
    }
    // The last row has no row statement after it to hand it over.
    flush();
    return true;
}

bool BuildParamFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    CParamWriter writer;
    // The path serves as the name in messages, giving "path:line: text". On failure *image is left
    // as it was.
    if (!BuildParamFromSource(text.str(), path, &writer, error))
        return false;
    *image = writer.Build();
    return true;
}

/*
 * Converts zero-terminated text between Shift-JIS, UTF-8 and UTF-16 one character at a time. A
 * decoder reads a character at the source cursor, a table lookup turns a JIS code into a code
 * point or back, and an encoder fills a small buffer that Transcode copies out when it fits whole.
 * The table pointers and the replacement code are shared by all conversions, so InstallCodecTables
 * has to run first; without its table a conversion yields only an empty text.
 */
#include "foundation/text/TextCodec.h"

#include <cstring>

namespace {

const uint8_t* g_jis2ucs = nullptr;
const uint8_t* g_ucs2jis = nullptr;
uint16_t g_replacement = 0;

uint16_t ReadEntry(const uint8_t* table, uint32_t index)
{
    // Building the entry from single bytes makes the result independent of the host's byte order
    // and of the table's alignment. The index is not checked, so callers must bound it.
    return static_cast<uint16_t>(table[index * 2] | (table[index * 2 + 1] << 8));
}

// The table ends at code 0x7FFF, so a plane-2 code such as 0xA121 answers 0, like an unmapped one,
// instead of reading past the end.
uint32_t JisToUcs(uint32_t jisCode) { return jisCode < 0x8000 ? ReadEntry(g_jis2ucs, jisCode) : 0; }

bool IsSingleByteCode(uint32_t code)
{
    return (code >= 0x01 && code <= 0x7F) || (code >= 0xA0 && code <= 0xDF) || (code >= 0xFD && code <= 0xFF);
}

// Rows of JIS X 0213 plane 2.
bool IsPlane2Row(uint32_t row)
{
    switch (row) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return row >= 78 && row <= 94;
    }
}

// Plane-2 rows by Shift_JIS-2004 lead byte 0xF0-0xF4: {odd row, even row}.
constexpr uint8_t kPlane2Rows[5][2] = {{1, 8}, {3, 4}, {5, 12}, {13, 14}, {15, 78}};

// Row byte bits 8-14, cell byte bits 0-6, plane 2 bit 15; bit 7 is not
// part of the code.
bool IsValidDoubleByteCode(uint32_t code)
{
    if (code > 0xFFFF)
        return false;
    // The masks drop bit 7, so 0x30A1 is judged as 0x3021. Bytes 0x21 to 0x7E stand for rows and
    // cells 1 to 94.
    const uint32_t rowByte = (code >> 8) & 0x7F;
    const uint32_t cellByte = code & 0x7F;
    if (rowByte < 0x21 || rowByte > 0x7E || cellByte < 0x21 || cellByte > 0x7E)
        return false;
    if (code & 0x8000)
        return IsPlane2Row(rowByte - 0x20);
    return true;
}

// Expects a code that has passed the tests in EncodeSjisChar. Two rows share a lead byte and the
// trail byte tells them apart: 0x3021 is row 16, cell 1, giving lead (0x30 + 0xE1) / 2 = 0x88 and
// trail 1 + 0x9E = 0x9F.
uint32_t EncodeValid(uint8_t* out, uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xDF)) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    const uint32_t rowByte = (code >> 8) & 0x7F;
    const uint32_t row = rowByte - 0x20;
    const uint32_t cell = (code & 0x7F) - 0x20;
    uint32_t lead;
    // Plane-2 rows 8 to 15 need the correction by 3: row 8 gives 0x1E7 / 2 = 0xF3, less 3 is 0xF0,
    // the lead it shares with row 1. In plane 1 the lead jumps from 0x9F at row 62 to 0xE0 at row
    // 63, over the single-byte range.
    if (code & 0x8000)
        lead = row <= 15 ? (rowByte + 0x1BF) / 2 - 3 * (row / 8) : (rowByte + 0x17B) / 2;
    else
        lead = row <= 62 ? (rowByte + 0xE1) / 2 : (rowByte + 0x161) / 2;
    uint32_t trail;
    // Odd rows use trails 0x40 to 0x9E without 0x7F, hence the larger offset from cell 64 on; even
    // rows use 0x9F to 0xFC.
    if (row & 1)
        trail = cell <= 63 ? cell + 0x3F : cell + 0x40;
    else
        trail = cell + 0x9E;
    out[0] = static_cast<uint8_t>(lead);
    out[1] = static_cast<uint8_t>(trail);
    return 2;
}

}  // namespace

void InstallCodecTables(const uint8_t* jis2ucs, const uint8_t* ucs2jis)
{
    g_jis2ucs = jis2ucs;
    g_ucs2jis = ucs2jis;
}

bool HasJis2UcsTable() { return g_jis2ucs != nullptr; }

bool HasUcs2JisTable() { return g_ucs2jis != nullptr; }

uint16_t SetSjisReplacementChar(uint16_t jisCode)
{
    const uint16_t previous = g_replacement;
    g_replacement = jisCode;
    return previous;
}

uint16_t GetSjisReplacementChar() { return g_replacement; }

uint16_t DecodeSjisChar(const uint8_t*& cursor)
{
    const uint32_t lead = cursor[0];
    if (lead == 0)
        return 0;
    if (IsSingleByteCode(lead)) {
        ++cursor;
        return static_cast<uint16_t>(lead);
    }
    if (lead == 0x80) {
        ++cursor;
        // While the replacement is 0, this answer looks like the end of the text and the
        // conversions stop here.
        return g_replacement;
    }

    // A two-byte character; 0xF0-0xFC open plane 2.
    ++cursor;
    const uint32_t trail = cursor[0];
    if (trail == 0)
        return g_replacement;
    ++cursor;

    uint32_t cell;
    bool evenRow;
    if (trail >= 0x40 && trail <= 0x7E) {
        cell = trail - 0x3F;
        evenRow = false;
    } else if (trail >= 0x80 && trail <= 0x9E) {
        cell = trail - 0x40;
        evenRow = false;
    } else if (trail >= 0x9F && trail <= 0xFC) {
        cell = trail - 0x9E;
        evenRow = true;
    } else {
        return g_replacement;
    }

    uint32_t row;
    uint32_t plane = 0;
    // Inverse of EncodeValid: 0x88 0x9F has an even row and cell 1, so the row is 2 * 0x88 - 0x101
    // + 1 = 16 and the code 0x3021. Leads 0xF0 to 0xF4 pair their rows irregularly and need the
    // table.
    if (lead <= 0x9F)
        row = 2 * lead - 0x101 + (evenRow ? 1 : 0);
    else if (lead <= 0xEF)
        row = 2 * lead - 0x181 + (evenRow ? 1 : 0);
    else {
        plane = 0x8000;
        if (lead <= 0xF4)
            row = kPlane2Rows[lead - 0xF0][evenRow ? 1 : 0];
        else
            row = 2 * lead - 0x19B + (evenRow ? 1 : 0);
    }
    return static_cast<uint16_t>(plane | (row + 0x20) << 8 | (cell + 0x20));
}

uint32_t EncodeSjisChar(uint8_t* out, uint32_t jisCode)
{
    if (jisCode < 0x80 || (jisCode >= 0xA0 && jisCode <= 0xDF) || IsValidDoubleByteCode(jisCode))
        return EncodeValid(out, jisCode);
    const uint32_t replacement = g_replacement;
    // EncodeValid would take 0xFD to 0xFF for two-byte codes, so such a replacement is written
    // directly.
    if (replacement >= 0xFD && replacement <= 0xFF) {
        out[0] = static_cast<uint8_t>(replacement);
        return 1;
    }
    // A replacement still at 0 passes this test: one zero byte is written and 1 returned.
    if (replacement < 0x80 || (replacement >= 0xA0 && replacement <= 0xDF) || IsValidDoubleByteCode(replacement))
        return EncodeValid(out, replacement);
    return 0;
}

uint32_t DecodeUtf16Char(const char16_t*& cursor)
{
    const uint32_t unit = cursor[0];
    if (unit == 0)
        return 0;
    if (unit < 0xD800 || unit > 0xDFFF) {
        ++cursor;
        return unit;
    }
    if (unit >= 0xDC00) {
        ++cursor;
        return 0;
    }
    const uint32_t low = cursor[1];
    // Only the high surrogate is consumed here, so the next call still finds the terminator. A
    // high surrogate before any other unit that is not a low one loses both units.
    if (low == 0) {
        ++cursor;
        return 0;
    }
    cursor += 2;
    if (low < 0xDC00 || low > 0xDFFF)
        return 0;
    return (((unit & 0x3FF) << 10) | (low & 0x3FF)) + 0x10000;
}

uint32_t EncodeUtf16Char(char16_t* out, uint32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        out[0] = 0;
        return 1;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    // For 0x1F600, v is 0xF600; its upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200
    // give 0xDE00.
    const uint32_t v = codePoint - 0x10000;
    out[0] = static_cast<char16_t>(0xD800 | (v >> 10));
    out[1] = static_cast<char16_t>(0xDC00 | (v & 0x3FF));
    return 2;
}

uint32_t EncodeUtf8Char(uint8_t* out, uint32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        out[0] = 0;
        return 1;
    }
    if (codePoint < 0x80) {
        out[0] = static_cast<uint8_t>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
    return 4;
}

namespace {

// Writes the units encode gives for each next character into out, which has
// room for room units and one terminator, until next ends (answers -1) or a
// character's units would not fit; then the terminator. next writes a
// character's units (at most 4) and answers how many. The characters written.
template <typename Unit, typename Next>
int32_t Transcode(Unit* out, uint32_t room, Next next)
{
    int32_t count = 0;
    for (;;) {
        Unit units[4];
        const int32_t n = next(units);
        // The units are built aside first, so a character that does not fit leaves nothing partial
        // behind. With size 3 the room is 2: a three-byte UTF-8 character is left out and the
        // terminator still has its place.
        if (n < 0 || static_cast<uint32_t>(n) > room)
            break;
        memcpy(out, units, static_cast<size_t>(n) * sizeof(Unit));
        out += n;
        room -= static_cast<uint32_t>(n);
        ++count;
    }
    *out = 0;
    return count;
}

}  // namespace

int32_t SjisToUtf8(char* destination, uint32_t size, const char* source)
{
    if (size == 0)
        return 0;
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    if (g_jis2ucs == nullptr) {
        *out = 0;
        return 0;
    }
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(source);
    return Transcode(out, size - 1, [&cursor](uint8_t* units) {
        const uint32_t jis = DecodeSjisChar(cursor);
        const uint32_t ucs = jis != 0 ? JisToUcs(jis) : 0;
        return ucs != 0 ? static_cast<int32_t>(EncodeUtf8Char(units, ucs)) : -1;
    });
}

int32_t SjisToUtf16(char16_t* destination, uint32_t size, const char* source)
{
    if (size < 2)
        return 0;
    if (g_jis2ucs == nullptr) {
        *destination = 0;
        return 0;
    }
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(source);
    // Room is counted in whole units of the bytes left beside the terminator.
    return Transcode(destination, (size - 2) / 2, [&cursor](char16_t* units) {
        const uint32_t jis = DecodeSjisChar(cursor);
        // An unmapped code gives 0, which is written and counted like any other unit, so the
        // returned count can exceed the length up to the first zero.
        return jis != 0 ? static_cast<int32_t>(EncodeUtf16Char(units, JisToUcs(jis))) : -1;
    });
}

int32_t Utf16ToSjis(char* destination, uint32_t size, const char16_t* source)
{
    if (size == 0)
        return 0;
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    if (g_ucs2jis == nullptr) {
        *out = 0;
        return 0;
    }
    const char16_t* cursor = source;
    return Transcode(out, size - 1, [&cursor](uint8_t* units) {
        const uint32_t ucs = DecodeUtf16Char(cursor);
        if (ucs == 0)
            return -1;
        // Code points above 0xFFFF lie outside the table and must not index it. If the replacement
        // is 0 as well, the output ends at this character.
        uint32_t jis = ucs <= 0xFFFF ? ReadEntry(g_ucs2jis, ucs) : 0;
        if (jis == 0)
            jis = g_replacement;
        return jis != 0 ? static_cast<int32_t>(EncodeSjisChar(units, jis)) : -1;
    });
}

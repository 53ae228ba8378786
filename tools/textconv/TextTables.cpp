/*
 * Derives a JIS-to-Unicode table and its reverse by putting each candidate code through iconv,
 * then saves them. BuildTextTables turns a code into Shift-JIS bytes, converts those to UTF-16LE
 * and records the pair in both directions; a second pass asks the opposite converter which code it
 * prefers for a shared code point. That pass reads what the first one stored, so their order
 * matters. Building and writing are separate calls, and the caller carries the two byte vectors
 * between them.
 */
#include "textconv/TextTables.h"

#include <iconv.h>

#include <cstdio>
#include <string>

#include "foundation/text/TextCodec.h"

namespace {

class CIconv
{
public:
    CIconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~CIconv()
    {
        if (Valid())
            iconv_close(m_handle);
    }
    bool Valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts in whole; the number of output bytes, or -1.
    long Convert(const void* in, size_t inSize, void* out, size_t outSize)
    {
        // Puts the descriptor back in its initial state, so a conversion that failed part-way
        // cannot affect the next one.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char* inCursor = static_cast<char*>(const_cast<void*>(in));
        char* outCursor = static_cast<char*>(out);
        size_t inLeft = inSize;
        size_t outLeft = outSize;
        // iconv returns (size_t)-1 for invalid or incomplete input and for a full output buffer;
        // all of these come back as -1, and what was written to out by then is not to be used.
        if (iconv(m_handle, &inCursor, &inLeft, &outCursor, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return -1;
        return static_cast<long>(outSize - outLeft);
    }

private:
    iconv_t m_handle;
};

uint16_t Get(const std::vector<uint8_t>& table, uint32_t index)
{
    return static_cast<uint16_t>(table[index * 2] | (table[index * 2 + 1] << 8));
}

void Put(std::vector<uint8_t>& table, uint32_t index, uint16_t value)
{
    table[index * 2] = static_cast<uint8_t>(value);
    table[index * 2 + 1] = static_cast<uint8_t>(value >> 8);
}

// The JIS code of one or two Shift-JIS bytes, 0 when they are not a single
// byte or a plane-1 character.
uint16_t SjisBytesToJisCode(const uint8_t* bytes, long count)
{
    const uint8_t lead = bytes[0];
    if (count == 1)
        return (lead >= 0x01 && lead <= 0x7F) || (lead >= 0xA0 && lead <= 0xDF) ? lead : 0;
    if (count != 2 || !((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)))
        return 0;
    const uint8_t text[3] = {bytes[0], bytes[1], 0};
    const uint8_t* cursor = text;
    const uint16_t code = DecodeSjisChar(cursor);
    return cursor == text + 2 ? code : 0;
}

}  // namespace

uint32_t JisCodeToSjisBytes(uint16_t jisCode, uint8_t out[2])
{
    if ((jisCode >= 0x01 && jisCode <= 0x7F) || (jisCode >= 0xA0 && jisCode <= 0xDF)) {
        out[0] = static_cast<uint8_t>(jisCode);
        return 1;
    }
    const uint32_t rowByte = jisCode >> 8;
    const uint32_t cellByte = jisCode & 0xFF;
    if (rowByte < 0x21 || rowByte > 0x7E || cellByte < 0x21 || cellByte > 0x7E)
        return 0;
    return EncodeSjisChar(out, jisCode);
}

bool BuildTextTables(std::vector<uint8_t>& jis2ucs, std::vector<uint8_t>& ucs2jis)
{
    jis2ucs.clear();
    ucs2jis.clear();
    CIconv toUnicode("UTF-16LE", "CP932");
    CIconv toSjis("CP932", "UTF-16LE");
    if (!toUnicode.Valid() || !toSjis.Valid())
        return false;
    jis2ucs.assign(kJis2UcsTableBytes, 0);
    ucs2jis.assign(kUcs2JisTableBytes, 0);

    std::vector<uint16_t> codes;
    // 0x80 to 0x9F fall in this range too, but JisCodeToSjisBytes gives 0 for them and the loop
    // below drops them.
    for (uint32_t code = 1; code <= 0xDF; ++code)
        codes.push_back(static_cast<uint16_t>(code));
    // Row 1, cell 1 becomes 0x2121 and row 94, cell 94 becomes 0x7E7E, whose entry ends at byte
    // 0xFCFD, inside the 65,536-byte table.
    for (uint32_t row = 1; row <= 94; ++row)
        for (uint32_t cell = 1; cell <= 94; ++cell)
            codes.push_back(static_cast<uint16_t>((row + 0x20) << 8 | (cell + 0x20)));

    for (uint16_t code : codes) {
        uint8_t bytes[2];
        const uint32_t n = JisCodeToSjisBytes(code, bytes);
        if (n == 0)
            continue;
        uint8_t unicode[8];
        // One code point of the Basic Multilingual Plane, nothing else.
        if (toUnicode.Convert(bytes, n, unicode, sizeof unicode) != 2)
            continue;
        const uint16_t ucs = static_cast<uint16_t>(unicode[0] | unicode[1] << 8);
        if (ucs == 0 || (ucs >= 0xD800 && ucs <= 0xDFFF))
            continue;
        Put(jis2ucs, code, ucs);
        // The first code to reach a code point keeps the entry, so the order of codes decides:
        // single bytes, then rows upwards.
        if (Get(ucs2jis, ucs) == 0)
            Put(ucs2jis, ucs, code);
    }

    // Where several codes share a code point, prefer CP932's own choice.
    for (uint32_t ucs = 1; ucs <= 0xFFFF; ++ucs) {
        if (Get(ucs2jis, ucs) == 0)
            continue;
        const uint8_t unit[2] = {static_cast<uint8_t>(ucs), static_cast<uint8_t>(ucs >> 8)};
        uint8_t bytes[4];
        const long n = toSjis.Convert(unit, 2, bytes, sizeof bytes);
        if (n <= 0)
            continue;
        // A lead byte above 0xEF, such as 0xFA, gives 0 here, so the code from the first pass
        // stays. The look-up in jis2ucs makes sure that a new code leads back to the same code
        // point.
        const uint16_t preferred = SjisBytesToJisCode(bytes, n);
        if (preferred != 0 && Get(jis2ucs, preferred) == ucs)
            Put(ucs2jis, ucs, preferred);
    }
    return true;
}

bool WriteTextTables(const char* directory, const std::vector<uint8_t>& jis2ucs, const std::vector<uint8_t>& ucs2jis)
{
    const struct
    {
        const char* name;
        const std::vector<uint8_t>* table;
    } files[] = {{"jis2ucs.bin", &jis2ucs}, {"ucs2jis.bin", &ucs2jis}};
    for (const auto& file : files) {
        const std::string path = std::string(directory) + "/" + file.name;
        FILE* out = fopen(path.c_str(), "wb");
        if (out == nullptr)
            return false;
        const bool written = fwrite(file.table->data(), 1, file.table->size(), out) == file.table->size();
        // fclose comes first in the test so that the file is closed even after a short write, and
        // because buffered data may fail only at the close.
        if (fclose(out) != 0 || !written)
            return false;
    }
    return true;
}

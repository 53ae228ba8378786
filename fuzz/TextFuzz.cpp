// The text tables and the Shift-JIS conversions. The first byte picks a
// case; the rest is its input:
//   0: Shift-JIS text converted to UTF-8 and UTF-16, decoded character by
//      character and read line by line, as messages are shown;
//   1: UTF-16 text converted to Shift-JIS (names typed by the player);
//   2: table damage: (index, value) pairs patched into both tables (as a
//      damaged "jis2ucs.bin"/"ucs2jis.bin" would read), then case 0 and 1 over
//      a fixed text and the JIS codes 0..0xFFFF encoded;
//   3: the conversion tables handed over at the input's own size.
#include "foundation/text/SjisReader.h"
#include "foundation/text/TextCodec.h"
#include "foundation/text/TextConverter.h"
#include "textconv/TextTables.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

volatile uint32_t g_sink;

struct Tables
{
    std::vector<uint8_t> jis2ucs;
    std::vector<uint8_t> ucs2jis;
};

const Tables& GoodTables()
{
    static const Tables tables = [] {
        Tables made;
        if (!BuildTextTables(made.jis2ucs, made.ucs2jis)) {
            made.jis2ucs.assign(kJis2UcsTableBytes, 0);
            made.ucs2jis.assign(kUcs2JisTableBytes, 0);
        }
        return made;
    }();
    return tables;
}

void ReadSjis(const std::string& text)
{
    // Destinations of odd and tight sizes, as the game's fixed buffers are.
    char utf8[64];
    char16_t utf16[32];
    for (uint32_t size : {0u, 1u, 2u, 3u, 5u, 64u}) {
        ConvertSjisToUtf8(&GetTextConverter(), utf8, size, text.c_str());
        ConvertSjisToUtf16(&GetTextConverter(), utf16, size, text.c_str());
    }
    std::vector<char> wide(text.size() * 4 + 4);
    ConvertSjisToUtf8(&GetTextConverter(), wide.data(), static_cast<uint32_t>(wide.size()), text.c_str());
    const auto* cursor = reinterpret_cast<const uint8_t*>(text.c_str());
    uint32_t sum = 0;
    while (uint16_t code = DecodeSjisChar(cursor))
        sum += code;
    CSjisReader reader(text.c_str());
    char line[16];
    while (reader.ReadLine(line, sizeof(line)) > 0)
        sum += static_cast<uint8_t>(line[0]);
    reader.Init(text.c_str());
    while (!reader.AtEnd()) {
        reader.Advance();
        reader.UngetByte();
        reader.Advance();
        sum += static_cast<uint8_t>(reader.GetByte());
    }
    g_sink = g_sink + sum;
}

void WriteSjis(const std::u16string& text)
{
    char sjis[48];
    for (uint32_t size : {0u, 1u, 2u, 3u, 48u})
        ConvertUtf16ToSjis(&GetTextConverter(), sjis, size, text.c_str());
    std::vector<char> wide(text.size() * 2 + 2);
    ConvertUtf16ToSjis(&GetTextConverter(), wide.data(), static_cast<uint32_t>(wide.size()), text.c_str());
    const char16_t* cursor = text.c_str();
    uint32_t sum = 0;
    while (uint32_t code = DecodeUtf16Char(cursor)) {
        char16_t units[2];
        uint8_t bytes[4];
        sum += EncodeUtf16Char(units, code) + EncodeUtf8Char(bytes, code);
    }
    g_sink = g_sink + sum;
}

std::u16string Utf16Of(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        if (char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8)))
            text.push_back(unit);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const Tables& good = GoodTables();
    const uint8_t mode = data[0] & 3;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    SetSjisReplacementChar(static_cast<uint16_t>(mode == 2 && restSize >= 2 ? rest[0] | (rest[1] << 8) : 0x2126));
    if (mode == 0 || mode == 1) {
        GetTextConverter().SetTables(good.jis2ucs.data(), kJis2UcsTableBytes, good.ucs2jis.data(), kUcs2JisTableBytes,
                                     false);
        if (mode == 0)
            ReadSjis(std::string(reinterpret_cast<const char*>(rest), restSize).c_str());
        else
            WriteSjis(Utf16Of(rest, restSize));
    } else if (mode == 2) {
        Tables damaged = good;
        for (size_t i = 0; i + 4 <= restSize; i += 4) {
            const uint32_t index = rest[i] | (rest[i + 1] << 8);
            const uint8_t low = rest[i + 2];
            const uint8_t high = rest[i + 3];
            std::vector<uint8_t>& table = (index & 1) ? damaged.ucs2jis : damaged.jis2ucs;
            const size_t at = ((index >> 1) * 2u) % table.size();
            table[at] = low;
            table[at + 1] = high;
        }
        GetTextConverter().SetTables(damaged.jis2ucs.data(), kJis2UcsTableBytes, damaged.ucs2jis.data(),
                                     kUcs2JisTableBytes, true);
        ReadSjis("\x82\xa0\x82\xa2 abc \x81\x40\xea\xa4\xfc\xfc\xa0\x81");
        const char16_t wide[] = {0x3042, 0x3044, u' ', u'a', 0x3000, 0xFFFF, 0xD83D, 0xDE00, 0xDC00, 0x00E9, 0};
        WriteSjis(wide);
        uint8_t out[2];
        uint32_t sum = 0;
        for (uint32_t code = 0; code <= 0xFFFF; code += 7)
            sum += EncodeSjisChar(out, code);
        g_sink = g_sink + sum;
    } else {
        // The tables as read from files of any size: refused unless exact.
        const uint32_t half = static_cast<uint32_t>(restSize / 2);
        GetTextConverter().SetTables(rest, half, rest + half, static_cast<uint32_t>(restSize - half), true);
        ReadSjis("\x82\xa0");
    }
    GetTextConverter().ReleaseTables();
    return 0;
}

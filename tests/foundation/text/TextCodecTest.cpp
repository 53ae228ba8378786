/*
 * Tests conversion between Shift-JIS, UTF-8 and UTF-16, both for whole strings and for single
 * characters. The TextCodecTest fixture builds the two lookup tables once, installs them for each
 * test and sets '?' as the replacement character; both settings are global to the codec, so they
 * are undone afterwards. Its helpers wrap the string converters, whose sizes are in bytes
 * including the terminator and whose results count characters. The other suites call the
 * per-character functions, which need no tables.
 */
#include "foundation/text/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "textconv/TextTables.h"

namespace {

// Real tables built by the table writer, installed for each test.
class TextCodecTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BuildTextTables(s_jis2ucs, s_ucs2jis)); }

    void SetUp() override
    {
        InstallCodecTables(s_jis2ucs.data(), s_ucs2jis.data());
        m_previous = SetSjisReplacementChar('?');
    }
    void TearDown() override
    {
        SetSjisReplacementChar(m_previous);
        InstallCodecTables(nullptr, nullptr);
    }

    static std::string ToUtf8(const char* sjis, uint32_t size = 256, int32_t* count = nullptr)
    {
        // The spare element keeps data() usable when size is 0. In that case no terminator is
        // expected, so the helper returns an empty string without reading the buffer.
        std::vector<char> out(size + 1, 'q');
        const int32_t n = SjisToUtf8(out.data(), size, sjis);
        if (count)
            *count = n;
        return size > 0 ? std::string(out.data()) : std::string();
    }

    static std::u16string ToUtf16(const char* sjis, uint32_t size = 512)
    {
        // The size is in bytes but the buffer is in 16-bit units; the extra unit also covers an
        // odd size.
        std::vector<char16_t> out(size / 2 + 1, u'q');
        SjisToUtf16(out.data(), size, sjis);
        return std::u16string(out.data());
    }

    static std::string ToSjis(const char16_t* text, uint32_t size = 256, int32_t* count = nullptr)
    {
        std::vector<char> out(size + 1, 'q');
        const int32_t n = Utf16ToSjis(out.data(), size, text);
        if (count)
            *count = n;
        return size > 0 ? std::string(out.data()) : std::string();
    }

    static std::vector<uint8_t> s_jis2ucs;
    static std::vector<uint8_t> s_ucs2jis;
    uint16_t m_previous = 0;
};

std::vector<uint8_t> TextCodecTest::s_jis2ucs;
std::vector<uint8_t> TextCodecTest::s_ucs2jis;

uint16_t Decode(const char* bytes, ptrdiff_t* consumed = nullptr)
{
    const uint8_t* start = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* cursor = start;
    // DecodeSjisChar advances the cursor it is given, so the distance from the start is the number
    // of bytes consumed.
    const uint16_t code = DecodeSjisChar(cursor);
    if (consumed)
        *consumed = cursor - start;
    return code;
}

std::string Encode(uint32_t code)
{
    uint8_t out[2];
    const uint32_t n = EncodeSjisChar(out, code);
    // The encoder writes no terminator, so the returned length, which may be 0, decides what is
    // read.
    return std::string(reinterpret_cast<char*>(out), n);
}

}  // namespace

TEST_F(TextCodecTest, SjisToUtf8)
{
    // 'A' and the kanji 0x88 0x9F (U+4E9C).
    EXPECT_EQ(ToUtf8("A\x88\x9F"), "A\xE4\xBA\x9C");
    int32_t count = 0;
    // The kanji takes three bytes in UTF-8. With "A" and the terminator that makes 5, so sizes 3
    // and 4 stop after "A" instead of writing part of a character.
    EXPECT_EQ(ToUtf8("A\x88\x9F", 3, &count), "A");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ToUtf8("A\x88\x9F", 4, &count), "A");
    EXPECT_EQ(ToUtf8("A\x88\x9F", 5, &count), "A\xE4\xBA\x9C");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ToUtf8("A", 1), "");
    // A lone lead byte at the end decodes as the replacement.
    EXPECT_EQ(ToUtf8("ab\x88"), "ab?");
    // The literal is split because a hex escape would otherwise take the following "b" as another
    // digit.
    EXPECT_EQ(ToUtf8("a\x80"
                     "b"),
              "a?b");
    // 0x81 0xAD is a code the table leaves unmapped: the output ends there.
    EXPECT_EQ(ToUtf8("ab\x81\xAD"
                     "cd"),
              "ab");
    // A plane-2 character is outside the first table.
    EXPECT_EQ(ToUtf8("a\xF0\x9F"
                     "b"),
              "a");
    // Single bytes in the half-width katakana range map to U+FF71 and U+FF9F, three UTF-8 bytes
    // each.
    EXPECT_EQ(ToUtf8("\xB1\xDF"), "\xEF\xBD\xB1\xEF\xBE\x9F");
}

TEST_F(TextCodecTest, SjisToUtf16)
{
    EXPECT_EQ(ToUtf16("A\x88\x9F\x81\x40"), u"A\u4E9C\u3000");
    EXPECT_EQ(ToUtf16("A\x88\x9F", 4), u"A");
    // The fifth byte cannot hold a 16-bit unit, so the result is the same as for 4; two units and
    // a terminator need 6.
    EXPECT_EQ(ToUtf16("A\x88\x9F", 5), u"A");
    EXPECT_EQ(ToUtf16("A\x88\x9F", 6), u"A\u4E9C");
    EXPECT_EQ(ToUtf16("x\xEA\xA4\xE0\x40"), u"x\u7199\u6F3E");
    // An unmapped character leaves a zero unit: the visible text ends there.
    EXPECT_EQ(ToUtf16("ab\x81\xAD"
                      "cd"),
              u"ab");

    char16_t small[1] = {u'q'};
    // One byte cannot hold even a terminator, so nothing is written. Two bytes hold the terminator
    // alone.
    EXPECT_EQ(SjisToUtf16(small, 1, "abc"), 0);
    EXPECT_EQ(small[0], u'q');
    EXPECT_EQ(SjisToUtf16(small, 2, "abc"), 0);
    EXPECT_EQ(small[0], 0);
}

TEST_F(TextCodecTest, Utf16ToSjis)
{
    EXPECT_EQ(ToSjis(u"A\u4E9C\u3000\uFF71"), "A\x88\x9F\x81\x40\xB1");
    int32_t count = 0;
    EXPECT_EQ(ToSjis(u"A\u4E9C", 2, &count), "A");
    EXPECT_EQ(count, 1);
    // Unmapped, or above the Basic Multilingual Plane: the replacement.
    EXPECT_EQ(ToSjis(u"a\u0100b"), "a?b");
    // The surrogate pair is consumed as one character and gives one '?', not two.
    EXPECT_EQ(ToSjis(u"a\U0001F600b"), "a?b");
    // A lone low surrogate or a broken pair ends the text.
    EXPECT_EQ(ToSjis(u"ab\xDC00"
                     "cd"),
              "ab");
    // A high surrogate followed by an ordinary unit stops the conversion; the "b" after it is not
    // picked up again.
    const char16_t broken[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(ToSjis(broken), "a");
    const char16_t trailingHigh[] = {u'a', 0xD800, 0};
    EXPECT_EQ(ToSjis(trailingHigh), "a");

    // A replacement of 0 acts as the end of the text, so the "b" disappears as well.
    SetSjisReplacementChar(0);
    EXPECT_EQ(ToSjis(u"a\u0100b"), "a");
}

TEST_F(TextCodecTest, EveryMappedCharacterRoundTrips)
{
    int32_t checked = 0;
    for (uint32_t jis = 1; jis < 0x8000; ++jis) {
        // The tables are arrays of little-endian 16-bit values indexed by code: 0x3021 is read
        // from bytes 0x6042 and 0x6043 and gives U+4E9C. Zero marks an unmapped code.
        const uint16_t ucs = static_cast<uint16_t>(s_jis2ucs[jis * 2] | s_jis2ucs[jis * 2 + 1] << 8);
        if (ucs == 0)
            continue;
        // Three zeroed bytes leave a terminator after a one-byte or a two-byte character.
        uint8_t sjis[3] = {};
        ASSERT_GT(JisCodeToSjisBytes(static_cast<uint16_t>(jis), sjis), 0u);
        char16_t utf16[4];
        ASSERT_EQ(SjisToUtf16(utf16, sizeof utf16, reinterpret_cast<char*>(sjis)), 1) << std::hex << jis;
        ASSERT_EQ(utf16[0], ucs);
        const uint16_t back = static_cast<uint16_t>(s_ucs2jis[ucs * 2] | s_ucs2jis[ucs * 2 + 1] << 8);
        if (back != jis)
            continue;  // one of several codes for the same character
        char again[4];
        ASSERT_EQ(Utf16ToSjis(again, sizeof again, utf16), 1);
        ASSERT_EQ(std::string(again), std::string(reinterpret_cast<char*>(sjis))) << std::hex << jis;
        ++checked;
    }
    // Without this floor, nearly empty tables would pass, because the loop skips every unmapped
    // code.
    EXPECT_GT(checked, 7000);
}

TEST_F(TextCodecTest, NoTableWritesEmptyText)
{
    // Missing tables still leave a valid empty string, replacing the old contents of the buffer.
    InstallCodecTables(nullptr, nullptr);
    char out[8] = "xxxxxxx";
    EXPECT_EQ(SjisToUtf8(out, sizeof out, "abc"), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Utf16ToSjis(out, sizeof out, u"abc"), 0);
    EXPECT_STREQ(out, "");
}

// Each lead byte covers two rows of 94 cells. Trail bytes 0x40 to 0x7E and 0x80 to 0x9E give cells
// 0x21 to 0x7E of the first row, skipping 0x7F, and 0x9F to 0xFC give those of the second, so 0x81
// 0x9F becomes 0x2221. Lead bytes from 0xF0 set bit 15 to mark the second plane. The terminator
// decodes as 0 and is not consumed.
TEST(SjisCharCodecTest, DecodeTrailRanges)
{
    struct Case
    {
        const char* bytes;
        uint16_t code;
        ptrdiff_t consumed;
    } cases[] = {
        {"\x81\x40", 0x2121, 2},
        {"\x81\x7E", 0x215F, 2},
        {"\x81\x80", 0x2160, 2},
        {"\x81\x9E", 0x217E, 2},
        {"\x81\x9F", 0x2221, 2},
        {"\x81\xFC", 0x227E, 2},
        {"\x9F\xFC", 0x5E7E, 2},
        {"\xE0\x40", 0x5F21, 2},
        {"\xEF\xFC", 0x7E7E, 2},
        {"\xF0\x40", 0xA121, 2},
        {"\xF0\x9F", 0xA821, 2},
        {"\xFC\xFC", 0xFE7E, 2},
        {"A", 'A', 1},
        {"\xA0", 0xA0, 1},
        {"\xDF", 0xDF, 1},
        {"\xFD", 0xFD, 1},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        ptrdiff_t consumed = -1;
        EXPECT_EQ(Decode(c.bytes, &consumed), c.code) << c.bytes;
        EXPECT_EQ(consumed, c.consumed) << c.bytes;
    }

    const uint16_t previous = SetSjisReplacementChar('?');
    ptrdiff_t consumed = -1;
    EXPECT_EQ(Decode("\x80", &consumed), '?');
    EXPECT_EQ(consumed, 1);
    // A bad trail byte is consumed together with its lead, so decoding resumes after both.
    EXPECT_EQ(Decode("\x81\x3F", &consumed), '?');
    EXPECT_EQ(consumed, 2);
    EXPECT_EQ(Decode("\x81\x7F", &consumed), '?');
    EXPECT_EQ(Decode("\x81\xFD", &consumed), '?');
    // The terminator in the trail position is left for the next call.
    EXPECT_EQ(Decode("\x81", &consumed), '?');
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(SetSjisReplacementChar(previous), '?');
}

TEST(SjisCharCodecTest, EncodeAndDecodeAreInverse)
{
    const uint16_t previous = SetSjisReplacementChar('?');
    EXPECT_EQ(Encode(0x2121), "\x81\x40");
    EXPECT_EQ(Encode(0x8000 | 0x2821), "\xF0\x9F");
    // Row 2 of the second plane has no Shift-JIS lead byte, so it cannot be encoded. The next two
    // codes fail because a cell or row lies outside 0x21 to 0x7E.
    EXPECT_EQ(Encode(0x8000 | 0x2221), "?");
    EXPECT_EQ(Encode(0x2120), "?");
    EXPECT_EQ(Encode(0x7F21), "?");
    // Bit 7 lies outside the row and cell bytes: it is ignored.
    EXPECT_EQ(Encode(0x21A1), "\x81\x40");
    EXPECT_EQ(Encode(0x8000 | 0x28A1), "\xF0\x9F");
    // Dropping bit 7 turns the cell into 0x7F, which is still out of range.
    EXPECT_EQ(Encode(0x21FF), "?");
    EXPECT_EQ(Encode(0xB1), "\xB1");
    EXPECT_EQ(Encode(0xFD), "?");
    // The replacement is written as given, even though 0xFD is itself refused as a code. One that
    // has no encoding, such as 0x8000, produces no bytes.
    SetSjisReplacementChar(0xFD);
    EXPECT_EQ(Encode(0x80), "\xFD");
    SetSjisReplacementChar(0x8000);
    EXPECT_EQ(Encode(0x80), "");

    // These nine rows and rows 78 to 94 make 26, exactly two for each of the 13 lead bytes 0xF0 to
    // 0xFC.
    const int planeTwoRows[] = {1, 3, 4, 5, 8, 12, 13, 14, 15};
    for (uint32_t plane : {0u, 0x8000u}) {
        for (uint32_t row = 1; row <= 94; ++row) {
            const bool planeTwoRow =
                row >= 78 || std::find(std::begin(planeTwoRows), std::end(planeTwoRows), row) != std::end(planeTwoRows);
            if (plane != 0 && !planeTwoRow)
                continue;
            for (uint32_t cell = 1; cell <= 94; ++cell) {
                // Row and cell numbers start at 1 and are stored with 0x20 added: row 1, cell 1 is
                // 0x2121, and the second plane adds 0x8000.
                const uint32_t code = plane | (row + 0x20) << 8 | (cell + 0x20);
                const std::string bytes = Encode(code);
                ASSERT_EQ(bytes.size(), 2u) << std::hex << code;
                ASSERT_EQ(Decode(bytes.c_str()), code) << std::hex << code;
            }
        }
    }
    SetSjisReplacementChar(previous);
}

// The values sit on both sides of each change in encoded length. A surrogate or a value above
// 0x10FFFF is encoded as a single zero unit, so those cases are left out of the decoding step.
TEST(UnicodeCharCodecTest, EncodeUtf8AndUtf16)
{
    struct Case
    {
        uint32_t codePoint;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {0x41, "A", u"A"},
        {0x7F, "\x7F", u"\x7F"},
        {0x80, "\xC2\x80", u"\x80"},
        {0x7FF, "\xDF\xBF", u"\u07FF"},
        {0x800, "\xE0\xA0\x80", u"\u0800"},
        {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
        {0x10000, "\xF0\x90\x80\x80", u"\U00010000"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {0x110000, std::string(1, '\0'), std::u16string(1, u'\0')},
        {0xD800, std::string(1, '\0'), std::u16string(1, u'\0')},
    };
    for (const Case& c : cases) {
        uint8_t utf8[4];
        EXPECT_EQ(std::string(reinterpret_cast<char*>(utf8), EncodeUtf8Char(utf8, c.codePoint)), c.utf8);
        char16_t utf16[2];
        EXPECT_EQ(std::u16string(utf16, EncodeUtf16Char(utf16, c.codePoint)), c.utf16);
        if (c.codePoint <= 0x10FFFF && c.utf16[0] != 0) {
            const char16_t* cursor = c.utf16.c_str();
            EXPECT_EQ(DecodeUtf16Char(cursor), c.codePoint);
            EXPECT_EQ(cursor, c.utf16.c_str() + c.utf16.size());
        }
    }
}

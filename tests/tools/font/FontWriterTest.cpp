#include "font/FontWriter.h"

#include "platform/osk/Osk.h"
#include "textconv/TextTables.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The font the sample disc's fonts are made from (a package the build needs).
constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

uint32_t Read(const std::vector<uint8_t>& file, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t{file[at + size_t(i)]} << (8 * i);
    return value;
}

float ReadFloat(const std::vector<uint8_t>& file, size_t at)
{
    const uint32_t bits = Read(file, at, 4);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A glyph record as the renderer reads it, with its cell on the page.
struct Glyph
{
    int32_t bearing = 0;
    uint32_t advance = 0, page = 0;
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::map<uint32_t, Glyph> Glyphs(const font::RasterFont& raster)
{
    const std::vector<uint8_t>& ccm = raster.ccm;
    std::map<uint32_t, Glyph> glyphs;
    const uint32_t ranges = Read(ccm, 16, 2), rangeTable = Read(ccm, 20, 4), glyphTable = Read(ccm, 24, 4);
    for (uint32_t r = 0; r < ranges; ++r) {
        const size_t at = rangeTable + 12 * size_t(r);
        const uint32_t first = Read(ccm, at, 4), last = Read(ccm, at + 4, 4), index = Read(ccm, at + 8, 4);
        for (uint32_t code = first; code <= last; ++code) {
            const size_t g = glyphTable + font::kCcmGlyphBytes * size_t(index + code - first);
            Glyph glyph;
            glyph.x0 = uint32_t(ReadFloat(ccm, g) * 512 + 0.5f);
            glyph.y0 = uint32_t(ReadFloat(ccm, g + 4) * 512 + 0.5f);
            glyph.x1 = uint32_t(ReadFloat(ccm, g + 8) * 512 + 0.5f);
            glyph.y1 = uint32_t(ReadFloat(ccm, g + 12) * 512 + 0.5f);
            glyph.bearing = int16_t(Read(ccm, g + 16, 2));
            glyph.advance = Read(ccm, g + 20, 2);
            glyph.page = Read(ccm, g + 22, 2);
            glyphs[code] = glyph;
        }
    }
    return glyphs;
}

// Rows of the glyph's cell that hold ink.
uint32_t InkRows(const font::RasterFont& raster, const Glyph& glyph)
{
    uint32_t rows = 0;
    for (uint32_t y = glyph.y0; y < glyph.y1; ++y) {
        bool ink = false;
        for (uint32_t x = glyph.x0; x < glyph.x1; ++x)
            ink = ink || raster.alpha[glyph.page][size_t(y) * 512 + x] != 0;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The Unicode code point of a Shift-JIS code (0 when CP932 has none).
uint32_t UnicodeOf(uint32_t code)
{
    if (code < 0x80)
        return code;
    char sjis[2] = {char(code >> 8), char(code & 0xFF)};
    const size_t length = code > 0xFF ? 2 : 1;
    char* in = code > 0xFF ? sjis : sjis + 1;
    uint8_t utf32[8] = {};
    char* out = reinterpret_cast<char*>(utf32);
    size_t inLeft = length, outLeft = sizeof utf32;
    iconv_t handle = iconv_open("UTF-32LE", "CP932");
    const bool ok = iconv(handle, &in, &inLeft, &out, &outLeft) != size_t(-1) && outLeft == 4;
    iconv_close(handle);
    return ok ? Read(std::vector<uint8_t>(utf32, utf32 + 4), 0, 4) : 0;
}

// Every text the sample disc shows, as the disc's data rules hand them to the tool.
std::vector<uint32_t> SampleDiscCodes()
{
    std::vector<uint32_t> codes = font::BaseCodes();
    const stdfs::path disc = stdfs::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc";
    std::vector<stdfs::path> sources = {disc / "font" / "ProgramTexts.txt"};
    for (const stdfs::path& dir : {disc / "msg", disc / "talk" / "msg", disc / "menu" / "Drb"})
        for (const stdfs::directory_entry& entry : stdfs::directory_iterator(dir))
            if (entry.path().extension() == ".txt")
                sources.push_back(entry.path());
    for (const stdfs::path& path : sources) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        EXPECT_TRUE(font::SjisCodesOfText(text, &codes, &error)) << path << ": " << error;
    }
    return codes;
}

struct Rasterized
{
    uint32_t height;
    font::RasterFont raster;
    std::map<uint32_t, Glyph> glyphs;
};

// The sample disc's two fonts (main 16 px, title 22 px), made once.
const std::vector<Rasterized>& SampleFonts()
{
    static const std::vector<Rasterized> fonts = [] {
        std::vector<Rasterized> made;
        const std::vector<uint32_t> codes = SampleDiscCodes();
        for (uint32_t height : {16u, 22u}) {
            Rasterized font{height, {}, {}};
            std::string error;
            EXPECT_TRUE(font::RasterizeFont(kFontPath, height, codes, &font.raster, &error)) << error;
            font.glyphs = Glyphs(font.raster);
            made.push_back(std::move(font));
        }
        return made;
    }();
    return fonts;
}

// The renderer moves the pen by bearing + advance a glyph, so a line is as
// wide as the font's own advances: the start-up notice's first line is eleven
// full-width glyphs of 16 px, an ASCII word eight a letter.
TEST(FontWriterTest, APenRunOfBearingAndAdvanceIsTheFontsOwnAdvance)
{
    const Rasterized& main = SampleFonts()[0];
    auto width = [&](const std::string& utf8) {
        std::vector<uint32_t> codes;
        EXPECT_TRUE(font::SjisCodesOfText(utf8, &codes, nullptr));
        int32_t pen = 0;
        for (uint32_t code : codes) {
            EXPECT_TRUE(main.glyphs.count(code) != 0) << std::hex << code;
            const Glyph& g = main.glyphs.at(code);
            pen += g.bearing + int32_t(g.advance);
        }
        return pen;
    };
    EXPECT_EQ(width("セーブは一日の終わりに"), 11 * 16);
    EXPECT_EQ(width("今日の記録をセーブしますか？"), 14 * 16);
    EXPECT_EQ(width("Hello, gy_|"), 11 * 8);
}

// No glyph of the sample disc's texts comes out blank: thin strokes (the
// underscore, full-width macron and low line) keep their ink.
TEST(FontWriterTest, EveryGlyphOfTheSampleTextsShowsInk)
{
    for (const Rasterized& font : SampleFonts()) {
        ASSERT_GT(font.glyphs.size(), 600u);
        for (const auto& [code, glyph] : font.glyphs) {
            if (code == 0x20 || code == 0x8140)
                continue;  // the two spaces
            EXPECT_GT(InkRows(font.raster, glyph), 0u)
                << font.height << " px: glyph 0x" << std::hex << code << " is blank";
        }
    }
}

// What the name keyboard takes, the screens draw: every character of the
// full-width input type, through the disc's text tables, is a glyph of both
// fonts (the full-width quotation mark and apostrophe lie outside the JIS
// rows the fonts start from).
TEST(FontWriterTest, EveryCharacterOfTheFullWidthKeyboardHasItsGlyph)
{
    std::vector<uint8_t> jis2ucs, ucs2jis;
    ASSERT_TRUE(BuildTextTables(jis2ucs, ucs2jis));
    for (const Rasterized& font : SampleFonts()) {
        int keyboard = 0;
        for (uint32_t c = 0x20; c <= 0xFFFF; ++c) {
            if (!plat::OskIsFullWidthInput(char16_t(c)))
                continue;
            ++keyboard;
            const uint16_t jis = uint16_t(ucs2jis[2 * c] | ucs2jis[2 * c + 1] << 8);
            uint8_t bytes[2];
            const uint32_t n = JisCodeToSjisBytes(jis, bytes);
            ASSERT_EQ(n, 2u) << "U+" << std::hex << c << " has no double-byte code";
            const uint32_t code = uint32_t(bytes[0]) << 8 | bytes[1];
            EXPECT_TRUE(font.glyphs.count(code) != 0)
                << font.height << " px: no glyph of U+" << std::hex << c << " (0x" << code << ")";
        }
        EXPECT_GT(keyboard, 250);
    }
}

// Each glyph keeps every row of ink FreeType draws for it (descenders,
// accents over capitals): nothing falls outside the cell.
TEST(FontWriterTest, NoRowOfAGlyphsInkIsCutAtItsCell)
{
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, kFontPath, 0, &face), 0);
    for (const Rasterized& font : SampleFonts()) {
        FT_Set_Pixel_Sizes(face, 0, font.height);
        int cut = 0;
        for (const auto& [code, glyph] : font.glyphs) {
            const uint32_t unicode = UnicodeOf(code);
            ASSERT_NE(unicode, 0u) << std::hex << code;
            ASSERT_EQ(FT_Load_Char(face, unicode, FT_LOAD_RENDER), 0);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            uint32_t rows = 0;
            for (uint32_t row = 0; row < bitmap.rows; ++row) {
                bool ink = false;
                for (uint32_t x = 0; x < bitmap.width; ++x)
                    ink = ink || bitmap.buffer[int64_t(row) * bitmap.pitch + x] >= 16;
                rows += ink ? 1 : 0;
            }
            if (rows != 0 && InkRows(font.raster, glyph) != rows) {
                ++cut;
                ADD_FAILURE() << font.height << " px: glyph 0x" << std::hex << code << std::dec << " keeps "
                              << InkRows(font.raster, glyph) << " of its " << rows << " rows";
            }
        }
        EXPECT_EQ(cut, 0);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

/*
 * Turns a font file into a CCM file plus 512 × 512 glyph pages. SjisCodesOfText and BaseCodes
 * supply Shift-JIS codes, which RasterizeFont sorts, renders through FreeType and packs row by row
 * onto pages. While packing it collects a CcmGlyph record per drawn glyph, and WriteCcm lays those
 * records out as bytes once the page count is known. Coverage stays at 8 bits until the end and is
 * then cut to 16 alpha steps.
 */
#include "font/FontWriter.h"

#include "image/ImageWriters.h"
#include "TextEncoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <set>

namespace font {

namespace {

constexpr uint32_t kPageSize = 512;

// Overwrites two bytes in place, low byte first, and drops anything above 16 bits. The buffer must
// already reach at + 1, which WriteCcm ensures by sizing it before the first write.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& out, size_t at, float f)
{
    uint32_t bits;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules; 1.0f
    // becomes 0x3F800000.
    std::memcpy(&bits, &f, 4);
    Put32(out, at, bits);
}

// The Unicode code point of a Shift-JIS code, 0 when CP932 has none.
uint32_t UnicodeOf(uint32_t code)
{
    std::string sjis;
    // A code above 0xFF is two bytes, lead first: 0x82A0 becomes 82 A0, while 0x41 stays one byte.
    if (code > 0xFF)
        sjis.push_back(char(code >> 8));
    sjis.push_back(char(code & 0xFF));
    std::string utf32;
    if (!ConvertText("UTF-32LE", "CP932", sjis, &utf32) || utf32.size() != 4)
        return 0;
    // The fourth byte can be left out because Unicode ends at 0x10FFFF, so it is zero in UTF-32LE.
    return uint32_t(uint8_t(utf32[0])) | uint32_t(uint8_t(utf32[1])) << 8 | uint32_t(uint8_t(utf32[2])) << 16;
}

}  // namespace

std::vector<uint8_t> WriteCcm(uint16_t fontHeight, uint16_t pageSize, uint16_t pages, std::vector<CcmGlyph> glyphs)
{
    // The range building below and each range's first-glyph index rely on ascending codes.
    std::sort(glyphs.begin(), glyphs.end(), [](const CcmGlyph& a, const CcmGlyph& b) { return a.code < b.code; });
    struct Range
    {
        uint32_t first, last, index;
    };
    std::vector<Range> ranges;
    for (uint32_t i = 0; i < glyphs.size(); ++i) {
        // A code directly after the last one extends the open range. Codes 0x20, 0x41, 0x42 give
        // {0x20, 0x20, 0} and {0x41, 0x42, 1}. A repeated code would open a second range over the
        // same value, which is why codes must be distinct.
        if (!ranges.empty() && ranges.back().last + 1 == glyphs[i].code)
            ranges.back().last = glyphs[i].code;
        else
            ranges.push_back({glyphs[i].code, glyphs[i].code, i});
    }
    const uint32_t rangeOffset = kCcmHeaderBytes;
    const auto glyphOffset = uint32_t(rangeOffset + ranges.size() * kCcmRangeBytes);
    // Three glyphs in two ranges take 32 + 24 + 72 = 128 bytes. The zero fill also supplies header
    // bytes 18-19 and 28-31, which no write below touches.
    std::vector<uint8_t> out(glyphOffset + glyphs.size() * kCcmGlyphBytes, 0);
    std::memcpy(out.data(), "CCM", 4);
    Put32(out, 4, uint32_t(out.size()));
    Put16(out, 8, fontHeight);
    Put16(out, 10, pageSize);
    Put16(out, 12, uint32_t(glyphs.size()));
    Put16(out, 14, pages);
    Put16(out, 16, uint32_t(ranges.size()));
    Put32(out, 20, rangeOffset);
    Put32(out, 24, glyphOffset);
    for (size_t i = 0; i < ranges.size(); ++i) {
        Put32(out, rangeOffset + 12 * i, ranges[i].first);
        Put32(out, rangeOffset + 12 * i + 4, ranges[i].last);
        Put32(out, rangeOffset + 12 * i + 8, ranges[i].index);
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const size_t at = glyphOffset + kCcmGlyphBytes * i;
        const CcmGlyph& g = glyphs[i];
        PutFloat(out, at, g.left);
        PutFloat(out, at + 4, g.top);
        PutFloat(out, at + 8, g.right);
        PutFloat(out, at + 12, g.bottom);
        Put16(out, at + 16, uint16_t(g.bearing));
        Put16(out, at + 18, g.cellWidth);
        Put16(out, at + 20, g.advance);
        Put16(out, at + 22, g.page);
    }
    return out;
}

// Appends to codes without clearing it or removing repeats, so several texts can share one list.
// On false, the codes read before the cut character stay in it.
bool SjisCodesOfText(const std::string& utf8, std::vector<uint32_t>* codes, std::string* error)
{
    // One character at a time, so a character CP932 lacks is skipped alone.
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        const auto lead = uint8_t(utf8[i]);
        // The lead byte alone gives the length: 0xE3 means three bytes, while ASCII or a stray
        // continuation byte counts as one.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // Checked before substr, which would otherwise quietly hand over a shortened character.
        if (i + length > utf8.size()) {
            if (error != nullptr)
                *error = "text ends inside a character";
            return false;
        }
        std::string sjis;
        if (lead >= 0x20 && ConvertText("CP932", "UTF-8", utf8.substr(i, length), &sjis)) {
            if (sjis.size() == 1)
                codes->push_back(uint8_t(sjis[0]));
            else if (sjis.size() == 2)
                codes->push_back(uint32_t(uint8_t(sjis[0])) << 8 | uint8_t(sjis[1]));
        }
        i += length;
    }
    return true;
}

std::vector<uint32_t> BaseCodes()
{
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    // Row 4, cell 2 gives j1 = 0x24 and j2 = 0x22, so lead is 0x12 + 0x70 = 0x82 and trail is 0x22
    // + 0x7E = 0xA0: code 0x82A0.
    for (uint32_t row = 1; row <= 7; ++row) {
        for (uint32_t cell = 1; cell <= 94; ++cell) {
            // JIS row and cell to Shift-JIS.
            const uint32_t j1 = row + 0x20, j2 = cell + 0x20;
            const uint32_t lead = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
            // In odd rows the larger step from 0x60 on jumps over trail byte 0x7F: cell 63 ends at
            // 0x7E and cell 64 goes on at 0x80.
            const uint32_t trail = j1 % 2 != 0 ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
            const uint32_t code = lead << 8 | trail;
            if (UnicodeOf(code) != 0)
                codes.push_back(code);
        }
    }
    // The full-width apostrophe and quotation mark, which the keyboard's
    // full-width grid types and the text tables keep outside those rows.
    for (const uint32_t code : {0xEEFBu, 0xEEFCu})
        if (UnicodeOf(code) != 0)
            codes.push_back(code);
    return codes;
}

namespace {

// One rendered glyph: its coverage rows (8-bit, pitch = width) and where the
// bitmap stands from the pen and the baseline.
struct Rendered
{
    std::vector<uint8_t> coverage;
    uint32_t width = 0, rows = 0;
    int32_t left = 0, top = 0;
    int32_t advance = 0;
};

// A coverage shows on a page when it survives the pages' 16 alpha steps.
constexpr uint8_t kVisibleCoverage = 16;

bool Render(FT_Face face, uint32_t unicode, FT_Int32 flags, Rendered* out)
{
    // FreeType reuses the glyph slot on the next load, so everything needed is copied out here. A
    // blank glyph such as a space succeeds with no visible coverage.
    if (FT_Load_Char(face, unicode, flags | FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out->width = bitmap.width;
    out->rows = bitmap.rows;
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    // The advance is in 26.6 fixed point, and adding 32 rounds to the nearest pixel: 544 (8.5
    // pixels) gives 576 >> 6 = 9.
    out->advance = int32_t((slot->advance.x + 32) >> 6);
    out->coverage.assign(size_t(bitmap.width) * bitmap.rows, 0);
    for (uint32_t row = 0; row < bitmap.rows; ++row)
        for (uint32_t column = 0; column < bitmap.width; ++column)
            out->coverage[size_t(row) * bitmap.width + column] =
                bitmap.buffer[int64_t(row) * bitmap.pitch + int64_t(column)];
    return true;
}

uint8_t Strongest(const Rendered& glyph)
{
    uint8_t strongest = 0;
    for (uint8_t c : glyph.coverage)
        strongest = std::max(strongest, c);
    return strongest;
}

// The first and last bitmap rows holding visible ink; false when none does.
bool InkRows(const Rendered& glyph, uint32_t* first, uint32_t* last)
{
    // first and last are written only when visible ink turns up, so a caller may rely on them only
    // after true.
    bool any = false;
    for (uint32_t row = 0; row < glyph.rows; ++row) {
        for (uint32_t column = 0; column < glyph.width; ++column) {
            if (glyph.coverage[size_t(row) * glyph.width + column] >= kVisibleCoverage) {
                if (!any)
                    *first = row;
                *last = row;
                any = true;
                break;
            }
        }
    }
    return any;
}

// Renders a glyph the way the pages can show it. Hinting can snap a thin
// stroke (an underline, a macron) to no row at all: such a glyph is drawn
// again without hinting and its coverage stretched so its strongest pixel is
// opaque.
bool RenderVisible(FT_Face face, uint32_t unicode, Rendered* out)
{
    if (!Render(face, unicode, FT_LOAD_DEFAULT, out))
        return false;
    if (Strongest(*out) >= 128)
        return true;
    Rendered plain;
    // A glyph that is blank without hinting too, such as a space, keeps its hinted rendering and
    // still counts as success.
    if (!Render(face, unicode, FT_LOAD_NO_HINTING, &plain) || Strongest(plain) == 0)
        return true;
    const uint32_t strongest = Strongest(plain);
    // Rounds up, so non-zero coverage stays non-zero. With a strongest pixel of 64, coverage 64
    // becomes 255 and 10 becomes 2613 / 64 = 40.
    for (uint8_t& c : plain.coverage)
        c = uint8_t(std::min<uint32_t>(255, (uint32_t(c) * 255 + strongest - 1) / strongest));
    // Keeping the hinted advance means the redraw does not change the spacing.
    plain.advance = out->advance;
    *out = std::move(plain);
    return true;
}

// 26.6 character size at 72 dpi, so points are pixels.
bool SetEm(FT_Face face, FT_F26Dot6 em) { return FT_Set_Char_Size(face, 0, em, 72, 72) == 0; }

}  // namespace

bool RasterizeFont(const std::string& fontPath, uint32_t pixelHeight, const std::vector<uint32_t>& codes,
                   RasterFont* out, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error != nullptr)
            *error = text;
        return false;
    };
    if (pixelHeight == 0 || pixelHeight > kPageSize)
        return fail("no cell height " + std::to_string(pixelHeight));
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return fail("FreeType does not start");
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return fail("cannot open the font '" + fontPath + "'");
    }
    // The cell is the font's line: the em is scaled so ascender to descender
    // spans the cell height, and the baseline sits at the scaled ascender.
    const int32_t line = int32_t(face->ascender) - int32_t(face->descender);
    const int64_t cell64 = int64_t(pixelHeight) * 64;
    // The em shrinks only when the line is taller than it. With 1000 units per em, ascender 1000,
    // descender -250 and a 16 pixel cell, the em is 1024 * 1000 / 1250 = 819 in 26.6 units, and
    // the baseline lands at (819 + 32) >> 6 = 13.
    const FT_F26Dot6 em =
        face->units_per_EM > 0 && line > face->units_per_EM ? FT_F26Dot6(cell64 * face->units_per_EM / line) : cell64;
    const int32_t baseline = face->units_per_EM > 0
                                 ? int32_t((int64_t(face->ascender) * em / face->units_per_EM + 32) >> 6)
                                 : int32_t(pixelHeight);
    SetEm(face, em);
    const auto cell = int32_t(pixelHeight);
    std::vector<CcmGlyph> glyphs;
    std::vector<std::vector<uint8_t>> coverage;  // 512 × 512 a page
    uint32_t x = 0, y = 0;
    // The set drops repeated codes, which WriteCcm could not take.
    const std::set<uint32_t> unique(codes.begin(), codes.end());
    for (uint32_t code : unique) {
        const uint32_t unicode = code < 0x80 ? code : UnicodeOf(code);
        Rendered glyph;
        // Index 0 means the font lacks the character; without this test FreeType would draw its
        // missing-glyph shape. Such codes are skipped silently.
        if (unicode == 0 || FT_Get_Char_Index(face, unicode) == 0 || !RenderVisible(face, unicode, &glyph))
            continue;
        // A glyph whose ink is taller than the cell is drawn smaller until
        // it fits; one that only stands out is moved into the cell.
        uint32_t first = 0, last = 0;
        bool inked = InkRows(glyph, &first, &last);
        // last - first is one less than the ink height, so in a 16 pixel cell 15 still fits and 16
        // does not. Each pass takes one pixel (64 units) off the em, and the full-size advance is
        // carried over.
        for (FT_F26Dot6 smaller = em - 64; inked && int32_t(last - first) >= cell && smaller >= 64; smaller -= 64) {
            const int32_t advance = glyph.advance;
            if (!SetEm(face, smaller) || !RenderVisible(face, unicode, &glyph))
                break;
            glyph.advance = advance;
            inked = InkRows(glyph, &first, &last);
        }
        // The size belongs to the face, so it must be put back before the next glyph loads.
        SetEm(face, em);
        int32_t shift = 0;
        if (inked) {
            // With baseline 13 and top 15, ink starting at bitmap row 0 sits at cell row -2 and
            // moves down by 2. Ink ending at row 17 of a 16 pixel cell moves up by 2, though no
            // further than the cell's top.
            const int32_t inkTop = baseline - glyph.top + int32_t(first);
            const int32_t inkBottom = baseline - glyph.top + int32_t(last);
            if (inkTop < 0)
                shift = -inkTop;
            else if (inkBottom >= cell)
                shift = std::max(cell - 1 - inkBottom, -inkTop);
        }
        // A blank glyph still gets one column, and the upper limit leaves room for the one-pixel
        // gap after the cell.
        const uint32_t cellWidth = std::clamp<uint32_t>(glyph.width, 1, kPageSize - 1);
        if (x + cellWidth + 1 > kPageSize) {
            x = 0;
            y += pixelHeight + 1;
        }
        // This also opens the first page. Cells of 16 pixels start every 17 rows, the last at 493,
        // so a page holds 30 lines of them.
        if (coverage.empty() || y + pixelHeight > kPageSize) {
            coverage.emplace_back(kPageSize * kPageSize, 0);
            x = 0;
            y = 0;
        }
        std::vector<uint8_t>& page = coverage.back();
        for (uint32_t row = 0; row < glyph.rows; ++row) {
            const int32_t cy = baseline - glyph.top + int32_t(row) + shift;
            // Faint rows outside the visible ink can still miss the cell after the shift; they are
            // cut so they do not reach a neighbour.
            if (cy < 0 || cy >= cell)
                continue;
            for (uint32_t column = 0; column < cellWidth && column < glyph.width; ++column)
                page[(size_t(y) + size_t(cy)) * kPageSize + x + column] =
                    glyph.coverage[size_t(row) * glyph.width + column];
        }
        CcmGlyph g;
        g.code = code;
        g.left = float(x) / kPageSize;
        g.right = float(x + cellWidth) / kPageSize;
        g.top = float(y) / kPageSize;
        g.bottom = float(y + pixelHeight) / kPageSize;
        // FreeType's advance runs from the pen; the renderer moves the pen
        // by bearing + advance, so the record holds what is left after the
        // bearing.
        g.bearing = int16_t(std::clamp(glyph.left, -32768, 32767));
        // With an advance of 16 and a bearing of 2 the record holds 14, and the pen still moves 16
        // in total.
        g.advance = uint16_t(std::clamp(glyph.advance - glyph.left, 0, 65535));
        g.cellWidth = uint16_t(cellWidth);
        g.page = uint16_t(coverage.size() - 1);
        glyphs.push_back(g);
        x += cellWidth + 1;
    }
    // The face is released before its library, and both before the empty check, so either outcome
    // leaves nothing open.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty())
        return fail("the font has none of the characters");
    out->glyphs = uint32_t(glyphs.size());
    // From here on out is changed piece by piece, so its contents are complete only when the
    // function returns true.
    out->ccm = WriteCcm(uint16_t(pixelHeight), kPageSize, uint16_t(coverage.size()), glyphs);
    out->pages.clear();
    out->alpha.clear();
    for (const std::vector<uint8_t>& page : coverage) {
        image::GimPicture picture;
        picture.format = 4;
        picture.picture.width = picture.picture.height = kPageSize;
        // Coverage 0x80 becomes step 8, alpha 8 * 17 = 136 and texel 0x88FFFFFF; step 15 reaches
        // the full 255.
        picture.picture.texels.resize(page.size());
        // 16 alpha steps of white.
        for (size_t i = 0; i < page.size(); ++i)
            picture.picture.texels[i] = uint32_t(page[i] >> 4) * 17u << 24 | 0xFFFFFFu;
        std::vector<uint8_t> gim;
        if (!image::WriteGim({picture}, &gim, error))
            return false;
        out->pages.push_back(std::move(gim));
        std::vector<uint8_t>& steps = out->alpha.emplace_back(page.size());
        for (size_t i = 0; i < page.size(); ++i)
            steps[i] = uint8_t(page[i] >> 4);
    }
    return true;
}

}  // namespace font

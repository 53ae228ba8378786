#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes CCM fonts: a 32-byte header ("CCM\0", file size, u16 font height at
// 8, u16 page size at 10, u16 glyph count at 12, u16 page count at 14, int16
// range count at 16, u32 range table offset at 20, u32 glyph table offset
// at 24), code ranges of 12 bytes {first code, last code, first glyph} sorted
// and disjoint, and glyph records of 24 bytes {left u, top v, right u, bottom
// v, int16 left bearing, u16 cell width, u16 advance, u16 page}. Codes are
// single bytes or two-byte Shift-JIS codes (lead × 256 + trail).
namespace font {

constexpr uint32_t kCcmHeaderBytes = 32;
constexpr uint32_t kCcmRangeBytes = 12;
constexpr uint32_t kCcmGlyphBytes = 24;

struct CcmGlyph
{
    uint32_t code = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    int16_t bearing = 0;
    uint16_t cellWidth = 0, advance = 0, page = 0;
};

// Glyphs in any order; codes must be distinct.
std::vector<uint8_t> WriteCcm(uint16_t fontHeight, uint16_t pageSize, uint16_t pages, std::vector<CcmGlyph> glyphs);

// A rasterized font: its CCM file and its pages as 512 × 512 INDEX4 GIM
// images (white glyphs, palette alpha 0, 17, .. 255).
struct RasterFont
{
    std::vector<uint8_t> ccm;
    std::vector<std::vector<uint8_t>> pages;
    // Each page's 512 × 512 alpha steps (0-15) as its image holds them.
    std::vector<std::vector<uint8_t>> alpha;
    uint32_t glyphs = 0;
};

// The Shift-JIS codes of a UTF-8 text through CP932 (characters CP932 lacks,
// and controls, are skipped).
bool SjisCodesOfText(const std::string& utf8, std::vector<uint32_t>* codes, std::string* error);
// ASCII 0x20-0x7E, the JIS X 0208 symbols, digits, Latin letters, kana,
// Greek and Cyrillic rows (1-7), and the full-width apostrophe and quotation
// mark of row 92 (0xEEFB, 0xEEFC), as Shift-JIS codes: every key of the name
// keyboard's full-width grid.
std::vector<uint32_t> BaseCodes();

// Rasterizes the codes (those the font has) into cells of a pixel height:
// the em is scaled so the font's ascender to descender spans the cell, and
// every glyph's ink lands inside its cell (moved in, or drawn smaller when
// taller than the cell); a thin stroke that hinting would lose is kept. Each
// record's advance is what the renderer adds after the bearing.
bool RasterizeFont(const std::string& fontPath, uint32_t pixelHeight, const std::vector<uint32_t>& codes,
                   RasterFont* out, std::string* error);

}  // namespace font

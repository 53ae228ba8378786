#pragma once

#include "image/ImageWriters.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the host checks read from the game's pictures: colours, brightness,
// the pixels of one colour, the pixels two pictures differ in, and a light
// text panel with the ink on it and the choice mark beside it.
namespace image {

// A rectangle of pixels, ends exclusive; clipped to the picture where used.
struct PixelRect
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// 0..255, from the RGB of a texel (R in the low byte).
int32_t Luma(uint32_t texel);

// Distinct RGB colours inside the rectangle.
uint32_t CountColours(const RgbaImage& picture, PixelRect rect);
// The darkest and the lightest luma inside the rectangle ({255, 0} when empty).
std::pair<int32_t, int32_t> LumaRange(const RgbaImage& picture, PixelRect rect);

// Pixels counted inside a rectangle, their box and their mean position.
struct PixelSet
{
    uint32_t count = 0;
    PixelRect box;
    float centreX = 0, centreY = 0;
};
// The pixels whose every channel lies within tolerance of the RGB colour
// (0xRRGGBB).
PixelSet MatchColour(const RgbaImage& picture, PixelRect rect, uint32_t rgb, int32_t tolerance);
// The pixels whose RGB differs between two pictures of one size (none when
// the sizes differ).
PixelSet Differ(const RgbaImage& a, const RgbaImage& b, PixelRect rect);

// A light panel: the light pixels (luma 160 and up) joined to a seed. Ink is
// a dark pixel (luma below 112) inside the panel's box; the mark is the
// orange choice cursor in the box's rows, within 16 pixels left or right of it.
struct Panel
{
    PixelRect box;
    // Ink on the box's outermost row or column: top, right, bottom, left. A
    // text that runs past the panel crosses its edge.
    uint32_t edgeInk[4] = {};
    // Bands of rows holding ink, top first ({first row, row after}).
    std::vector<std::pair<int32_t, int32_t>> lines;
    PixelSet mark;
};
// False when no light pixel lies within 8 pixels of the seed along its row.
bool FindPanel(const RgbaImage& picture, int32_t seedX, int32_t seedY, Panel* panel);

// One glyph of a line of text: a run of columns holding ink, cut at the
// columns without any. Its bitmap holds its box's rows, top first, '#' for
// ink and '.' for none.
struct Glyph
{
    PixelRect box;
    std::vector<std::string> rows;
};
// The glyphs of the pixels matching the colour (as MatchColour) in the
// rectangle, left to right.
std::vector<Glyph> SplitGlyphs(const RgbaImage& picture, PixelRect rect, uint32_t rgb, int32_t tolerance);

}  // namespace image

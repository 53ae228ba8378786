#pragma once

#include "platform/display/GeRasterTypes.h"

// Rasterization: the pixels a triangle or sprite covers, row by row, handed
// to the fragment stages a span at a time. Every pixel's value depends on the
// primitive and the pixel's position only, so drawing a primitive tile by
// tile gives the pixels of drawing it whole.
namespace plat::ge {

// The pixels a triangle may cover inside the target's clip box; false when
// it draws nothing (no area, not finite, out of range, outside the box).
bool TriangleBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Box* box);
// Draws the part of a triangle inside clip, the colour of provoking when the
// state shades flat. A pixel is covered when its centre is inside the
// triangle of the vertices' positions in 1/256 pixel, an edge through it
// counting for the triangle on its right or below (the top-left rule), so
// triangles sharing an edge draw each pixel along it once.
void Triangle(const Target& t, ScreenVertex a, ScreenVertex b, ScreenVertex c, const ScreenVertex& provoking,
              const Box& clip, uint64_t* pixels);

// The pixels a sprite covers inside the target's clip box; false when it
// draws nothing.
bool SpriteBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, Box* box);
// Draws the part of a sprite (two opposite corners; colour, depth and fog of
// the second) inside clip.
void Sprite(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const Box& clip, uint64_t* pixels);

}  // namespace plat::ge

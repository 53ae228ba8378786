#pragma once

#include <cstdint>

// A run of pixels of one row that a primitive covers, as the fragment stages
// see it: what rasterization interpolated for each pixel, what the stages
// work out from it, and which pixels are still alive. Each quantity is an
// array over the pixels, so the stages work four pixels at a time; the
// arrays reach past count to a whole four.
namespace plat::ge {

constexpr int32_t kSpanPixels = 64;

struct alignas(16) Span
{
    int32_t x = 0, y = 0, count = 0;  // pixels x .. x + count - 1 of row y
    bool uniform = false;             // every pixel's shaded colour is the same
    // The fragment colour (0..255 before texturing), then the shaded one.
    alignas(16) float r[kSpanPixels], g[kSpanPixels], b[kSpanPixels], a[kSpanPixels];
    // The sampled texel, 0..255.
    alignas(16) float tr[kSpanPixels], tg[kSpanPixels], tb[kSpanPixels], ta[kSpanPixels];
    alignas(16) float w0[kSpanPixels], w1[kSpanPixels], w2[kSpanPixels];  // barycentric weights
    alignas(16) float z[kSpanPixels];
    alignas(16) float u[kSpanPixels];
    alignas(16) float v[kSpanPixels];
    alignas(16) float fog[kSpanPixels] = {};
    alignas(16) int32_t depth[kSpanPixels];  // z as the depth buffer holds it
    alignas(16) int32_t live[kSpanPixels];   // −1: no test has dropped the pixel; 0 past count
};

}  // namespace plat::ge

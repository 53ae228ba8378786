#pragma once

#include "platform/display/GeRasterTypes.h"
#include "platform/display/GeSpan.h"

// Fragments: texturing, fog, the tests, blending, dithering and the writes to
// the colour and depth buffers. The reference functions work one fragment at
// a time with the state's switches in the way; the stages of a FragmentPath
// work a span at a time, each made for the state it is chosen for, and give
// the reference's bytes.
namespace plat::ge {

// The fragment colour after the texture function, doubling, clamping and fog
// (clear mode: the colour as it is). texel is the sampled texel when the
// target is textured.
Colour Shade(const Target& t, Colour f, const Colour& texel, float fog);

// One fragment at (x, y) inside the clip box with depth z and shaded colour
// c: the tests, blending, dithering and the writes.
void Fragment(const Target& t, int32_t x, int32_t y, float z, Colour c);

// The stages for t's state: every fragment through the reference functions
// in clear mode, or for every state when ReferenceFragments is on.
FragmentPath ChooseFragmentPath(const Target& t);

// Tests: every fragment through the reference functions (the specialised
// stages are compared against them).
void SetReferenceFragments(bool on);
bool ReferenceFragments();

}  // namespace plat::ge

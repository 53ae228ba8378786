#pragma once

#include "platform/display/GeEngine.h"
#include "platform/display/GeRasterTypes.h"
#include "platform/display/GeSpan.h"

// Texture sampling: the bound texture read from the registers, the level and
// filter a primitive samples, the reference sampler and the span samplers,
// one for each texel format and layout, chosen once a primitive.
namespace plat::ge {

uint32_t BitsPerTexel(uint32_t format);

// Reads the bound texture's levels, filters, wrap and palette format. False
// (with a diagnostic) when a level lies outside engine memory.
bool SetupTexture(const Engine& e, Texture* t);

// Whether a primitive's level of detail changes what it samples.
bool NeedsLevelOfDetail(const Texture& t);
// Level 0 with the magnifying filter.
TextureView BaseView(const Texture& t);
// The level and filter for a primitive of texels per pixel (area ratio)
// ratio: above one texel a pixel the minifying filter and, when mipmapped,
// the nearest level.
TextureView LevelView(const Texture& t, float ratio);

// The texel at level-0 coordinates (u, v), channels 0..255: the reference.
Colour Sample(const TextureView& view, float u, float v);

// Samples span.u and span.v of every pixel of the span into span.texel, with
// the values Sample gives.
using SpanSampler = void (*)(const TextureView& view, Span& span);
SpanSampler ChooseSampler(const TextureView& view);

}  // namespace plat::ge

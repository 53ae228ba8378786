#pragma once

#include "platform/display/GeCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// What the rasterizer's stages share: screen-space vertices, the state a
// primitive draws with (its target), pixel formats and the scalar helpers
// the reference paths and the specialised ones both use.
namespace plat::ge {

struct Colour
{
    float r, g, b, a;
};

struct ScreenVertex
{
    float x, y, z;  // pixels, depth units
    float invW;
    float u, v;        // divided by w
    float r, g, b, a;  // divided by w
    float fog;         // divided by w; 1 = no fog
};

// A rectangle of pixels, ends inclusive.
struct Box
{
    int32_t x0, y0, x1, y1;
};

// No limit beyond the target's own clip box.
constexpr Box kWholeTarget = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

// Primitives reaching past this many pixels from the origin are dropped
// (clipping against w keeps real geometry far inside it).
constexpr float kMaxCoordinate = 1 << 22;

template <typename T>
T Load(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

inline Colour Unpack8888(uint32_t c)
{
    return {float(c & 0xFF), float(c >> 8 & 0xFF), float(c >> 16 & 0xFF), float(c >> 24)};
}

inline uint32_t Expand5(uint32_t v) { return v << 3 | v >> 2; }
inline uint32_t Expand6(uint32_t v) { return v << 2 | v >> 4; }
inline uint32_t Expand4(uint32_t v) { return v << 4 | v; }

inline uint32_t Rgba5650(uint32_t p)
{
    return Expand5(p & 0x1F) | Expand6(p >> 5 & 0x3F) << 8 | Expand5(p >> 11 & 0x1F) << 16 | 0xFF000000u;
}
inline uint32_t Rgba5551(uint32_t p)
{
    return Expand5(p & 0x1F) | Expand5(p >> 5 & 0x1F) << 8 | Expand5(p >> 10 & 0x1F) << 16 |
           ((p & 0x8000) ? 0xFF000000u : 0);
}
inline uint32_t Rgba4444(uint32_t p)
{
    return Expand4(p & 0xF) | Expand4(p >> 4 & 0xF) << 8 | Expand4(p >> 8 & 0xF) << 16 | Expand4(p >> 12 & 0xF) << 24;
}

// Any pixel format to 8-8-8-8 (R in the low byte).
inline uint32_t ToRgba(uint32_t format, uint32_t p)
{
    switch (format) {
    case kGePixel5650:
        return Rgba5650(p);
    case kGePixel5551:
        return Rgba5551(p);
    case kGePixel4444:
        return Rgba4444(p);
    default:
        return p;
    }
}

inline uint32_t PackPixel(uint32_t format, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    switch (format) {
    case kGePixel5650:
        return r >> 3 | (g >> 2) << 5 | (b >> 3) << 11;
    case kGePixel5551:
        return r >> 3 | (g >> 3) << 5 | (b >> 3) << 10 | (a >= 128 ? 0x8000u : 0);
    case kGePixel4444:
        return r >> 4 | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12;
    default:
        return r | g << 8 | b << 16 | a << 24;
    }
}

// NaN gives 0.
inline float Clamp255(float v) { return v > 0 ? (v < 255 ? v : 255) : 0; }

// A depth value for the buffer, rounded to the nearest unit; NaN gives 0.
inline uint16_t DepthValue(float z) { return z > 0 ? uint16_t(z < 65534.5f ? z + 0.5f : 65535) : 0; }

// floor for the texel coordinates, without the library call.
inline int32_t FloorInt(float v)
{
    // Out-of-range and NaN coordinates would make the cast undefined.
    if (!(v > -1e6f && v < 1e6f))
        v = v >= 1e6f ? 1e6f : v <= -1e6f ? -1e6f : 0.0f;
    auto i = int32_t(v);
    return float(i) > v ? i - 1 : i;
}

inline bool Compare(uint32_t func, float a, float b)
{
    switch (func) {
    case kGeNever:
        return false;
    case kGeAlways:
        return true;
    case kGeEqual:
        return a == b;
    case kGeNotEqual:
        return a != b;
    case kGeLess:
        return a < b;
    case kGeLessEqual:
        return a <= b;
    case kGeGreater:
        return a > b;
    default:
        return a >= b;
    }
}

struct TextureLevel
{
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;  // that sampling may read
    uint32_t rowBytes = 0;
    int32_t width = 1, height = 1, bufferWidth = 0;
};

// The bound texture as the state holds it: every level, filters, wrap and
// palette.
struct Texture
{
    bool enabled = false;
    uint32_t format = 0;
    uint32_t bitsPerTexel = 16;
    bool swizzled = false;
    bool minLinear = false, magLinear = false, mipmapped = false;
    uint32_t lodMode = 0;
    float lodBias = 0;
    int32_t levelCount = 1;
    TextureLevel levels[8];
    bool clampU = false, clampV = false;
    uint32_t clutFormat = 0, clutShift = 0, clutMask = 0xFF, clutStart = 0;
    const uint8_t* clut = nullptr;
};

// The level a primitive samples and its filter. Texture coordinates stay in
// level-0 texels and are scaled by levelScale.
struct TextureView
{
    const Texture* texture = nullptr;
    const uint8_t* data = nullptr;
    int32_t width = 1, height = 1;
    uint32_t rowBytes = 0;
    float levelScaleU = 1, levelScaleV = 1;
    bool linear = false;
};

struct Target;
struct Span;

// The stages a primitive's fragments run through, chosen once for its state
// (GeFragment.h); null stages are not needed.
struct FragmentPath
{
    // Depth values of the span's pixels, and the depth range and depth tests.
    void (*depth)(const Target&, Span&) = nullptr;
    // Texture function, doubling, clamping and fog of the sampled texels.
    void (*shade)(const Target&, Span&) = nullptr;
    void (*alpha)(const Target&, Span&) = nullptr;
    // Blending, dithering, the colour write and the depth write.
    void (*write)(const Target&, Span&) = nullptr;
    // Every fragment through the reference functions.
    bool reference = true;
};

// Everything a pixel needs, fixed for one primitive.
struct Target
{
    uint8_t* colour = nullptr;
    uint8_t* depth = nullptr;
    // Ends of the rows the clip box reaches.
    uint8_t* colourEnd = nullptr;
    uint8_t* depthEnd = nullptr;
    uint32_t format = kGePixel8888;
    int32_t stride = 512, depthStride = 512;
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive clip box
    bool clearMode = false;
    uint32_t clearWhat = 0;
    bool depthTest = false, depthWrite = true;
    uint32_t depthFunc = kGeAlways;
    bool depthRange = false;
    float minZ = 0, maxZ = 65535;
    bool alphaTest = false;
    uint32_t alphaFunc = kGeAlways, alphaRef = 0, alphaMask = 0xFF;
    bool blend = false;
    uint32_t blendSrc = 0, blendDst = 0, blendOp = 0;
    Colour srcFix{}, dstFix{};
    bool dither = false;
    int8_t ditherMatrix[4][4] = {};
    bool fog = false;
    Colour fogColour{};
    bool smooth = true;
    uint32_t texFunc = 0;
    bool texAlpha = false, doubled = false;
    Colour envColour{};
    Texture texture;
    FragmentPath path;
};

}  // namespace plat::ge

#include "platform/display/GeEngine.h"
#include "platform/display/GeMemory.h"
#include "platform/display/GeWorkers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The rasterizer: vertex decoding, transform and lighting, clipping against
// w, and per-pixel texturing, tests, blending, dithering and buffer writes.
//
// Culling: with the cull order 1 (the system's setting) a triangle is front
// when its vertices run clockwise in frame-buffer coordinates (y down), which
// is counter-clockwise in the picture with y up; back faces are dropped.
// Order 0 reverses that. Every second triangle of a strip is reversed first.
// Sprites are never culled.
namespace plat::ge {
namespace {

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

struct ClipVertex
{
    float cx, cy, cz, cw;
    float u, v;
    Colour colour;
    float fog;
};

struct Layout
{
    uint32_t size = 0;
    uint32_t weightOff = 0, texOff = 0, colourOff = 0, normalOff = 0, posOff = 0;
    uint32_t weightType = 0, texType = 0, colourType = 0, normalType = 0, posType = 0;
    uint32_t weightCount = 0, indexType = 0;
    bool through = false;
};

uint32_t ElementSize(uint32_t type) { return type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 4 : 0; }

Layout MakeLayout(uint32_t vtype)
{
    Layout l;
    l.texType = vtype >> kGeVertexTexShift & 3;
    l.colourType = vtype >> kGeVertexColourShift & 7;
    l.normalType = vtype >> kGeVertexNormalShift & 3;
    l.posType = vtype >> kGeVertexPosShift & 3;
    l.weightType = vtype >> kGeVertexWeightShift & 3;
    l.indexType = vtype >> kGeVertexIndexShift & 3;
    l.weightCount = (vtype >> kGeVertexWeightCountShift & 7) + 1;
    l.through = (vtype & kGeVertexThrough) != 0;
    uint32_t offset = 0, align = 1;
    auto place = [&](uint32_t elementSize, uint32_t count, uint32_t* at) {
        if (elementSize == 0)
            return;
        offset = (offset + elementSize - 1) / elementSize * elementSize;
        *at = offset;
        offset += elementSize * count;
        align = std::max(align, elementSize);
    };
    if (l.weightType != 0)
        place(ElementSize(l.weightType), l.weightCount, &l.weightOff);
    place(ElementSize(l.texType), 2, &l.texOff);
    if (l.colourType >= 4)
        place(l.colourType == 7 ? 4 : 2, 1, &l.colourOff);
    place(ElementSize(l.normalType), 3, &l.normalOff);
    place(ElementSize(l.posType), 3, &l.posOff);
    l.size = (offset + align - 1) / align * align;
    return l;
}

template <typename T>
T Load(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Reads count elements of type as floats. Fixed-point values are scaled to
// about ±1 unless raw (screen coordinates).
void ReadElements(const uint8_t* p, uint32_t type, uint32_t count, bool isSigned, bool raw, float* out)
{
    for (uint32_t i = 0; i < count; ++i) {
        switch (type) {
        case 1:
            out[i] = isSigned ? float(Load<int8_t>(p + i)) : float(Load<uint8_t>(p + i));
            if (!raw)
                out[i] /= isSigned ? 127.0f : 128.0f;
            break;
        case 2:
            out[i] = isSigned ? float(Load<int16_t>(p + 2 * i)) : float(Load<uint16_t>(p + 2 * i));
            if (!raw)
                out[i] /= isSigned ? 32767.0f : 32768.0f;
            break;
        case 3:
            out[i] = Load<float>(p + 4 * i);
            break;
        default:
            out[i] = 0;
        }
    }
}

// floor for the texel coordinates, without the library call.
inline int32_t FloorInt(float v)
{
    // Out-of-range and NaN coordinates would make the cast undefined.
    if (!(v > -1e6f && v < 1e6f))
        v = v >= 1e6f ? 1e6f : v <= -1e6f ? -1e6f : 0.0f;
    auto i = int32_t(v);
    return float(i) > v ? i - 1 : i;
}

Colour Unpack8888(uint32_t c) { return {float(c & 0xFF), float(c >> 8 & 0xFF), float(c >> 16 & 0xFF), float(c >> 24)}; }

inline uint32_t Expand5(uint32_t v) { return v << 3 | v >> 2; }
inline uint32_t Expand6(uint32_t v) { return v << 2 | v >> 4; }
inline uint32_t Expand4(uint32_t v) { return v << 4 | v; }

// Any pixel format to 8-8-8-8 (R in the low byte).
inline uint32_t ToRgba(uint32_t format, uint32_t p)
{
    switch (format) {
    case kGePixel5650:
        return Expand5(p & 0x1F) | Expand6(p >> 5 & 0x3F) << 8 | Expand5(p >> 11 & 0x1F) << 16 | 0xFF000000u;
    case kGePixel5551:
        return Expand5(p & 0x1F) | Expand5(p >> 5 & 0x1F) << 8 | Expand5(p >> 10 & 0x1F) << 16 |
               ((p & 0x8000) ? 0xFF000000u : 0);
    case kGePixel4444:
        return Expand4(p & 0xF) | Expand4(p >> 4 & 0xF) << 8 | Expand4(p >> 8 & 0xF) << 16 |
               Expand4(p >> 12 & 0xF) << 24;
    default:
        return p;
    }
}

struct TextureLevel
{
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;  // that sampling may read
    uint32_t rowBytes = 0;
    int32_t width = 1, height = 1, bufferWidth = 0;
};

struct Texture
{
    bool enabled = false;
    // The level being sampled; texture coordinates stay in level-0 texels and
    // are scaled by levelScale.
    const uint8_t* data = nullptr;
    int32_t width = 1, height = 1, bufferWidth = 0;
    float levelScaleU = 1, levelScaleV = 1;
    uint32_t bitsPerTexel = 16, rowBytes = 0;  // of the level being sampled
    uint32_t format = 0;
    bool swizzled = false;
    bool linear = false;
    bool minLinear = false, magLinear = false, mipmapped = false;
    uint32_t lodMode = 0;
    float lodBias = 0;
    int32_t levelCount = 1;
    TextureLevel levels[8];
    bool clampU = false, clampV = false;
    uint32_t clutFormat = 0, clutShift = 0, clutMask = 0xFF, clutStart = 0;
    const uint8_t* clut = nullptr;
};

uint32_t BitsPerTexel(uint32_t format)
{
    switch (format) {
    case kGePixel8888:
    case kGePixelIndex32:
        return 32;
    case kGePixelIndex4:
        return 4;
    case kGePixelIndex8:
        return 8;
    default:
        return 16;
    }
}

// Bytes of a texture row, rounded up to whole bytes (an odd width of 4-bit
// texels still takes its last byte); swizzled rows are whole 16-byte blocks.
inline uint32_t RowBytes(const Texture& t, int32_t bufferWidth)
{
    uint32_t bytes = (uint32_t(bufferWidth) * t.bitsPerTexel + 7) / 8;
    return t.swizzled ? (bytes + 15) / 16 * 16 : bytes;
}

// Byte offset of texel (x, y). Swizzled textures are stored in blocks of 16
// bytes by 8 rows, blocks in row order.

inline uint32_t TexelByte(const Texture& t, uint32_t xBytes, uint32_t y, uint32_t rowBytes)
{
    if (!t.swizzled)
        return y * rowBytes + xBytes;
    uint32_t blocksPerRow = rowBytes / 16;
    return ((y >> 3) * blocksPerRow + (xBytes >> 4)) * 128 + (y & 7) * 16 + (xBytes & 15);
}

uint32_t ClutEntry(const Texture& t, uint32_t index)
{
    index = ((index >> t.clutShift) & t.clutMask) | (t.clutStart << 4);
    if (t.clutFormat == kGePixel8888)
        return Load<uint32_t>(t.clut + (index & 0xFF) * 4);
    return ToRgba(t.clutFormat, Load<uint16_t>(t.clut + (index & 0x1FF) * 2));
}

inline int32_t WrapU(const Texture& t, int32_t x)
{
    return t.clampU ? std::clamp(x, 0, t.width - 1) : x & (t.width - 1);
}

inline int32_t WrapV(const Texture& t, int32_t y)
{
    return t.clampV ? std::clamp(y, 0, t.height - 1) : y & (t.height - 1);
}

// The texel at (x, y), already inside the level.
inline uint32_t FetchAt(const Texture& t, int32_t x, int32_t y)
{
    if (t.format == kGePixel8888 && !t.swizzled)
        return Load<uint32_t>(t.data + size_t(y) * t.rowBytes + size_t(x) * 4);
    uint32_t xBytes = uint32_t(x) * t.bitsPerTexel / 8;
    const uint8_t* p = t.data + TexelByte(t, xBytes, uint32_t(y), t.rowBytes);
    switch (t.format) {
    case kGePixel5650:
    case kGePixel5551:
    case kGePixel4444:
        return ToRgba(t.format, Load<uint16_t>(p));
    case kGePixel8888:
        return Load<uint32_t>(p);
    case kGePixelIndex4:
        return ClutEntry(t, (x & 1) ? *p >> 4 : *p & 0xF);
    case kGePixelIndex8:
        return ClutEntry(t, *p);
    case kGePixelIndex16:
        return ClutEntry(t, Load<uint16_t>(p));
    default:
        return ClutEntry(t, Load<uint32_t>(p));
    }
}

inline uint32_t Fetch(const Texture& t, int32_t x, int32_t y) { return FetchAt(t, WrapU(t, x), WrapV(t, y)); }

Colour Sample(const Texture& t, float u, float v)
{
    u *= t.levelScaleU;
    v *= t.levelScaleV;
    if (!t.linear)
        return Unpack8888(Fetch(t, FloorInt(u), FloorInt(v)));
    float fu = u - 0.5f, fv = v - 0.5f;
    int32_t tx = FloorInt(fu), ty = FloorInt(fv);
    float ax = fu - float(tx), ay = fv - float(ty);
    int32_t col0 = WrapU(t, tx), col1 = WrapU(t, tx + 1), row0 = WrapV(t, ty), row1 = WrapV(t, ty + 1);
#if defined(__SSE2__)
    // The four channels side by side: the same operations in the same order
    // on each lane, so the same values as the scalar mix below.
    auto unpack = [](uint32_t c) {
        __m128i zero = _mm_setzero_si128();
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), zero), zero));
    };
    __m128 c00 = unpack(FetchAt(t, col0, row0)), c10 = unpack(FetchAt(t, col1, row0));
    __m128 c01 = unpack(FetchAt(t, col0, row1)), c11 = unpack(FetchAt(t, col1, row1));
    __m128 wx = _mm_set1_ps(ax), wx1 = _mm_set1_ps(1 - ax), wy = _mm_set1_ps(ay), wy1 = _mm_set1_ps(1 - ay);
    __m128 upper = _mm_add_ps(_mm_mul_ps(c00, wx1), _mm_mul_ps(c10, wx));
    __m128 lower = _mm_add_ps(_mm_mul_ps(c01, wx1), _mm_mul_ps(c11, wx));
    alignas(16) float mixed[4];
    _mm_store_ps(mixed, _mm_add_ps(_mm_mul_ps(upper, wy1), _mm_mul_ps(lower, wy)));
    return {mixed[0], mixed[1], mixed[2], mixed[3]};
#else
    Colour c00 = Unpack8888(FetchAt(t, col0, row0)), c10 = Unpack8888(FetchAt(t, col1, row0));
    Colour c01 = Unpack8888(FetchAt(t, col0, row1)), c11 = Unpack8888(FetchAt(t, col1, row1));
    auto mix = [&](float a, float b, float c, float d) {
        return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
#endif
}

// Whether a primitive's level of detail changes anything.
bool NeedsLevelOfDetail(const Texture& t) { return t.enabled && (t.mipmapped || t.minLinear != t.magLinear); }

// Chooses filter and level for a primitive whose texels per pixel (area
// ratio) is ratio: above one texel a pixel the minifying filter and, when
// mipmapped, the nearest level.
void ApplyLevelOfDetail(Texture* t, float ratio)
{
    float lod = t->lodBias;
    if (t->lodMode != 1)
        lod += ratio > 0 ? 0.5f * std::log2(ratio) : 0.0f;
    if (!(lod > 0)) {
        t->linear = t->magLinear;
        return;
    }
    lod = std::min(lod, 8.0f);
    t->linear = t->minLinear;
    if (!t->mipmapped)
        return;
    int32_t level = std::clamp(int32_t(lod + 0.5f), 0, t->levelCount - 1);
    const TextureLevel& l = t->levels[level];
    t->data = l.data;
    t->levelScaleU = float(l.width) / float(t->levels[0].width);
    t->levelScaleV = float(l.height) / float(t->levels[0].height);
    t->width = l.width;
    t->height = l.height;
    t->bufferWidth = l.bufferWidth;
    t->rowBytes = RowBytes(*t, l.bufferWidth);
}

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
};

// A rectangle of pixels, ends inclusive.
struct Box
{
    int32_t x0, y0, x1, y1;
};

// No limit beyond the target's own clip box.
constexpr Box kWholeTarget = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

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

// NaN gives 0.
inline float Clamp255(float v) { return v > 0 ? (v < 255 ? v : 255) : 0; }

// A depth value for the buffer; NaN gives 0.
// A depth value for the buffer, rounded to the nearest unit; NaN gives 0.
inline uint16_t DepthValue(float z) { return z > 0 ? uint16_t(z < 65534.5f ? z + 0.5f : 65535) : 0; }

void BlendFactor(uint32_t code, bool source, const Colour& s, const Colour& d, const Colour& fix, float out[3])
{
    float f;
    switch (code) {
    case 0: {
        const Colour& c = source ? d : s;
        out[0] = c.r / 255;
        out[1] = c.g / 255;
        out[2] = c.b / 255;
        return;
    }
    case 1: {
        const Colour& c = source ? d : s;
        out[0] = 1 - c.r / 255;
        out[1] = 1 - c.g / 255;
        out[2] = 1 - c.b / 255;
        return;
    }
    case 2:
        f = s.a / 255;
        break;
    case 3:
        f = 1 - s.a / 255;
        break;
    case 4:
        f = d.a / 255;
        break;
    case 5:
        f = 1 - d.a / 255;
        break;
    case 6:
        f = std::min(1.0f, 2 * s.a / 255);
        break;
    case 7:
        f = std::max(0.0f, 1 - 2 * s.a / 255);
        break;
    case 8:
        f = std::min(1.0f, 2 * d.a / 255);
        break;
    case 9:
        f = std::max(0.0f, 1 - 2 * d.a / 255);
        break;
    default:
        out[0] = fix.r / 255;
        out[1] = fix.g / 255;
        out[2] = fix.b / 255;
        return;
    }
    out[0] = out[1] = out[2] = f;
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

// One fragment at (x, y) with depth z and colour c (0..255, before texturing
// already applied), after the scissor box. Inlined into the pixel loops,
// where the state's tests fold into the loop.
[[gnu::always_inline]] inline void Fragment(const Target& t, int32_t x, int32_t y, float z, Colour c)
{
    bool wide = t.format == kGePixel8888;
    uint8_t* pixel = t.colour + (size_t(y) * uint32_t(t.stride) + uint32_t(x)) * (wide ? 4 : 2);
    uint8_t* depth = t.depth != nullptr ? t.depth + (size_t(y) * uint32_t(t.depthStride) + uint32_t(x)) * 2 : nullptr;
    uint16_t zValue = DepthValue(z);

    if (t.clearMode) {
        uint32_t old = wide ? Load<uint32_t>(pixel) : Load<uint16_t>(pixel);
        uint32_t oldRgba = ToRgba(t.format, old);
        uint32_t value;
        Colour o = Unpack8888(oldRgba);
        Colour n = (t.clearWhat & 1) ? c : o;
        n.a = (t.clearWhat & 2) ? c.a : o.a;
        value = PackPixel(t.format, uint32_t(n.r), uint32_t(n.g), uint32_t(n.b), uint32_t(n.a));
        if (wide)
            std::memcpy(pixel, &value, 4);
        else {
            auto v16 = uint16_t(value);
            std::memcpy(pixel, &v16, 2);
        }
        if ((t.clearWhat & 4) && depth != nullptr)
            std::memcpy(depth, &zValue, 2);
        return;
    }

    if (t.alphaTest && !Compare(t.alphaFunc, float(uint32_t(c.a) & t.alphaMask), float(t.alphaRef & t.alphaMask)))
        return;
    // The range test works on the buffer's units, so the ends of the range are
    // reachable despite interpolation error.
    if (t.depthRange && (float(zValue) < t.minZ || float(zValue) > t.maxZ))
        return;
    if (t.depthTest && depth != nullptr && !Compare(t.depthFunc, float(zValue), float(Load<uint16_t>(depth))))
        return;

    // Only blending and the stencil in the alpha channel need the old pixel.
    uint32_t oldRgba = 0;
    if (t.blend || t.format != kGePixel5650)
        oldRgba = ToRgba(t.format, wide ? Load<uint32_t>(pixel) : Load<uint16_t>(pixel));
    Colour out = c;
    if (t.blend) {
        Colour d = Unpack8888(oldRgba);
        float sf[3], df[3];
        BlendFactor(t.blendSrc, true, c, d, t.srcFix, sf);
        BlendFactor(t.blendDst, false, c, d, t.dstFix, df);
        float s[3] = {c.r * sf[0], c.g * sf[1], c.b * sf[2]};
        float e[3] = {d.r * df[0], d.g * df[1], d.b * df[2]};
        float sc[3] = {c.r, c.g, c.b}, dc[3] = {d.r, d.g, d.b};
        float r[3];
        for (int i = 0; i < 3; ++i) {
            switch (t.blendOp) {
            case 1:
                r[i] = s[i] - e[i];
                break;
            case 2:
                r[i] = e[i] - s[i];
                break;
            case 3:
                r[i] = std::min(sc[i], dc[i]);
                break;
            case 4:
                r[i] = std::max(sc[i], dc[i]);
                break;
            case 5:
                r[i] = std::fabs(sc[i] - dc[i]);
                break;
            default:
                r[i] = s[i] + e[i];
                break;
            }
        }
        out = {r[0], r[1], r[2], c.a};
    }
    int32_t dv = t.dither ? t.ditherMatrix[y & 3][x & 3] : 0;
    auto channel = [dv](float v) {
        int32_t i = v > 0 ? (v < 255 ? int32_t(v + 0.5f) : 255) : 0;
        i += dv;
        return uint32_t(i < 0 ? 0 : i > 255 ? 255 : i);
    };
    // The alpha channel holds the stencil: drawing leaves it alone.
    uint32_t value = PackPixel(t.format, channel(out.r), channel(out.g), channel(out.b), oldRgba >> 24);
    if (wide)
        std::memcpy(pixel, &value, 4);
    else {
        auto v16 = uint16_t(value);
        std::memcpy(pixel, &v16, 2);
    }
    if (t.depthWrite && depth != nullptr)
        std::memcpy(depth, &zValue, 2);
}

[[gnu::always_inline]] inline Colour Shade(const Target& t, Colour f, float u, float v, float fog)
{
    // Clear mode writes the vertex colour as it is.
    if (t.clearMode)
        return f;
    if (t.texture.enabled) {
        Colour x = Sample(t.texture, u, v);
        Colour o;
        switch (t.texFunc) {
        case 1:  // decal
            if (t.texAlpha) {
                o = {(x.r * x.a + f.r * (255 - x.a)) / 255, (x.g * x.a + f.g * (255 - x.a)) / 255,
                     (x.b * x.a + f.b * (255 - x.a)) / 255, f.a};
            } else {
                o = {x.r, x.g, x.b, f.a};
            }
            break;
        case 2: {  // blend with the environment colour
            const Colour& e = t.envColour;
            o = {(f.r * (255 - x.r) + e.r * x.r) / 255, (f.g * (255 - x.g) + e.g * x.g) / 255,
                 (f.b * (255 - x.b) + e.b * x.b) / 255, t.texAlpha ? x.a * f.a / 255 : f.a};
            break;
        }
        case 3:  // replace
            o = {x.r, x.g, x.b, t.texAlpha ? x.a : f.a};
            break;
        case 4:  // add
            o = {f.r + x.r, f.g + x.g, f.b + x.b, t.texAlpha ? x.a * f.a / 255 : f.a};
            break;
        default:  // modulate
            o = {x.r * f.r / 255, x.g * f.g / 255, x.b * f.b / 255, t.texAlpha ? x.a * f.a / 255 : f.a};
            break;
        }
        f = o;
    }
    if (t.doubled) {
        f.r *= 2;
        f.g *= 2;
        f.b *= 2;
    }
    f.r = Clamp255(f.r);
    f.g = Clamp255(f.g);
    f.b = Clamp255(f.b);
    f.a = Clamp255(f.a);
    if (t.fog) {
        float k = std::clamp(fog, 0.0f, 1.0f);
        f.r = f.r * k + t.fogColour.r * (1 - k);
        f.g = f.g * k + t.fogColour.g * (1 - k);
        f.b = f.b * k + t.fogColour.b * (1 - k);
    }
    return f;
}

// Primitives reaching past this many pixels from the origin are dropped
// (clipping against w keeps real geometry far inside it).
constexpr float kMaxCoordinate = 1 << 22;

inline float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top-left rule for a triangle with positive area in y-down coordinates.
inline bool IsTopLeft(const ScreenVertex& a, const ScreenVertex& b)
{
    float dy = b.y - a.y, dx = b.x - a.x;
    return (dy < 0) || (dy == 0 && dx > 0);
}

// The pixels a triangle may cover inside the target's clip box; false when
// it draws nothing (no area, not finite, out of range, outside the box).
bool TriangleBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Box* box)
{
    float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    if (area == 0 || !std::isfinite(area))
        return false;
    for (const ScreenVertex* v : {&a, &b, &c})
        if (!(std::fabs(v->x) < kMaxCoordinate && std::fabs(v->y) < kMaxCoordinate))
            return false;
    box->x0 = std::max(t.x0, int32_t(std::floor(std::min({a.x, b.x, c.x}))));
    box->x1 = std::min(t.x1, int32_t(std::ceil(std::max({a.x, b.x, c.x}))));
    box->y0 = std::max(t.y0, int32_t(std::floor(std::min({a.y, b.y, c.y}))));
    box->y1 = std::min(t.y1, int32_t(std::ceil(std::max({a.y, b.y, c.y}))));
    return box->x0 <= box->x1 && box->y0 <= box->y1;
}

// Draws the part of a triangle inside clip. Every pixel's value depends on
// the triangle and the pixel's position only, so drawing a primitive tile by
// tile gives the pixels of drawing it whole.
void Triangle(const Target& target, ScreenVertex a, ScreenVertex b, ScreenVertex c, const ScreenVertex& provoking,
              const Box& clip, uint64_t* pixels)
{
    Box bounds;
    if (!TriangleBounds(target, a, b, c, &bounds))
        return;
    float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    Target withLevel;
    const Target* chosen = &target;
    if (NeedsLevelOfDetail(target.texture)) {
        auto texel = [](const ScreenVertex& s, float* u, float* v) {
            float w = s.invW != 0 ? 1 / s.invW : 0;
            *u = s.u * w;
            *v = s.v * w;
        };
        float u0, v0, u1, v1, u2, v2;
        texel(a, &u0, &v0);
        texel(b, &u1, &v1);
        texel(c, &u2, &v2);
        float texelArea = std::fabs((u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0));
        withLevel = target;
        ApplyLevelOfDetail(&withLevel.texture, texelArea / std::fabs(area));
        chosen = &withLevel;
    }
    const Target& t = *chosen;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    int32_t minX = std::max(bounds.x0, clip.x0), maxX = std::min(bounds.x1, clip.x1);
    int32_t minY = std::max(bounds.y0, clip.y0), maxY = std::min(bounds.y1, clip.y1);
    if (minX > maxX || minY > maxY)
        return;
    // Edge function of the edge opposite each vertex, as signed area.
    bool tl0 = IsTopLeft(b, c), tl1 = IsTopLeft(c, a), tl2 = IsTopLeft(a, b);
    float inv = 1.0f / area;
    // Screen-space primitives (and 2D passes) need no per-pixel divide.
    bool affine = a.invW == b.invW && a.invW == c.invW;
    float constantW = a.invW != 0 ? 1.0f / a.invW : 0;
    // One colour over the whole triangle (full-screen passes, flat fills).
    bool sameColour = affine && a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                      a.a == b.a && a.a == c.a;
    Colour flatColour = {a.r * constantW, a.g * constantW, a.b * constantW, a.a * constantW};
    // Untextured and unfogged, such a triangle shades every pixel alike.
    bool flatShaded = sameColour && !t.texture.enabled && !t.fog;
    Colour flatShade = flatShaded ? Shade(t, flatColour, 0, 0, 1) : flatColour;
    for (int32_t y = minY; y <= maxY; ++y) {
        float py = float(y) + 0.5f;
        for (int32_t x = minX; x <= maxX; ++x) {
            float px = float(x) + 0.5f;
            float w0 = Edge(b.x, b.y, c.x, c.y, px, py);
            float w1 = Edge(c.x, c.y, a.x, a.y, px, py);
            float w2 = Edge(a.x, a.y, b.x, b.y, px, py);
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2))
                continue;
            w0 *= inv;
            w1 *= inv;
            w2 *= inv;
            float z = a.z * w0 + b.z * w1 + c.z * w2;
            if (flatShaded) {
                Fragment(t, x, y, z, flatShade);
                ++*pixels;
                continue;
            }
            float rw = constantW;
            if (!affine) {
                float iw = a.invW * w0 + b.invW * w1 + c.invW * w2;
                rw = iw != 0 ? 1.0f / iw : 0;
            }
            float u = (a.u * w0 + b.u * w1 + c.u * w2) * rw;
            float v = (a.v * w0 + b.v * w1 + c.v * w2) * rw;
            Colour col;
            if (sameColour) {
                col = flatColour;
            } else if (t.smooth) {
                col = {(a.r * w0 + b.r * w1 + c.r * w2) * rw, (a.g * w0 + b.g * w1 + c.g * w2) * rw,
                       (a.b * w0 + b.b * w1 + c.b * w2) * rw, (a.a * w0 + b.a * w1 + c.a * w2) * rw};
            } else {
                float pw = provoking.invW != 0 ? 1.0f / provoking.invW : 0;
                col = {provoking.r * pw, provoking.g * pw, provoking.b * pw, provoking.a * pw};
            }
            float fog = (a.fog * w0 + b.fog * w1 + c.fog * w2) * rw;
            Fragment(t, x, y, z, Shade(t, col, u, v, fog));
            ++*pixels;
        }
    }
}

// The frame-end copy: an unswizzled 8-8-8-8 texture one texel a pixel,
// modulated by white (or replaced), without tests, blending or depth writes.
// Gives the same pixels as the general path; false when it does not apply.
// minX..maxY is the whole sprite, which decides whether the copy applies;
// only the part inside clip is drawn.
bool CopySprite(const Target& t, const Colour& colour, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, float u0,
                float v0, float du, float dv, const Box& clip)
{
    const Texture& tex = t.texture;
    bool white = colour.r == 255 && colour.g == 255 && colour.b == 255;
    if (t.clearMode || !tex.enabled || tex.linear || tex.swizzled || tex.format != kGePixel8888 || du != 1 || dv != 1 ||
        t.blend || t.alphaTest || t.depthTest || (t.depthWrite && t.depth != nullptr) || t.fog || t.doubled ||
        t.texAlpha || !((t.texFunc == 0 && white) || t.texFunc == 3) || minX > maxX || minY > maxY)
        return false;
    int32_t tx0 = FloorInt(u0), ty0 = FloorInt(v0);
    if (tx0 < 0 || ty0 < 0 || tx0 + (maxX - minX) >= tex.width || ty0 + (maxY - minY) >= tex.height)
        return false;
    bool wide = t.format == kGePixel8888;
    int32_t fromX = std::max(minX, clip.x0), toX = std::min(maxX, clip.x1);
    for (int32_t y = std::max(minY, clip.y0); y <= std::min(maxY, clip.y1); ++y) {
        const uint8_t* source =
            tex.data + (size_t(ty0 + (y - minY)) * uint32_t(tex.bufferWidth) + uint32_t(tx0 + (fromX - minX))) * 4;
        uint8_t* row = t.colour + size_t(y) * uint32_t(t.stride) * (wide ? 4 : 2);
        const int8_t* dither = t.ditherMatrix[y & 3];
        for (int32_t x = fromX; x <= toX; ++x, source += 4) {
            int32_t d = t.dither ? dither[x & 3] : 0;
            auto channel = [d](uint8_t v) {
                int32_t i = int32_t(v) + d;
                return uint32_t(i < 0 ? 0 : i > 255 ? 255 : i);
            };
            uint32_t r = channel(source[0]), g = channel(source[1]), bl = channel(source[2]);
            if (wide) {
                // The alpha channel (the stencil) stays.
                uint8_t* p = row + size_t(x) * 4;
                p[0] = uint8_t(r);
                p[1] = uint8_t(g);
                p[2] = uint8_t(bl);
            } else {
                uint8_t* p = row + size_t(x) * 2;
                uint32_t alpha = t.format == kGePixel5650 ? 0 : ToRgba(t.format, Load<uint16_t>(p)) >> 24;
                auto v16 = uint16_t(PackPixel(t.format, r, g, bl, alpha));
                std::memcpy(p, &v16, 2);
            }
        }
    }
    return true;
}

// The pixels a sprite covers inside the target's clip box; false when it
// draws nothing.
bool SpriteBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, Box* box)
{
    for (const ScreenVertex* v : {&a, &b})
        if (!(std::fabs(v->x) < kMaxCoordinate && std::fabs(v->y) < kMaxCoordinate))
            return false;
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (right - left <= 0 || bottom - top <= 0)
        return false;
    box->x0 = std::max(t.x0, int32_t(std::ceil(left - 0.5f)));
    box->x1 = std::min(t.x1, int32_t(std::ceil(right - 0.5f)) - 1);
    box->y0 = std::max(t.y0, int32_t(std::ceil(top - 0.5f)));
    box->y1 = std::min(t.y1, int32_t(std::ceil(bottom - 0.5f)) - 1);
    return box->x0 <= box->x1 && box->y0 <= box->y1;
}

// Draws the part of a sprite inside clip; like triangles, tile by tile gives
// the pixels of the whole.
void Sprite(const Target& target, const ScreenVertex& a, const ScreenVertex& b, const Box& clip, uint64_t* pixels)
{
    Box bounds;
    if (!SpriteBounds(target, a, b, &bounds))
        return;
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // Corners keep their texture coordinates whichever way round they are given.
    float uL = a.x <= b.x ? a.u : b.u, uR = a.x <= b.x ? b.u : a.u;
    float vT = a.y <= b.y ? a.v : b.v, vB = a.y <= b.y ? b.v : a.v;
    float aw = a.invW != 0 ? 1 / a.invW : 1, bw = b.invW != 0 ? 1 / b.invW : 1;
    uL *= (a.x <= b.x ? aw : bw);
    uR *= (a.x <= b.x ? bw : aw);
    vT *= (a.y <= b.y ? aw : bw);
    vB *= (a.y <= b.y ? bw : aw);
    int32_t minX = bounds.x0, maxX = bounds.x1, minY = bounds.y0, maxY = bounds.y1;
    // The part drawn here.
    int32_t fromX = std::max(minX, clip.x0), toX = std::min(maxX, clip.x1);
    int32_t fromY = std::max(minY, clip.y0), toY = std::min(maxY, clip.y1);
    if (fromX > toX || fromY > toY)
        return;
    uint64_t drawn = uint64_t(toX - fromX + 1) * uint64_t(toY - fromY + 1);
    Colour col = {b.r * bw, b.g * bw, b.b * bw, b.a * bw};
    float du = (uR - uL) / (right - left), dv = (vB - vT) / (bottom - top);
    Target withLevel;
    const Target* chosen = &target;
    if (NeedsLevelOfDetail(target.texture)) {
        withLevel = target;
        ApplyLevelOfDetail(&withLevel.texture, std::fabs(du * dv));
        chosen = &withLevel;
    }
    const Target& t = *chosen;
    if (t.clearMode) {
        bool aligned =
            (reinterpret_cast<uintptr_t>(t.colour) & 3) == 0 && (reinterpret_cast<uintptr_t>(t.depth) & 1) == 0;
        bool whole = aligned && ((t.clearWhat & 3) == 3 || ((t.clearWhat & 1) && t.format == kGePixel5650));
        uint16_t z = DepthValue(b.z);
        uint32_t value = PackPixel(t.format, uint32_t(Clamp255(col.r)), uint32_t(Clamp255(col.g)),
                                   uint32_t(Clamp255(col.b)), uint32_t(Clamp255(col.a)));
        // 8-8-8-8 without the stencil: the colour bytes change and alpha stays
        // (or nothing changes when only depth is cleared), as a fragment does.
        bool keepAlpha = aligned && !whole && (t.clearWhat & 2) == 0 && t.format == kGePixel8888;
        uint32_t rgb = (t.clearWhat & 1) ? uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16 : 0;
        for (int32_t y = fromY; y <= toY; ++y) {
            if (keepAlpha) {
                if (t.clearWhat & 1) {
                    auto* row = reinterpret_cast<uint32_t*>(t.colour + size_t(y) * uint32_t(t.stride) * 4);
                    for (int32_t x = fromX; x <= toX; ++x)
                        row[x] = rgb | (row[x] & 0xFF000000u);
                }
                if ((t.clearWhat & 4) && t.depth != nullptr) {
                    auto* depthRow = reinterpret_cast<uint16_t*>(t.depth + size_t(y) * uint32_t(t.depthStride) * 2);
                    std::fill(depthRow + fromX, depthRow + toX + 1, z);
                }
            } else if (whole) {
                // Colour and stencil together: one value for the whole row.
                if (t.format == kGePixel8888) {
                    auto* row = reinterpret_cast<uint32_t*>(t.colour + size_t(y) * uint32_t(t.stride) * 4);
                    std::fill(row + fromX, row + toX + 1, value);
                } else {
                    auto* row = reinterpret_cast<uint16_t*>(t.colour + size_t(y) * uint32_t(t.stride) * 2);
                    std::fill(row + fromX, row + toX + 1, uint16_t(value));
                }
                if ((t.clearWhat & 4) && t.depth != nullptr) {
                    auto* depthRow = reinterpret_cast<uint16_t*>(t.depth + size_t(y) * uint32_t(t.depthStride) * 2);
                    std::fill(depthRow + fromX, depthRow + toX + 1, z);
                }
            } else {
                for (int32_t x = fromX; x <= toX; ++x)
                    Fragment(t, x, y, b.z, col);
            }
        }
        *pixels += drawn;
        return;
    }
    // One texel a pixel at texel centres: bilinear filtering gives the texel
    // itself, so sample without it.
    Target nearest;
    const Target* use = &t;
    if (t.texture.enabled && t.texture.linear && du == 1 && dv == 1 &&
        uL + (float(minX) + 0.5f - left) == std::floor(uL + (float(minX) + 0.5f - left)) + 0.5f &&
        vT + (float(minY) + 0.5f - top) == std::floor(vT + (float(minY) + 0.5f - top)) + 0.5f) {
        nearest = t;
        nearest.texture.linear = false;
        use = &nearest;
    }
    if (CopySprite(*use, col, minX, maxX, minY, maxY, uL + (float(minX) + 0.5f - left) * du,
                   vT + (float(minY) + 0.5f - top) * dv, du, dv, clip)) {
        *pixels += drawn;
        return;
    }
    for (int32_t y = fromY; y <= toY; ++y) {
        float v = vT + (float(y) + 0.5f - top) * dv;
        for (int32_t x = fromX; x <= toX; ++x) {
            float u = uL + (float(x) + 0.5f - left) * du;
            Fragment(*use, x, y, b.z, Shade(*use, col, u, v, b.fog * bw));
            ++*pixels;
        }
    }
}

void Transform3x4(const float* m, const float in[3], float w, float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * m[c] + in[1] * m[3 + c] + in[2] * m[6 + c] + w * m[9 + c];
}

Colour ShadeVertex(const Engine& e, const float pos[3], const float normal[3], const Colour& vertex, bool hasColour)
{
    uint32_t cm = hasColour ? e.reg[kGeColourMaterial] & 7 : 0;
    Colour matAmb = Unpack8888((e.reg[kGeMaterialAmbient] & 0xFFFFFF) | (e.reg[kGeMaterialAlpha] & 0xFF) << 24);
    Colour matDiff = Unpack8888(e.reg[kGeMaterialDiffuse] & 0xFFFFFF);
    Colour matSpec = Unpack8888(e.reg[kGeMaterialSpecular] & 0xFFFFFF);
    if (cm & 1)
        matAmb = vertex;
    if (cm & 2)
        matDiff = vertex;
    if (cm & 4)
        matSpec = vertex;
    Colour amb = Unpack8888((e.reg[kGeAmbientColour] & 0xFFFFFF) | (e.reg[kGeAmbientAlpha] & 0xFF) << 24);
    float r = amb.r * matAmb.r / 255, g = amb.g * matAmb.g / 255, b = amb.b * matAmb.b / 255;
    float n[3] = {normal[0], normal[1], normal[2]};
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0) {
        n[0] /= len;
        n[1] /= len;
        n[2] /= len;
    }
    if (Enabled(e, kGeReverseNormals)) {
        n[0] = -n[0];
        n[1] = -n[1];
        n[2] = -n[2];
    }
    float power = Float(e, kGeSpecularPower);
    for (int i = 0; i < 4; ++i) {
        if (!Enabled(e, uint8_t(kGeLight0Enable + i)))
            continue;
        const ge::Light& l = e.lights[i];
        float L[3], att = 1;
        if (l.type == 0) {
            float d[3] = {l.param[kGeLightDirX], l.param[kGeLightDirY], l.param[kGeLightDirZ]};
            Transform3x4(e.view, d, 0, L);
        } else {
            float p[3] = {l.param[kGeLightPosX], l.param[kGeLightPosY], l.param[kGeLightPosZ]}, pv[3];
            Transform3x4(e.view, p, 1, pv);
            for (int k = 0; k < 3; ++k)
                L[k] = pv[k] - pos[k];
            float dist = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
            float q =
                l.param[kGeLightAttConst] + l.param[kGeLightAttLinear] * dist + l.param[kGeLightAttQuad] * dist * dist;
            att = q > 0 ? std::min(1.0f, 1 / q) : 1;
        }
        float ll = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        if (ll > 0) {
            L[0] /= ll;
            L[1] /= ll;
            L[2] /= ll;
        }
        if (l.type == 2) {
            float d[3] = {l.param[kGeLightDirX], l.param[kGeLightDirY], l.param[kGeLightDirZ]}, dv[3];
            Transform3x4(e.view, d, 0, dv);
            float dl = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
            float cosine = dl > 0 ? -(L[0] * dv[0] + L[1] * dv[1] + L[2] * dv[2]) / dl : 0;
            att *=
                cosine >= l.param[kGeLightSpotCutoff] ? std::pow(std::max(cosine, 0.0f), l.param[kGeLightSpotExp]) : 0;
        }
        float diffuse = std::max(0.0f, n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
        Colour la = Unpack8888(l.ambient), ld = Unpack8888(l.diffuse), ls = Unpack8888(l.specular);
        r += att * (la.r * matAmb.r + ld.r * matDiff.r * diffuse) / 255;
        g += att * (la.g * matAmb.g + ld.g * matDiff.g * diffuse) / 255;
        b += att * (la.b * matAmb.b + ld.b * matDiff.b * diffuse) / 255;
        if ((l.components & 4) && diffuse > 0) {
            float h[3] = {L[0], L[1], L[2] + 1};
            float hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
            float s = hl > 0 ? std::max(0.0f, (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / hl) : 0;
            s = std::pow(s, power);
            r += att * s * ls.r * matSpec.r / 255;
            g += att * s * ls.g * matSpec.g / 255;
            b += att * s * ls.b * matSpec.b / 255;
        }
    }
    // A translucent ambient light makes every lit vertex translucent.
    return {Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(matAmb.a * amb.a / 255)};
}

bool SetupTarget(const Engine& e, Target* t, bool through)
{
    const uint32_t* r = e.reg;
    uint8_t* vram = static_cast<uint8_t*>(GeEdramGetAddr());
    t->format = r[kGeFrameBufFormat] & 3;
    t->stride = int32_t(r[kGeFrameBufWidth] & 0x7FC);
    t->depthStride = int32_t(r[kGeDepthBufWidth] & 0x7FC);
    uint32_t fb = (r[kGeFrameBufAddr] & 0xFFFFFF) | (r[kGeFrameBufWidth] >> 16 & 0xF) << 24;
    uint32_t zb = (r[kGeDepthBufAddr] & 0xFFFFFF) | (r[kGeDepthBufWidth] >> 16 & 0xF) << 24;
    if (t->stride == 0 || vram == nullptr)
        return false;
    // Frame and depth buffers are offsets into video memory; the drawable
    // rows are those that fit.
    uint32_t bpp = t->format == kGePixel8888 ? 4 : 2;
    uint32_t fbRows = fb < kGeVideoMemorySize ? (kGeVideoMemorySize - fb) / (uint32_t(t->stride) * bpp) : 0;
    if (fbRows == 0)
        return false;
    t->colour = vram + fb;
    uint32_t rows = std::min(fbRows, 1024u);
    if (t->depthStride != 0 && zb < kGeVideoMemorySize) {
        uint32_t zRows = (kGeVideoMemorySize - zb) / (uint32_t(t->depthStride) * 2);
        t->depth = vram + zb;
        rows = std::min(rows, zRows);
    }
    int32_t sx0 = int32_t(r[kGeScissorStart] & 0x3FF), sy0 = int32_t(r[kGeScissorStart] >> 10 & 0x3FF);
    int32_t sx1 = int32_t(r[kGeScissorEnd] & 0x3FF), sy1 = int32_t(r[kGeScissorEnd] >> 10 & 0x3FF);
    int32_t rx0 = int32_t(r[kGeRegionStart] & 0x3FF), ry0 = int32_t(r[kGeRegionStart] >> 10 & 0x3FF);
    int32_t rx1 = int32_t(r[kGeRegionEnd] & 0x3FF), ry1 = int32_t(r[kGeRegionEnd] >> 10 & 0x3FF);
    if (r[kGeRegionEnd] == 0) {
        rx1 = 1023;
        ry1 = 1023;
    }
    t->x0 = std::max({sx0, rx0, 0});
    t->y0 = std::max({sy0, ry0, 0});
    t->x1 = std::min({sx1, rx1, t->stride - 1, t->depth ? t->depthStride - 1 : 1023});
    t->y1 = std::min({sy1, ry1, int32_t(rows) - 1});
    if (t->y1 >= 0) {
        t->colourEnd = t->colour + size_t(t->y1 + 1) * uint32_t(t->stride) * bpp;
        if (t->depth != nullptr)
            t->depthEnd = t->depth + size_t(t->y1 + 1) * uint32_t(t->depthStride) * 2;
    }
    t->clearMode = (r[kGeClearMode] & 1) != 0;
    t->clearWhat = r[kGeClearMode] >> 8 & 7;
    t->depthTest = Enabled(e, kGeDepthTestEnable);
    t->depthWrite = (r[kGeDepthMask] & 1) == 0;
    t->depthFunc = r[kGeDepthFunc] & 7;
    t->depthRange = !through;
    t->minZ = float(r[kGeMinZ] & 0xFFFF);
    t->maxZ = float(r[kGeMaxZ] & 0xFFFF);
    if (r[kGeMaxZ] == 0 && r[kGeMinZ] == 0)
        t->maxZ = 65535;
    t->alphaTest = Enabled(e, kGeAlphaTestEnable);
    t->alphaFunc = r[kGeAlphaFunc] & 7;
    t->alphaRef = r[kGeAlphaFunc] >> 8 & 0xFF;
    t->alphaMask = r[kGeAlphaFunc] >> 16 & 0xFF;
    t->blend = Enabled(e, kGeBlendEnable);
    t->blendSrc = r[kGeBlendMode] & 0xF;
    t->blendDst = r[kGeBlendMode] >> 4 & 0xF;
    t->blendOp = r[kGeBlendMode] >> 8 & 7;
    t->srcFix = Unpack8888(r[kGeBlendSrcFix]);
    t->dstFix = Unpack8888(r[kGeBlendDstFix]);
    t->dither = Enabled(e, kGeDitherEnable) && t->format != kGePixel8888;
    std::memcpy(t->ditherMatrix, e.dither, sizeof(e.dither));
    t->fog = Enabled(e, kGeFogEnable) && !through;
    t->fogColour = Unpack8888(r[kGeFogColour]);
    t->smooth = (r[kGeShadeModel] & 1) != 0;
    t->texFunc = r[kGeTexFunc] & 7;
    t->texAlpha = (r[kGeTexFunc] >> 8 & 1) != 0;
    t->doubled = (r[kGeTexFunc] >> 16 & 1) != 0;
    t->envColour = Unpack8888(r[kGeTexEnvColour]);
    return true;
}

bool SetupTexture(const Engine& e, Texture* t)
{
    const uint32_t* r = e.reg;
    t->enabled = Enabled(e, kGeTextureEnable);
    if (!t->enabled)
        return true;
    t->format = r[kGeTexFormat] & 7;
    t->swizzled = (r[kGeTexMode] & 1) != 0;
    t->levelCount = int32_t(r[kGeTexMode] >> 16 & 7) + 1;
    for (int32_t level = 0; level < t->levelCount; ++level) {
        TextureLevel& l = t->levels[level];
        uint32_t size = r[kGeTexSize0 + level], widthWord = r[kGeTexBufWidth0 + level];
        l.width = 1 << std::min(size & 0xF, 10u);
        l.height = 1 << std::min(size >> 8 & 0xF, 10u);
        l.bufferWidth = std::max(int32_t(widthWord & 0xFFFF), l.width);
        uint32_t address = (r[kGeTexAddr0 + level] & 0xFFFFFF) | (widthWord >> 16 & 0xF) << 24;
        t->bitsPerTexel = BitsPerTexel(t->format);
        uint32_t rowBytes = RowBytes(*t, l.bufferWidth);
        // Whole rows (whole blocks of 8 rows when swizzled) hold every byte
        // that sampling any texel of the level can touch.
        uint32_t rows = t->swizzled ? (uint32_t(l.height) + 7) / 8 * 8 : uint32_t(l.height);
        l.rowBytes = rowBytes;
        l.bytes = rowBytes * rows;
        l.data = static_cast<const uint8_t*>(GeHostAddress(address, l.bytes));
        if (l.data == nullptr) {
            std::fprintf(stderr, "ge: texture level %d outside engine memory at 0x%08X\n", level, address);
            return false;
        }
    }
    t->data = t->levels[0].data;
    t->width = t->levels[0].width;
    t->height = t->levels[0].height;
    t->bufferWidth = t->levels[0].bufferWidth;
    t->bitsPerTexel = BitsPerTexel(t->format);
    t->rowBytes = RowBytes(*t, t->bufferWidth);
    uint32_t minFilter = r[kGeTexFilter] & 7, magFilter = r[kGeTexFilter] >> 8 & 7;
    t->minLinear = (minFilter & 1) != 0;
    t->magLinear = (magFilter & 1) != 0;
    t->mipmapped = minFilter >= 4 && t->levelCount > 1;
    t->linear = t->magLinear;
    t->lodMode = r[kGeTexLevelMode] & 3;
    t->lodBias = float(int8_t(r[kGeTexLevelMode] >> 16 & 0xFF)) / 16.0f;
    t->clampU = (r[kGeTexWrap] & 1) != 0;
    t->clampV = (r[kGeTexWrap] >> 8 & 1) != 0;
    t->clutFormat = r[kGeClutFormat] & 3;
    t->clutShift = r[kGeClutFormat] >> 2 & 0x1F;
    t->clutMask = r[kGeClutFormat] >> 8 & 0xFF;
    t->clutStart = r[kGeClutFormat] >> 16 & 0x1F;
    t->clut = e.clut;
    return true;
}

// Clips a polygon against one plane: keeps the side where distance(v) >= 0.
// Returns the vertex count (at most count + 1).
template <typename Distance>
int ClipPlane(const ClipVertex* in, int count, ClipVertex* out, Distance distance)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        float da = distance(a), db = distance(b);
        bool aIn = da >= 0, bIn = db >= 0;
        if (aIn)
            out[n++] = a;
        if (aIn != bIn) {
            float s = da / (da - db);
            auto lerp = [s](float x, float y) { return x + (y - x) * s; };
            out[n++] = {lerp(a.cx, b.cx),
                        lerp(a.cy, b.cy),
                        lerp(a.cz, b.cz),
                        lerp(a.cw, b.cw),
                        lerp(a.u, b.u),
                        lerp(a.v, b.v),
                        {lerp(a.colour.r, b.colour.r), lerp(a.colour.g, b.colour.g), lerp(a.colour.b, b.colour.b),
                         lerp(a.colour.a, b.colour.a)},
                        lerp(a.fog, b.fog)};
        }
    }
    return n;
}

// Keeps the part of a triangle in front of the eye (w above a small
// epsilon) and, with the clip planes on, in front of the near plane
// (z >= −w). out holds at least 5 vertices.
int ClipTriangle(const ClipVertex* in, bool nearPlane, ClipVertex* out)
{
    ClipVertex first[4];
    int n = ClipPlane(in, 3, first, [](const ClipVertex& v) { return v.cw - 1e-4f; });
    if (!nearPlane || n < 3) {
        for (int i = 0; i < n; ++i)
            out[i] = first[i];
        return n;
    }
    return ClipPlane(first, n, out, [](const ClipVertex& v) { return v.cz + v.cw; });
}

// Tile-binned drawing. The interpreter decodes, transforms and clips every
// primitive in list order and bins the screen-space result into the 32 × 16
// pixel tiles it touches (a large call is set up on the worker pool, chunk by
// chunk, and takes one entry in each tile); a flush draws the tiles on the
// pool, each tile's primitives in list order. Tiles share no pixels and
// every pixel comes out as the single-threaded path makes it, whatever the
// thread count. 32 pixels across keep a tile's rows of 16-bit colour or depth
// in whole cache lines of their own, so neighbouring tiles drawn at once
// share none.
constexpr int32_t kTileShiftX = 5, kTileShiftY = 4;
constexpr int32_t kTilesAcross = 1024 >> kTileShiftX, kTilesDown = 1024 >> kTileShiftY;

enum class Binned : uint8_t {
    kTriangle,
    kSprite,
    kSetUpCall,  // the triangles of a call set up on the pool
};

struct BinnedPrimitive
{
    const Target* target;
    Binned kind;
    ScreenVertex v[3];
    ScreenVertex provoking;
    uint32_t firstChunk = 0, chunks = 0;  // of a set-up call
};

// A triangle set up on the pool, waiting to be drawn.
struct SetUpTriangle
{
    Box box;
    BinnedPrimitive primitive;
};

// What a chunk of a call set up on the pool made: its triangles, kept until
// the bins are drawn, and for each tile of the rectangle of tiles they
// reach, in order, the triangles reaching it. A tile draws its part of the
// call from these, so the call needs no binning of its own.
struct SetUpChunk
{
    std::vector<SetUpTriangle> triangles;
    size_t entries = 0;                  // tiles the triangles reach, in all
    int32_t firstRow = 0, lastRow = -1;  // of tiles
    int32_t firstColumn = 0, lastColumn = -1;
    std::vector<uint32_t> tileStart;  // into tileTriangles, the rectangle's tiles row by row
    std::vector<uint16_t> tileTriangles;
};

// Calls of at least kSetUpOnPool triangles (and at most what kMaxSetUpChunks
// chunks hold) are set up on the pool, in chunks. Smaller ones (a model's
// meshes) stay on the list's thread: handing each over costs more than it
// saves once a worker is late.
constexpr uint32_t kSetUpChunk = 64, kSetUpOnPool = 512;

// Binned primitives in blocks that never move (tiles point at them), kept
// from batch to batch.
class PrimitiveStore
{
public:
    const BinnedPrimitive* Add(const BinnedPrimitive& primitive)
    {
        if (m_count / kBlock == m_blocks.size())
            m_blocks.emplace_back(new BinnedPrimitive[kBlock]);
        BinnedPrimitive* at = &m_blocks[m_count / kBlock][m_count % kBlock];
        *at = primitive;
        ++m_count;
        return at;
    }
    void Clear() { m_count = 0; }

private:
    static constexpr size_t kBlock = 1024;
    std::vector<std::unique_ptr<BinnedPrimitive[]>> m_blocks;
    size_t m_count = 0;
};

struct Bins
{
    uint32_t threads = 1;
    std::unique_ptr<WorkerPool> pool;
    PrimitiveStore primitives;
    size_t binned = 0;  // primitives in the tiles
    // Stable addresses: binned primitives point at their state.
    std::deque<Target> targets;
    std::deque<std::array<uint8_t, sizeof(Engine::clut)>> palettes;
    uint32_t paletteVersion = 0;
    bool paletteKept = false;
    std::vector<std::vector<const BinnedPrimitive*>> tiles =
        std::vector<std::vector<const BinnedPrimitive*>>(kTilesAcross * kTilesDown);
    std::vector<uint32_t> used;  // tiles holding primitives
    // Chunks of calls set up on the pool, the first setUpUsed of them binned.
    std::vector<SetUpChunk> setUp;
    uint32_t setUpUsed = 0;
    size_t entries = 0;  // in all the tiles' lists
    // The buffers every binned primitive draws to, and the ends of what
    // their clip boxes reach (the depth buffer's only where it is used).
    const Target* buffers = nullptr;
    const uint8_t* colourEnd = nullptr;
    const uint8_t* depthEnd = nullptr;
    std::atomic<uint64_t> pixels{0};
};

Bins& GetBins()
{
    static Bins bins;
    return bins;
}

bool Overlaps(const uint8_t* a, const uint8_t* aEnd, const uint8_t* b, const uint8_t* bEnd)
{
    return a != nullptr && b != nullptr && a < bEnd && b < aEnd;
}

// Whether drawing with t reads or writes its depth buffer.
bool UsesDepth(const Target& t)
{
    return t.depth != nullptr && (t.clearMode ? (t.clearWhat & 4) != 0 : t.depthTest || t.depthWrite);
}

// True when the texels the primitives sample lie in their own frame buffer
// or the depth buffer they use, or those two buffers overlap: pixels then
// depend on the order of drawing across a whole primitive, so it is drawn in
// one piece. [from, to) narrows level 0 to what the primitives' texture
// coordinates reach; null: all of it.
bool DrawsInOnePiece(const Target& t, const uint8_t* from = nullptr, const uint8_t* to = nullptr)
{
    bool depth = UsesDepth(t);
    if (depth && Overlaps(t.colour, t.colourEnd, t.depth, t.depthEnd))
        return true;
    if (!t.texture.enabled || t.clearMode)
        return false;
    // Only a mipmapped texture is sampled beyond level 0.
    int32_t levels = t.texture.mipmapped ? t.texture.levelCount : 1;
    for (int32_t level = 0; level < levels; ++level) {
        const TextureLevel& l = t.texture.levels[level];
        const uint8_t* start = level == 0 && from != nullptr ? from : l.data;
        const uint8_t* end = level == 0 && from != nullptr ? to : l.data + l.bytes;
        if (Overlaps(start, end, t.colour, t.colourEnd) || (depth && Overlaps(start, end, t.depth, t.depthEnd)))
            return true;
    }
    return false;
}

// The bytes of level 0 holding texel rows first to last, clamped as the
// texture clamps; false when they wrap.
bool SampledRows(const Texture& t, int32_t first, int32_t last, const uint8_t** from, const uint8_t** to)
{
    const TextureLevel& l = t.levels[0];
    if (t.clampV) {
        first = std::clamp(first, 0, l.height - 1);
        last = std::clamp(last, 0, l.height - 1);
    } else if (first < 0 || last >= l.height) {
        return false;
    }
    if (t.swizzled) {
        first &= ~7;
        last |= 7;
    }
    *from = l.data + size_t(first) * l.rowBytes;
    *to = l.data + std::min(size_t(last + 1) * l.rowBytes, size_t(l.bytes));
    return true;
}

// The same buffers, whatever the scissor.
bool SameBuffers(const Target& a, const Target& b)
{
    return a.colour == b.colour && a.format == b.format && a.stride == b.stride && a.depth == b.depth &&
           a.depthStride == b.depthStride;
}

// Whether [from, to) holds pixels that binned primitives may draw.
bool HoldsBinnedPixels(const Bins& bins, const uint8_t* from, const uint8_t* to)
{
    const Target* t = bins.buffers;
    return t != nullptr &&
           (Overlaps(from, to, t->colour, bins.colourEnd) || Overlaps(from, to, t->depth, bins.depthEnd));
}

// Whether the texels the primitive samples ([from, to) of level 0 when
// given) hold pixels that binned primitives may draw.
bool SamplesBinnedPixels(const Bins& bins, const Target& t, const uint8_t* from, const uint8_t* to)
{
    if (bins.buffers == nullptr || !t.texture.enabled || t.clearMode)
        return false;
    int32_t levels = t.texture.mipmapped ? t.texture.levelCount : 1;
    for (int32_t level = 0; level < levels; ++level) {
        const TextureLevel& l = t.texture.levels[level];
        bool narrowed = level == 0 && from != nullptr;
        if (HoldsBinnedPixels(bins, narrowed ? from : l.data, narrowed ? to : l.data + l.bytes))
            return true;
    }
    return false;
}

void DrawTile(void* context, uint32_t index)
{
    Bins& bins = *static_cast<Bins*>(context);
    uint32_t tile = bins.used[index];
    int32_t tx = int32_t(tile % kTilesAcross) << kTileShiftX, ty = int32_t(tile / kTilesAcross) << kTileShiftY;
    Box clip = {tx, ty, tx + (1 << kTileShiftX) - 1, ty + (1 << kTileShiftY) - 1};
    uint64_t pixels = 0;
    int32_t row = int32_t(tile / kTilesAcross), column = int32_t(tile % kTilesAcross);
    for (const BinnedPrimitive* p : bins.tiles[tile]) {
        if (p->kind == Binned::kSprite) {
            Sprite(*p->target, p->v[0], p->v[1], clip, &pixels);
        } else if (p->kind == Binned::kTriangle) {
            Triangle(*p->target, p->v[0], p->v[1], p->v[2], p->provoking, clip, &pixels);
        } else {
            for (uint32_t c = p->firstChunk; c < p->firstChunk + p->chunks; ++c) {
                const SetUpChunk& chunk = bins.setUp[c];
                if (row < chunk.firstRow || row > chunk.lastRow)
                    continue;
                if (column < chunk.firstColumn || column > chunk.lastColumn)
                    continue;
                auto at = size_t(row - chunk.firstRow) * size_t(chunk.lastColumn - chunk.firstColumn + 1) +
                          size_t(column - chunk.firstColumn);
                for (uint32_t k = chunk.tileStart[at]; k < chunk.tileStart[at + 1]; ++k) {
                    const BinnedPrimitive& t = chunk.triangles[chunk.tileTriangles[k]].primitive;
                    Triangle(*t.target, t.v[0], t.v[1], t.v[2], t.provoking, clip, &pixels);
                }
            }
        }
    }
    bins.pixels.fetch_add(pixels, std::memory_order_relaxed);
}

// A copy of the set-up state that binned primitives can point at, with its
// own copy of the palette as it is now.
const Target* KeepTarget(Bins& bins, const Engine& e, const Target& target)
{
    bins.targets.push_back(target);
    Target& kept = bins.targets.back();
    if (kept.texture.enabled && kept.texture.format >= kGePixelIndex4) {
        if (!bins.paletteKept || bins.paletteVersion != e.clutVersion) {
            bins.palettes.emplace_back();
            std::memcpy(bins.palettes.back().data(), e.clut, sizeof(e.clut));
            bins.paletteVersion = e.clutVersion;
            bins.paletteKept = true;
        }
        kept.texture.clut = bins.palettes.back().data();
    }
    if (bins.buffers == nullptr)
        bins.buffers = &kept;
    bins.colourEnd = std::max(bins.colourEnd, static_cast<const uint8_t*>(kept.colourEnd));
    if (UsesDepth(kept))
        bins.depthEnd = std::max(bins.depthEnd, static_cast<const uint8_t*>(kept.depthEnd));
    return &kept;
}

// Draws the binned primitives and empties the tiles; the state they point
// at stays (primitives still to come in the same call point at it too).
void DrawBinned(Bins& bins, uint64_t* pixels)
{
    if (bins.binned == 0)
        return;
    bins.pixels.store(0, std::memory_order_relaxed);
    // One tile is drawn here, without waking anyone.
    if (bins.pool != nullptr && bins.used.size() > 1)
        bins.pool->Run(uint32_t(bins.used.size()), DrawTile, &bins);
    else
        for (uint32_t i = 0; i < bins.used.size(); ++i)
            DrawTile(&bins, i);
    *pixels += bins.pixels.load(std::memory_order_relaxed);
    for (uint32_t tile : bins.used)
        bins.tiles[tile].clear();
    bins.used.clear();
    bins.primitives.Clear();
    bins.binned = 0;
    bins.setUpUsed = 0;
    bins.entries = 0;
}

// Bins hold at most this many primitives and tile entries (a few MiB): a
// list of many large primitives is drawn in batches.
constexpr size_t kMaxBinnedPrimitives = 1 << 14;
constexpr size_t kMaxBinEntries = 1 << 20;
constexpr size_t kMaxBinnedStates = 1 << 12;
constexpr uint32_t kMaxSetUpChunks = 1 << 8;

// Runs task(i) for i below count on the pool and the calling thread.
template <typename Task>
void RunOnPool(WorkerPool& pool, uint32_t count, Task& task)
{
    pool.Run(
        count, [](void* context, uint32_t index) { (*static_cast<Task*>(context))(index); }, &task);
}

void Bin(Bins& bins, const Box& box, BinnedPrimitive primitive, uint64_t* pixels)
{
    const BinnedPrimitive* kept = bins.primitives.Add(primitive);
    ++bins.binned;
    for (int32_t ty = box.y0 >> kTileShiftY; ty <= box.y1 >> kTileShiftY; ++ty)
        for (int32_t tx = box.x0 >> kTileShiftX; tx <= box.x1 >> kTileShiftX; ++tx) {
            std::vector<const BinnedPrimitive*>& tile = bins.tiles[size_t(ty) * kTilesAcross + size_t(tx)];
            if (tile.empty())
                bins.used.push_back(uint32_t(ty * kTilesAcross + tx));
            tile.push_back(kept);
            ++bins.entries;
        }
    if (bins.binned >= kMaxBinnedPrimitives || bins.entries >= kMaxBinEntries)
        DrawBinned(bins, pixels);
}

void BinTriangle(Bins& bins, const Target* t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                 const ScreenVertex& provoking, uint64_t* pixels)
{
    Box box;
    if (TriangleBounds(*t, a, b, c, &box))
        Bin(bins, box, {t, Binned::kTriangle, {a, b, c}, provoking}, pixels);
}

void BinSprite(Bins& bins, const Target* t, const ScreenVertex& a, const ScreenVertex& b, uint64_t* pixels)
{
    Box box;
    if (SpriteBounds(*t, a, b, &box))
        Bin(bins, box, {t, Binned::kSprite, {a, b, b}, b}, pixels);
}

}  // namespace

void FlushBins(uint64_t* pixels)
{
    Bins& bins = GetBins();
    DrawBinned(bins, pixels);
    if (bins.buffers == nullptr)
        return;
    bins.targets.clear();
    bins.palettes.clear();
    bins.paletteKept = false;
    bins.buffers = nullptr;
    bins.colourEnd = nullptr;
    bins.depthEnd = nullptr;
}

bool TouchesBinnedBuffers(const void* data, uint32_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    return HoldsBinnedPixels(GetBins(), p, p + size);
}

void SetRasterThreads(uint32_t threads, uint64_t* pixels)
{
    Bins& bins = GetBins();
    FlushBins(pixels);
    threads = std::clamp(threads, 1u, 256u);
    if (threads == bins.threads)
        return;
    bins.pool.reset();
    bins.threads = threads;
    if (threads > 1)
        bins.pool = std::make_unique<WorkerPool>(threads);
}

uint32_t RasterThreads() { return GetBins().threads; }

namespace {
// The vertices of an indexed call, decoded (and projected when unclipped)
// once each; a stamp per vertex tells this call's from older ones. One per
// thread: a namespace-scope thread_local is built on first use in each
// thread, workers included.
struct VertexCache
{
    std::vector<ClipVertex> decoded;
    std::vector<ScreenVertex> projected;
    std::vector<uint8_t> unclipped;
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
};
thread_local VertexCache t_vertexCache;
}  // namespace

// Below 2^60 a 3 × 4 transform of a vector stays below 2^122: finite.
constexpr float kSkinBound = 1.152921504606846976e18f;

bool DrawPrimitive(Engine& e, uint32_t primitive, uint32_t count, uint64_t* pixels)
{
    Layout layout = MakeLayout(e.reg[kGeVertexType]);
    if (layout.posType == 0 || count == 0)
        return true;
    uint32_t maxIndex = count;
    const uint8_t* indices = nullptr;
    if (layout.indexType != 0) {
        uint32_t indexSize = layout.indexType == 1 ? 1 : 2;
        indices = static_cast<const uint8_t*>(GeHostAddress(e.indexAddr, count * indexSize));
        if (indices == nullptr) {
            std::fprintf(stderr, "ge: indices outside engine memory at 0x%08X\n", e.indexAddr);
            return false;
        }
        maxIndex = 0;
        for (uint32_t i = 0; i < count; ++i)
            maxIndex =
                std::max(maxIndex, indexSize == 1 ? uint32_t(indices[i]) : uint32_t(Load<uint16_t>(indices + 2 * i)));
        ++maxIndex;
    }
    const auto* vertices = static_cast<const uint8_t*>(GeHostAddress(e.vertexAddr, maxIndex * layout.size));
    if (vertices == nullptr) {
        std::fprintf(stderr, "ge: vertices outside engine memory at 0x%08X\n", e.vertexAddr);
        return false;
    }
    // Vertices or indices drawn as pixels earlier in the list are read once
    // drawn, whatever the thread count.
    const uint8_t* indexEnd = indices + (indices != nullptr ? count * (layout.indexType == 1 ? 1 : 2) : 0);
    if (TouchesBinnedBuffers(vertices, maxIndex * layout.size) ||
        (indices != nullptr && HoldsBinnedPixels(GetBins(), indices, indexEnd)))
        FlushBins(pixels);
    Target target;
    if (!SetupTexture(e, &target.texture))
        return false;
    if (!SetupTarget(e, &target, layout.through)) {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "ge: no frame buffer set, primitives skipped\n");
        reported = true;
        return true;
    }
    if (layout.indexType == 0)
        e.vertexAddr += count * layout.size;
    else
        e.indexAddr += count * (layout.indexType == 1 ? 1 : 2);
    if (!Drawing())
        return true;

    bool lighting = Enabled(e, kGeLightingEnable) && !layout.through;
    float texW = float(target.texture.width), texH = float(target.texture.height);
    float scaleU = Float(e, kGeTexScaleU), scaleV = Float(e, kGeTexScaleV);
    float offU = Float(e, kGeTexOffsetU), offV = Float(e, kGeTexOffsetV);
    Colour material = Unpack8888((e.reg[kGeMaterialAmbient] & 0xFFFFFF) | (e.reg[kGeMaterialAlpha] & 0xFF) << 24);
    float fogFar = Float(e, kGeFogFar), fogDist = Float(e, kGeFogDist);
    float sx = Float(e, kGeViewportScaleX), sy = Float(e, kGeViewportScaleY), sz = Float(e, kGeViewportScaleZ);
    float cx = Float(e, kGeViewportCentreX) - float(e.reg[kGeOffsetX] & 0xFFFF) / 16.0f;
    float cy = Float(e, kGeViewportCentreY) - float(e.reg[kGeOffsetY] & 0xFFFF) / 16.0f;
    float cz = Float(e, kGeViewportCentreZ);

    Bins& bins = GetBins();
    bool binned = false;
    const Target* state = &target;

    // Bounded entries keep every skinning product finite (see decode).
    auto Bounded = [](const float v[3]) {
        return std::fabs(v[0]) <= kSkinBound && std::fabs(v[1]) <= kSkinBound && std::fabs(v[2]) <= kSkinBound;
    };
    bool bonesBounded = layout.weightType != 0;
    for (uint32_t i = 0; bonesBounded && i < layout.weightCount; ++i) {
        for (int k = 0; k < 12; ++k)
            bonesBounded = bonesBounded && std::fabs(e.bones[i][k]) <= kSkinBound;
    }
    auto decode = [&](uint32_t index) {
        const uint8_t* p = vertices + size_t(index) * layout.size;
        ClipVertex out{};
        float pos[3], normal[3] = {0, 0, 1}, uv[2] = {0, 0};
        ReadElements(p + layout.posOff, layout.posType, 3, true, layout.through, pos);
        if (layout.normalType != 0)
            ReadElements(p + layout.normalOff, layout.normalType, 3, true, false, normal);
        if (layout.texType != 0)
            ReadElements(p + layout.texOff, layout.texType, 2, false, layout.through, uv);
        Colour colour = material;
        bool hasColour = layout.colourType >= 4;
        if (hasColour) {
            uint32_t raw = layout.colourType == 7 ? Load<uint32_t>(p + layout.colourOff)
                                                  : ToRgba(layout.colourType - 4, Load<uint16_t>(p + layout.colourOff));
            colour = Unpack8888(raw);
        }
        if (layout.through) {
            out = {pos[0], pos[1], pos[2], 1, uv[0], uv[1], colour, 1};
            return out;
        }
        if (layout.weightType != 0) {
            float w[8];
            ReadElements(p + layout.weightOff, layout.weightType, layout.weightCount, false, false, w);
            float sp[3] = {0, 0, 0}, sn[3] = {0, 0, 0};
            // A bone of weight 0 adds ±0 to sums that start at +0 and so are
            // never -0: skipping it changes nothing, as long as its products
            // are finite (0 × infinity would be NaN).
            const bool skipUnweighted = bonesBounded && Bounded(pos) && Bounded(normal);
            for (uint32_t i = 0; i < layout.weightCount; ++i) {
                if (skipUnweighted && w[i] == 0)
                    continue;
                float tp[3], tn[3];
                Transform3x4(e.bones[i], pos, 1, tp);
                Transform3x4(e.bones[i], normal, 0, tn);
                for (int k = 0; k < 3; ++k) {
                    sp[k] += w[i] * tp[k];
                    sn[k] += w[i] * tn[k];
                }
            }
            std::memcpy(pos, sp, sizeof(pos));
            std::memcpy(normal, sn, sizeof(normal));
        }
        float world[3], eye[3], nWorld[3], nEye[3];
        Transform3x4(e.world, pos, 1, world);
        Transform3x4(e.view, world, 1, eye);
        const float* m = e.proj;
        out.cx = eye[0] * m[0] + eye[1] * m[4] + eye[2] * m[8] + m[12];
        out.cy = eye[0] * m[1] + eye[1] * m[5] + eye[2] * m[9] + m[13];
        out.cz = eye[0] * m[2] + eye[1] * m[6] + eye[2] * m[10] + m[14];
        out.cw = eye[0] * m[3] + eye[1] * m[7] + eye[2] * m[11] + m[15];
        if (lighting) {
            Transform3x4(e.world, normal, 0, nWorld);
            Transform3x4(e.view, nWorld, 0, nEye);
            colour = ShadeVertex(e, eye, nEye, colour, hasColour);
        }
        out.colour = colour;
        out.u = (uv[0] * scaleU + offU) * texW;
        out.v = (uv[1] * scaleV + offV) * texH;
        out.fog = std::isfinite(fogDist) ? (fogFar + eye[2]) * fogDist : 1;
        return out;
    };
    auto project = [&](const ClipVertex& c) {
        ScreenVertex s;
        float iw = 1.0f / c.cw;
        if (layout.through) {
            s.x = c.cx;
            s.y = c.cy;
            s.z = c.cz;
            iw = 1;
        } else {
            s.x = c.cx * iw * sx + cx;
            s.y = c.cy * iw * sy + cy;
            s.z = c.cz * iw * sz + cz;
        }
        s.invW = iw;
        s.u = c.u * iw;
        s.v = c.v * iw;
        s.r = c.colour.r * iw;
        s.g = c.colour.g * iw;
        s.b = c.colour.b * iw;
        s.a = c.colour.a * iw;
        s.fog = c.fog * iw;
        return s;
    };
    auto vertexIndex = [&](uint32_t i) {
        if (indices == nullptr)
            return i;
        return layout.indexType == 1 ? uint32_t(indices[i]) : uint32_t(Load<uint16_t>(indices + 2 * i));
    };
    bool cull = Enabled(e, kGeCullEnable);
    bool nearPlane = Enabled(e, kGeClipEnable);
    bool frontClockwise = (e.reg[kGeCullOrder] & 1) != 0;
    // Culls, then draws or bins the fan of a clipped polygon, or adds it to a
    // chunk set up on the pool (out).
    auto emit = [&](const ScreenVertex* s, int n, const ScreenVertex& provoking, bool reversed,
                    std::vector<SetUpTriangle>* out) {
        if (cull && !state->clearMode) {
            float area = Edge(s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y);
            if (reversed)
                area = -area;
            bool clockwise = area > 0;
            if (clockwise != frontClockwise)
                return;
        }
        for (int i = 1; i + 1 < n; ++i)
            if (out != nullptr) {
                Box box;
                if (TriangleBounds(*state, s[0], s[i], s[i + 1], &box))
                    out->push_back({box, {state, Binned::kTriangle, {s[0], s[i], s[i + 1]}, provoking}});
            } else if (binned)
                BinTriangle(bins, state, s[0], s[i], s[i + 1], provoking, pixels);
            else
                Triangle(*state, s[0], s[i], s[i + 1], provoking, kWholeTarget, pixels);
    };
    auto triangle = [&](const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, bool reversed,
                        std::vector<SetUpTriangle>* out) {
        ClipVertex in[3] = {a, b, c};
        ClipVertex clipped[6];
        int n = layout.through ? 3 : ClipTriangle(in, nearPlane, clipped);
        const ClipVertex* poly = layout.through ? in : clipped;
        if (n < 3)
            return;
        ScreenVertex s[6];
        for (int i = 0; i < n; ++i)
            s[i] = project(poly[i]);
        emit(s, n, project(c), reversed, out);
    };
    // An indexed primitive names most vertices several times (a closed mesh
    // about six): each is decoded, and projected when clipping keeps it as
    // it is, once a call. Decoding depends only on the vertex and on state
    // this call does not change, and a triangle whose three vertices pass
    // ClipTriangle's own tests comes out of it unchanged, so the values are
    // the same as working them out at every use.
    // Each thread that sets up triangles of the call has its own cache
    // (workers set up chunks of large calls).
    auto startCache = [&] {
        VertexCache& cache = t_vertexCache;
        if (indices == nullptr)
            return;
        if (cache.decoded.size() < maxIndex) {
            cache.decoded.resize(maxIndex);
            cache.projected.resize(maxIndex);
            cache.unclipped.resize(maxIndex);
            cache.stamps.resize(maxIndex, 0);
        }
        if (++cache.stamp == 0) {
            std::fill(cache.stamps.begin(), cache.stamps.end(), 0);
            cache.stamp = 1;
        }
    };
    auto cached = [&](uint32_t i) {
        VertexCache& cache = t_vertexCache;
        uint32_t index = vertexIndex(i);
        if (cache.stamps[index] != cache.stamp) {
            const ClipVertex& v = cache.decoded[index] = decode(index);
            cache.unclipped[index] = layout.through || (v.cw - 1e-4f >= 0 && (!nearPlane || v.cz + v.cw >= 0));
            if (cache.unclipped[index])
                cache.projected[index] = project(v);
            cache.stamps[index] = cache.stamp;
        }
        return index;
    };
    auto indexedTriangle = [&](uint32_t a, uint32_t b, uint32_t c, bool reversed, std::vector<SetUpTriangle>* out) {
        const VertexCache& cache = t_vertexCache;
        if (!cache.unclipped[a] || !cache.unclipped[b] || !cache.unclipped[c]) {
            triangle(cache.decoded[a], cache.decoded[b], cache.decoded[c], reversed, out);
            return;
        }
        const ScreenVertex s[3] = {cache.projected[a], cache.projected[b], cache.projected[c]};
        emit(s, 3, cache.projected[c], reversed, out);
    };
    // Triangles first to last (numbered as the primitive makes them) in
    // list order.
    auto triangles = [&](uint32_t first, uint32_t last, std::vector<SetUpTriangle>* out) {
        if (first >= last)
            return;
        switch (primitive) {
        case kGePrimTriangles:
            for (uint32_t k = first; k < last; ++k) {
                uint32_t i = 3 * k;
                if (indices != nullptr)
                    indexedTriangle(cached(i), cached(i + 1), cached(i + 2), false, out);
                else
                    triangle(decode(i), decode(i + 1), decode(i + 2), false, out);
            }
            break;
        case kGePrimTriangleStrip:
            if (indices != nullptr) {
                uint32_t a = cached(first), b = cached(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    uint32_t c = cached(i);
                    indexedTriangle(a, b, c, (i & 1) != 0, out);
                    a = b;
                    b = c;
                }
            } else {
                ClipVertex a = decode(first), b = decode(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    ClipVertex c = decode(i);
                    triangle(a, b, c, (i & 1) != 0, out);
                    a = b;
                    b = c;
                }
            }
            break;
        default:  // fan
            if (indices != nullptr) {
                uint32_t centre = cached(0), b = cached(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    uint32_t c = cached(i);
                    indexedTriangle(centre, b, c, false, out);
                    b = c;
                }
            } else {
                ClipVertex centre = decode(0), b = decode(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    ClipVertex c = decode(i);
                    triangle(centre, b, c, false, out);
                    b = c;
                }
            }
            break;
        }
    };

    binned = bins.threads > 1 && !DrawsInOnePiece(target);
    const uint8_t *sampledFrom = nullptr, *sampledTo = nullptr;  // of level 0; null: all of it
    if (bins.threads > 1 && !binned && target.texture.enabled && !target.clearMode) {
        // A texture in the same memory as the buffers (the frame-end pass
        // reads the render target beside the display buffer): whether the
        // rows the texture coordinates reach are in them.
        int32_t first = 1 << 30, last = -(1 << 30);
        if (primitive == kGePrimSprites && layout.through) {
            // Sprites sample at pixel centres only, rows in order: the first
            // and last drawn rows give the exact range.
            for (uint32_t i = 0; i + 1 < count; i += 2) {
                ScreenVertex a = project(decode(vertexIndex(i))), b = project(decode(vertexIndex(i + 1)));
                Box box;
                if (!SpriteBounds(target, a, b, &box))
                    continue;
                float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
                float vT = a.y <= b.y ? a.v : b.v, vB = a.y <= b.y ? b.v : a.v;
                float dv = (vB - vT) / (bottom - top);
                float v0 = vT + (float(box.y0) + 0.5f - top) * dv, v1 = vT + (float(box.y1) + 0.5f - top) * dv;
                // Bilinear filtering takes the rows of v - 0.5 and the one below.
                first = std::min(first, FloorInt(std::min(v0, v1) - 0.5f));
                last = std::max(last, FloorInt(std::max(v0, v1) - 0.5f) + 1);
            }
        } else {
            // Interpolation stays inside the vertices' range, up to rounding.
            float vMin = kMaxCoordinate, vMax = -kMaxCoordinate;
            for (uint32_t i = 0; i < maxIndex; ++i) {
                float uv[2] = {0, 0};
                if (layout.texType != 0)
                    ReadElements(vertices + size_t(i) * layout.size + layout.texOff, layout.texType, 2, false,
                                 layout.through, uv);
                float v = layout.through ? uv[1] : (uv[1] * scaleV + offV) * texH;
                vMin = std::min(vMin, v);
                vMax = std::max(vMax, v);
            }
            first = FloorInt(vMin) - 2;
            last = FloorInt(vMax) + 2;
        }
        if (first > last) {
            binned = true;  // nothing is sampled
            sampledFrom = sampledTo = target.texture.levels[0].data;
        } else if (SampledRows(target.texture, first, last, &sampledFrom, &sampledTo)) {
            binned = !DrawsInOnePiece(target, sampledFrom, sampledTo);
        }
    }
    // Whatever was binned for other buffers, before a primitive drawn in one
    // piece, or where this primitive samples, is drawn first.
    if (!binned || (bins.buffers != nullptr && !SameBuffers(*bins.buffers, target)) ||
        SamplesBinnedPixels(bins, target, sampledFrom, sampledTo) || bins.targets.size() >= kMaxBinnedStates)
        FlushBins(pixels);
    if (binned)
        state = KeepTarget(bins, e, target);

    uint32_t triangleCount = 0;
    if (primitive == kGePrimTriangles)
        triangleCount = count / 3;
    else if ((primitive == kGePrimTriangleStrip || primitive == kGePrimTriangleFan) && count >= 3)
        triangleCount = count - 2;
    if (binned && bins.pool != nullptr && triangleCount >= kSetUpOnPool &&
        triangleCount <= kMaxSetUpChunks * kSetUpChunk) {
        // Set up on the pool, chunk by chunk, in list order: the tiles draw
        // what setting up here would have binned.
        uint32_t chunks = (triangleCount + kSetUpChunk - 1) / kSetUpChunk;
        if (bins.setUpUsed + chunks > kMaxSetUpChunks)
            DrawBinned(bins, pixels);
        uint32_t base = bins.setUpUsed;
        if (bins.setUp.size() < base + chunks)
            bins.setUp.resize(base + chunks);
        bins.setUpUsed += chunks;
        auto setUp = [&](uint32_t index) {
            SetUpChunk& chunk = bins.setUp[base + index];
            chunk.triangles.clear();
            startCache();
            triangles(index * kSetUpChunk, std::min(triangleCount, (index + 1) * kSetUpChunk), &chunk.triangles);
            chunk.entries = 0;
            chunk.firstRow = chunk.firstColumn = 1 << 30;
            chunk.lastRow = chunk.lastColumn = -1;
            for (const SetUpTriangle& set : chunk.triangles) {
                const Box& box = set.box;
                chunk.entries += size_t((box.x1 >> kTileShiftX) - (box.x0 >> kTileShiftX) + 1) *
                                 size_t((box.y1 >> kTileShiftY) - (box.y0 >> kTileShiftY) + 1);
                chunk.firstRow = std::min(chunk.firstRow, box.y0 >> kTileShiftY);
                chunk.lastRow = std::max(chunk.lastRow, box.y1 >> kTileShiftY);
                chunk.firstColumn = std::min(chunk.firstColumn, box.x0 >> kTileShiftX);
                chunk.lastColumn = std::max(chunk.lastColumn, box.x1 >> kTileShiftX);
            }
            // Each tile's triangles, in order: counted, then placed.
            auto columns = size_t(std::max(0, chunk.lastColumn - chunk.firstColumn + 1));
            size_t tiles = size_t(std::max(0, chunk.lastRow - chunk.firstRow + 1)) * columns;
            chunk.tileStart.assign(tiles + 1, 0);
            auto forTiles = [&](const Box& box, auto&& f) {
                for (int32_t row = box.y0 >> kTileShiftY; row <= box.y1 >> kTileShiftY; ++row)
                    for (int32_t column = box.x0 >> kTileShiftX; column <= box.x1 >> kTileShiftX; ++column)
                        f(size_t(row - chunk.firstRow) * columns + size_t(column - chunk.firstColumn));
            };
            for (const SetUpTriangle& set : chunk.triangles)
                forTiles(set.box, [&](size_t tile) { ++chunk.tileStart[tile + 1]; });
            for (size_t tile = 0; tile < tiles; ++tile)
                chunk.tileStart[tile + 1] += chunk.tileStart[tile];
            chunk.tileTriangles.resize(chunk.entries);
            uint32_t next[kTilesAcross * kTilesDown];
            std::copy(chunk.tileStart.begin(), chunk.tileStart.begin() + ptrdiff_t(tiles), next);
            for (size_t i = 0; i < chunk.triangles.size(); ++i)
                forTiles(chunk.triangles[i].box, [&](size_t tile) { chunk.tileTriangles[next[tile]++] = uint16_t(i); });
        };
        RunOnPool(*bins.pool, chunks, setUp);
        size_t made = 0, entries = 0;
        int32_t firstRow = 1 << 30, lastRow = -1, firstColumn = 1 << 30, lastColumn = -1;
        for (uint32_t index = base; index < base + chunks; ++index) {
            const SetUpChunk& chunk = bins.setUp[index];
            made += chunk.triangles.size();
            entries += chunk.entries;
            firstRow = std::min(firstRow, chunk.firstRow);
            lastRow = std::max(lastRow, chunk.lastRow);
            firstColumn = std::min(firstColumn, chunk.firstColumn);
            lastColumn = std::max(lastColumn, chunk.lastColumn);
        }
        if (made == 0)
            return true;
        if (bins.binned + made >= kMaxBinnedPrimitives || bins.entries + entries >= kMaxBinEntries) {
            // More than the bins hold: one by one, drawn in batches.
            for (uint32_t index = base; index < base + chunks; ++index)
                for (const SetUpTriangle& set : bins.setUp[index].triangles)
                    Bin(bins, set.box, set.primitive, pixels);
            return true;
        }
        // One entry for the whole call in every tile its triangles' bounds
        // reach, in list order with the rest.
        BinnedPrimitive call{state, Binned::kSetUpCall, {}, {}};
        call.firstChunk = base;
        call.chunks = chunks;
        const BinnedPrimitive* kept = bins.primitives.Add(call);
        for (int32_t ty = firstRow; ty <= lastRow; ++ty)
            for (int32_t tx = firstColumn; tx <= lastColumn; ++tx) {
                std::vector<const BinnedPrimitive*>& tile = bins.tiles[size_t(ty) * kTilesAcross + size_t(tx)];
                if (tile.empty())
                    bins.used.push_back(uint32_t(ty * kTilesAcross + tx));
                tile.push_back(kept);
            }
        bins.binned += made;
        bins.entries += entries;
        return true;
    }
    startCache();
    switch (primitive) {
    case kGePrimTriangles:
    case kGePrimTriangleStrip:
    case kGePrimTriangleFan:
        triangles(0, triangleCount, nullptr);
        break;
    case kGePrimSprites:
        for (uint32_t i = 0; i + 1 < count; i += 2) {
            ClipVertex a = decode(vertexIndex(i)), b = decode(vertexIndex(i + 1));
            if (!layout.through && (a.cw <= 0 || b.cw <= 0))
                continue;
            if (binned)
                BinSprite(bins, state, project(a), project(b), pixels);
            else
                Sprite(*state, project(a), project(b), kWholeTarget, pixels);
        }
        break;
    default: {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "ge: points and lines are not drawn\n");
        reported = true;
        break;
    }
    }
    return true;
}

}  // namespace plat::ge

/*
 * Reads texture state from the registers and samples it, one pixel at a time or a span at a time.
 * SetupTexture resolves each mip level to a pointer and checks its whole byte range once; BaseView
 * or LevelView then picks a level and filter, and ChooseSampler turns that view into a specialised
 * SampleSpan. The fetches do no bounds checks: they rely on that range check and on coordinates
 * being wrapped or clamped into the level first. Sample does the same work through run-time
 * switches, so the two routes must be kept in step. Views point to their Texture, which must
 * outlive them.
 */
#include "platform/display/GeTexture.h"

#include "platform/display/GeMemory.h"
#include "platform/display/GeSimd.h"

#include <cmath>
#include <cstdio>

namespace plat::ge {
namespace {

// Bytes of a texture row, rounded up to whole bytes (an odd width of 4-bit
// texels still takes its last byte); swizzled rows are whole 16-byte blocks.
uint32_t RowBytes(uint32_t bitsPerTexel, bool swizzled, int32_t bufferWidth)
{
    // Five 4-bit texels take 20 bits, so 3 bytes, or 16 when swizzled.
    uint32_t bytes = (uint32_t(bufferWidth) * bitsPerTexel + 7) / 8;
    return swizzled ? (bytes + 15) / 16 * 16 : bytes;
}

// Byte offset of a texel's first byte. Swizzled textures are stored in
// blocks of 16 bytes by 8 rows, blocks in row order.
[[gnu::always_inline]] inline uint32_t TexelByte(bool swizzled, uint32_t xBytes, uint32_t y, uint32_t rowBytes)
{
    if (!swizzled)
        return y * rowBytes + xBytes;
    uint32_t blocksPerRow = rowBytes / 16;
    // Whole blocks before this one times 128, then the row within the block, then the byte within
    // the row. With rowBytes 64, xBytes 20 and y 9: (1 × 4 + 1) × 128 + 1 × 16 + 4 = 660.
    return ((y >> 3) * blocksPerRow + (xBytes >> 4)) * 128 + (y & 7) * 16 + (xBytes & 15);
}

// Shifts and masks the index, then ORs in the start, which counts in steps of 16 entries: index
// 0x35 with shift 4, mask 0xF and start 2 gives 3 | 32 = 35. The final masks keep both entry sizes
// within 1024 bytes: 256 entries of 4 bytes or 512 of 2.
uint32_t ClutEntry(const Texture& t, uint32_t index)
{
    index = ((index >> t.clutShift) & t.clutMask) | (t.clutStart << 4);
    if (t.clutFormat == kGePixel8888)
        return Load<uint32_t>(t.clut + (index & 0xFF) * 4);
    return ToRgba(t.clutFormat, Load<uint16_t>(t.clut + (index & 0x1FF) * 2));
}

// The mask repeats correctly only because level sizes are powers of two; it handles negatives too:
// at width 64, −1 gives 63.
inline int32_t WrapU(const TextureView& v, int32_t x)
{
    return v.texture->clampU ? std::clamp(x, 0, v.width - 1) : x & (v.width - 1);
}

inline int32_t WrapV(const TextureView& v, int32_t y)
{
    return v.texture->clampV ? std::clamp(y, 0, v.height - 1) : y & (v.height - 1);
}

// The texel at (x, y), already inside the level.
uint32_t FetchAt(const TextureView& v, int32_t x, int32_t y)
{
    const Texture& t = *v.texture;
    if (t.format == kGePixel8888 && !t.swizzled)
        return Load<uint32_t>(v.data + size_t(y) * v.rowBytes + size_t(x) * 4);
    // Multiplies before dividing so that 4-bit texels share bytes: texel 5 is in byte 20 / 8 = 2.
    // An odd texel takes the high half of its byte, an even one the low half.
    uint32_t xBytes = uint32_t(x) * t.bitsPerTexel / 8;
    const uint8_t* p = v.data + TexelByte(t.swizzled, xBytes, uint32_t(y), v.rowBytes);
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

// The specialised samplers: one per texel format, layout and palette format,
// wrap and clamp without branches, the coordinates of four pixels at once.

constexpr uint32_t Bits(uint32_t format)
{
    return format == kGePixel8888 || format == kGePixelIndex32 ? 32
           : format == kGePixelIndex4                          ? 4
           : format == kGePixelIndex8                          ? 8
                                                               : 16;
}

// Converts a stored pixel to 8-8-8-8 with the format fixed at compile time; Palette uses it for
// 16-bit entries as well.
template <uint32_t Format>
[[gnu::always_inline]] inline uint32_t Direct(uint32_t p)
{
    if constexpr (Format == kGePixel5650)
        return Rgba5650(p);
    else if constexpr (Format == kGePixel5551)
        return Rgba5551(p);
    else if constexpr (Format == kGePixel4444)
        return Rgba4444(p);
    else
        return p;
}

// ClutEntry with the palette format fixed at compile time; the index arithmetic must stay the same
// in both.
template <uint32_t ClutFormat>
[[gnu::always_inline]] inline uint32_t Palette(const Texture& t, uint32_t index)
{
    index = ((index >> t.clutShift) & t.clutMask) | (t.clutStart << 4);
    if constexpr (ClutFormat == kGePixel8888)
        return Load<uint32_t>(t.clut + (index & 0xFF) * 4);
    else
        return Direct<ClutFormat>(Load<uint16_t>(t.clut + (index & 0x1FF) * 2));
}

// FetchAt with the format and layout fixed at compile time. x and y must already lie inside the
// level.
template <uint32_t Format, bool Swizzled, uint32_t ClutFormat>
[[gnu::always_inline]] inline uint32_t Texel(const TextureView& v, const Texture& t, uint32_t x, uint32_t y)
{
    if constexpr (Format == kGePixel8888 && !Swizzled) {
        return Load<uint32_t>(v.data + size_t(y) * v.rowBytes + size_t(x) * 4);
    } else {
        uint32_t xBytes = x * Bits(Format) / 8;
        const uint8_t* p = v.data + TexelByte(Swizzled, xBytes, y, v.rowBytes);
        // Relies on the 16-bit direct formats being numbered up to kGePixel4444, with the other
        // formats above it.
        if constexpr (Format <= kGePixel4444)
            return Direct<Format>(Load<uint16_t>(p));
        else if constexpr (Format == kGePixel8888)
            return Load<uint32_t>(p);
        else if constexpr (Format == kGePixelIndex4)
            return Palette<ClutFormat>(t, (x & 1) ? *p >> 4 : *p & 0xF);
        else if constexpr (Format == kGePixelIndex8)
            return Palette<ClutFormat>(t, *p);
        else if constexpr (Format == kGePixelIndex16)
            return Palette<ClutFormat>(t, Load<uint16_t>(p));
        else
            return Palette<ClutFormat>(t, Load<uint32_t>(p));
    }
}

// FloorInt of four values.
[[gnu::always_inline]] inline I4 FloorInt4(F4 v)
{
    // Values are held to ±1e6, where integers convert to float and back exactly, so the comparison
    // below can be trusted to find lanes that were rounded up.
    const F4 high = Set1(1e6f), low = Set1(-1e6f);
    F4 inRange = And(Gt(v, low), Lt(v, high));
    // Out-of-range lanes take the nearer limit. NaN fails every comparison and so becomes 0, which
    // keeps Truncate from returning INT32_MIN.
    if (MaskBits(inRange) != 0xF)
        v = Select(inRange, v, Select(Ge(v, high), high, Select(Le(v, low), low, Set1(0.0f))));
    // Truncation goes toward zero, so −2.25 gives −2; that is greater than the input, and the
    // correction makes it −3.
    I4 i = Truncate(v);
    // A lane of all ones is −1: one less where the truncation rounded up.
    return i + AsInt(Gt(ToFloat(i), v));
}

// Repeat (x & (size − 1)) or clamp, as one formula: the mask is all ones
// when clamping, and the clamp changes nothing a repeat gives.
struct Wrap
{
    I4 mask, high;
    // At size 64, repeat masks with 63, so −1 gives 63 and 70 gives 6. Clamp masks with −1, which
    // changes nothing, and the limits then turn −1 into 0 and 70 into 63.
    explicit Wrap(bool clamp, int32_t size) : mask(Set1(clamp ? -1 : size - 1)), high(Set1(size - 1)) {}
    [[gnu::always_inline]] I4 operator()(I4 x) const { return Min(Max(x & mask, Set1(0)), high); }
};

// Four texels' channels as floats.
[[gnu::always_inline]] inline void Unpack(I4 c, F4* r, F4* g, F4* b, F4* a)
{
    const I4 byte = Set1(0xFF);
    *r = ToFloat(c & byte);
    *g = ToFloat(ShiftRight<8>(c) & byte);
    *b = ToFloat(ShiftRight<16>(c) & byte);
    *a = ToFloat(ShiftRight<24>(c));
}

// Fills the span's tr, tg, tb and ta from u and v, four pixels a step. The last step may run past
// count, which stays inside the arrays because their length is a multiple of four. A group with no
// live pixel is skipped and keeps whatever texel values it had.
template <uint32_t Format, bool Swizzled, uint32_t ClutFormat, bool Linear>
void SampleSpan(const TextureView& view, Span& s)
{
    const Texture& t = *view.texture;
    const Wrap wrapU(t.clampU, view.width), wrapV(t.clampV, view.height);
    // Coordinates arrive in texels of level 0; the scale brings them to the level being sampled.
    const F4 scaleU = Set1(view.levelScaleU), scaleV = Set1(view.levelScaleV);
    // SSE2 cannot load from four separate addresses at once, so the texels are fetched one by one
    // and gathered.
    auto fetch = [&](const int32_t* xs, const int32_t* ys) {
        return Set4(int32_t(Texel<Format, Swizzled, ClutFormat>(view, t, uint32_t(xs[0]), uint32_t(ys[0]))),
                    int32_t(Texel<Format, Swizzled, ClutFormat>(view, t, uint32_t(xs[1]), uint32_t(ys[1]))),
                    int32_t(Texel<Format, Swizzled, ClutFormat>(view, t, uint32_t(xs[2]), uint32_t(ys[2]))),
                    int32_t(Texel<Format, Swizzled, ClutFormat>(view, t, uint32_t(xs[3]), uint32_t(ys[3]))));
    };
    for (int32_t i = 0; i < s.count; i += 4) {
        if (MaskBits(LoadI4(s.live + i)) == 0)
            continue;
        // Lanes past the span and dropped pixels sample too (inside the
        // texture, whatever their coordinates): simpler than leaving them out.
        F4 u = LoadF4(s.u + i) * scaleU, v = LoadF4(s.v + i) * scaleV;
        F4 r, g, b, a;
        if constexpr (!Linear) {
            alignas(16) int32_t xs[4], ys[4];
            StoreI4(xs, wrapU(FloorInt4(u)));
            StoreI4(ys, wrapV(FloorInt4(v)));
            Unpack(fetch(xs, ys), &r, &g, &b, &a);
        } else {
            // Texel centres lie at half coordinates, so half a texel is taken off first: u = 2.75
            // gives 2.25, which is texel 2 at weight 0.75 and texel 3 at weight 0.25. The weights
            // come from the unwrapped coordinates.
            F4 fu = u - Set1(0.5f), fv = v - Set1(0.5f);
            I4 tx = FloorInt4(fu), ty = FloorInt4(fv);
            F4 ax = fu - ToFloat(tx), ay = fv - ToFloat(ty);
            alignas(16) int32_t col0[4], col1[4], row0[4], row1[4];
            StoreI4(col0, wrapU(tx));
            // The neighbour is wrapped separately: at width 64 with repeat, column 63 blends with
            // column 0, and with clamp it blends with itself.
            StoreI4(col1, wrapU(tx + Set1(1)));
            StoreI4(row0, wrapV(ty));
            StoreI4(row1, wrapV(ty + Set1(1)));
            I4 t00, t10, t01, t11;
            // 8-8-8-8 rows in order with the right-hand texels beside the
            // left ones (no wrap between them): each pair is one load.
            if (Format == kGePixel8888 && !Swizzled && MaskBits(LoadI4(col1) == LoadI4(col0) + Set1(1)) == 0xF) {
                // The 8-byte load stays inside the row because the right-hand column has already
                // been wrapped into the level. If one lane's pair is split by a wrap or clamp, all
                // four lanes use the single fetches.
                auto pairs = [&](const int32_t* rows, I4* left, I4* right) {
                    I4 p[4];
                    for (int k = 0; k < 4; ++k)
                        p[k] = Load2x32(view.data + size_t(rows[k]) * view.rowBytes + size_t(col0[k]) * 4);
                    Deinterleave(p, left, right);
                };
                pairs(row0, &t00, &t10);
                pairs(row1, &t01, &t11);
            } else {
                t00 = fetch(col0, row0);
                t10 = fetch(col1, row0);
                t01 = fetch(col0, row1);
                t11 = fetch(col1, row1);
            }
            // Channel by channel, so few values are live at once.
            F4 wx = ax, wx1 = Set1(1.0f) - ax, wy = ay, wy1 = Set1(1.0f) - ay;
            // Blends across, then down, in the same order of operations as mix in Sample, so that
            // both round alike.
            auto mix = [&](auto channel) {
                F4 upper = channel(t00) * wx1 + channel(t10) * wx;
                F4 lower = channel(t01) * wx1 + channel(t11) * wx;
                return upper * wy1 + lower * wy;
            };
            const I4 byte = Set1(0xFF);
            r = mix([&](I4 c) { return ToFloat(c & byte); });
            g = mix([&](I4 c) { return ToFloat(ShiftRight<8>(c) & byte); });
            b = mix([&](I4 c) { return ToFloat(ShiftRight<16>(c) & byte); });
            a = mix([&](I4 c) { return ToFloat(ShiftRight<24>(c)); });
        }
        StoreF4(s.tr + i, r);
        StoreF4(s.tg + i, g);
        StoreF4(s.tb + i, b);
        StoreF4(s.ta + i, a);
    }
}

// Turns the run-time palette format into a template argument; the value left for the default is
// kGePixel8888.
template <uint32_t Format, bool Swizzled, bool Linear>
SpanSampler ForPalette(uint32_t clutFormat)
{
    switch (clutFormat) {
    case kGePixel5650:
        return &SampleSpan<Format, Swizzled, kGePixel5650, Linear>;
    case kGePixel5551:
        return &SampleSpan<Format, Swizzled, kGePixel5551, Linear>;
    case kGePixel4444:
        return &SampleSpan<Format, Swizzled, kGePixel4444, Linear>;
    default:
        return &SampleSpan<Format, Swizzled, kGePixel8888, Linear>;
    }
}

// Direct formats do not use a palette, so they pass 0 for it and need one instance each instead of
// one per palette format.
template <bool Swizzled, bool Linear>
SpanSampler ForFormat(uint32_t format, uint32_t clutFormat)
{
    switch (format) {
    case kGePixel5650:
        return &SampleSpan<kGePixel5650, Swizzled, 0, Linear>;
    case kGePixel5551:
        return &SampleSpan<kGePixel5551, Swizzled, 0, Linear>;
    case kGePixel4444:
        return &SampleSpan<kGePixel4444, Swizzled, 0, Linear>;
    case kGePixel8888:
        return &SampleSpan<kGePixel8888, Swizzled, 0, Linear>;
    case kGePixelIndex4:
        return ForPalette<kGePixelIndex4, Swizzled, Linear>(clutFormat);
    case kGePixelIndex8:
        return ForPalette<kGePixelIndex8, Swizzled, Linear>(clutFormat);
    case kGePixelIndex16:
        return ForPalette<kGePixelIndex16, Swizzled, Linear>(clutFormat);
    default:
        return ForPalette<kGePixelIndex32, Swizzled, Linear>(clutFormat);
    }
}

}  // namespace

uint32_t BitsPerTexel(uint32_t format) { return Bits(format); }

// Returns false if any level reaches outside engine memory. A disabled texture succeeds at once
// with its other fields left as they were, so enabled must be tested before they are used.
bool SetupTexture(const Engine& e, Texture* t)
{
    const uint32_t* r = e.reg;
    t->enabled = Enabled(e, kGeTextureEnable);
    if (!t->enabled)
        return true;
    t->format = r[kGeTexFormat] & 7;
    t->bitsPerTexel = BitsPerTexel(t->format);
    t->swizzled = (r[kGeTexMode] & 1) != 0;
    // Three bits plus one: 1 to 8 levels.
    t->levelCount = int32_t(r[kGeTexMode] >> 16 & 7) + 1;
    for (int32_t level = 0; level < t->levelCount; ++level) {
        TextureLevel& l = t->levels[level];
        uint32_t size = r[kGeTexSize0 + level], widthWord = r[kGeTexBufWidth0 + level];
        // Sizes are stored as exponents, capped at 10 for 1024 texels: a size word of 0x0608 means
        // 256 wide and 64 high.
        l.width = 1 << std::min(size & 0xF, 10u);
        l.height = 1 << std::min(size >> 8 & 0xF, 10u);
        // A buffer width below the level's own is raised to it, so a row's byte count covers each
        // column that wrapping can produce.
        l.bufferWidth = std::max(int32_t(widthWord & 0xFFFF), l.width);
        uint32_t address = (r[kGeTexAddr0 + level] & 0xFFFFFF) | (widthWord >> 16 & 0xF) << 24;
        l.rowBytes = RowBytes(t->bitsPerTexel, t->swizzled, l.bufferWidth);
        // Whole rows (whole blocks of 8 rows when swizzled) hold every byte
        // that sampling any texel of the level can touch.
        uint32_t rows = t->swizzled ? (uint32_t(l.height) + 7) / 8 * 8 : uint32_t(l.height);
        // A swizzled 4-bit level 32 wide and 4 high has 16-byte rows and is rounded to 8 rows: 128
        // bytes, one whole block.
        l.bytes = l.rowBytes * rows;
        l.data = static_cast<const uint8_t*>(GeHostAddress(address, l.bytes));
        if (l.data == nullptr) {
            std::fprintf(stderr, "ge: texture level %d outside engine memory at 0x%08X\n", level, address);
            return false;
        }
    }
    uint32_t minFilter = r[kGeTexFilter] & 7, magFilter = r[kGeTexFilter] >> 8 & 7;
    t->minLinear = (minFilter & 1) != 0;
    t->magLinear = (magFilter & 1) != 0;
    // With a single level there is nothing to choose between, so the mipmap filters then act as
    // plain ones.
    t->mipmapped = minFilter >= 4 && t->levelCount > 1;
    t->lodMode = r[kGeTexLevelMode] & 3;
    // A signed byte in sixteenths: 0xF8 is −8, a bias of −0.5.
    t->lodBias = float(int8_t(r[kGeTexLevelMode] >> 16 & 0xFF)) / 16.0f;
    t->clampU = (r[kGeTexWrap] & 1) != 0;
    t->clampV = (r[kGeTexWrap] >> 8 & 1) != 0;
    t->clutFormat = r[kGeClutFormat] & 3;
    t->clutShift = r[kGeClutFormat] >> 2 & 0x1F;
    t->clutMask = r[kGeClutFormat] >> 8 & 0xFF;
    t->clutStart = r[kGeClutFormat] >> 16 & 0x1F;
    // Refers to the engine's own palette and does not copy it, so a later change to that palette
    // shows through this texture.
    t->clut = e.clut;
    return true;
}

// If neither the level nor the filter can change with distance, BaseView is enough and the ratio
// need not be worked out.
bool NeedsLevelOfDetail(const Texture& t) { return t.enabled && (t.mipmapped || t.minLinear != t.magLinear); }

// Level 0 with the magnification filter. The level scales are not set here and keep the view's
// defaults.
TextureView BaseView(const Texture& t)
{
    TextureView view;
    view.texture = &t;
    const TextureLevel& l = t.levels[0];
    view.data = l.data;
    view.width = l.width;
    view.height = l.height;
    view.rowBytes = l.rowBytes;
    view.linear = t.magLinear;
    return view;
}

// Picks the level and filter for one ratio. The ratio counts as a squared scale, hence the half
// before the logarithm: 16 gives 0.5 × 4 = 2 levels, plus the bias.
TextureView LevelView(const Texture& t, float ratio)
{
    TextureView view = BaseView(t);
    float lod = t.lodBias;
    // Mode 1 uses the bias alone. A ratio of zero or less adds nothing, since its logarithm is not
    // finite.
    if (t.lodMode != 1)
        lod += ratio > 0 ? 0.5f * std::log2(ratio) : 0.0f;
    // Written as a negated test so that NaN also ends here, with the base view and the
    // magnification filter.
    if (!(lod > 0))
        return view;
    // The cap keeps an infinite or huge value from reaching the integer conversion below.
    lod = std::min(lod, 8.0f);
    // Set before the mipmap test, because a texture without mipmaps still changes to its
    // minification filter.
    view.linear = t.minLinear;
    if (!t.mipmapped)
        return view;
    // Rounds to the nearest level, 1.4 to 1 and 1.5 to 2, and stops at the last one present.
    int32_t level = std::clamp(int32_t(lod + 0.5f), 0, t.levelCount - 1);
    const TextureLevel& l = t.levels[level];
    view.data = l.data;
    // A level 64 wide under a base of 256 gives 0.25, so coordinate 100 in the base samples at 25.
    view.levelScaleU = float(l.width) / float(t.levels[0].width);
    view.levelScaleV = float(l.height) / float(t.levels[0].height);
    view.width = l.width;
    view.height = l.height;
    view.rowBytes = l.rowBytes;
    return view;
}

// Samples one pixel; u and v are in level 0 texels, and the result has channels of 0..255.
Colour Sample(const TextureView& t, float u, float v)
{
    u *= t.levelScaleU;
    v *= t.levelScaleV;
    if (!t.linear) {
        uint32_t texel = FetchAt(t, WrapU(t, FloorInt(u)), WrapV(t, FloorInt(v)));
        return Unpack8888(texel);
    }
    float fu = u - 0.5f, fv = v - 0.5f;
    int32_t tx = FloorInt(fu), ty = FloorInt(fv);
    float ax = fu - float(tx), ay = fv - float(ty);
    int32_t col0 = WrapU(t, tx), col1 = WrapU(t, tx + 1), row0 = WrapV(t, ty), row1 = WrapV(t, ty + 1);
    Colour c00 = Unpack8888(FetchAt(t, col0, row0)), c10 = Unpack8888(FetchAt(t, col1, row0));
    Colour c01 = Unpack8888(FetchAt(t, col0, row1)), c11 = Unpack8888(FetchAt(t, col1, row1));
    auto mix = [&](float a, float b, float c, float d) {
        return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

// The choice depends on view.linear, so it has to be made from the final view: LevelView can
// change the filter from one ratio to the next.
SpanSampler ChooseSampler(const TextureView& view)
{
    const Texture& t = *view.texture;
    if (t.swizzled)
        return view.linear ? ForFormat<true, true>(t.format, t.clutFormat)
                           : ForFormat<true, false>(t.format, t.clutFormat);
    return view.linear ? ForFormat<false, true>(t.format, t.clutFormat)
                       : ForFormat<false, false>(t.format, t.clutFormat);
}

}  // namespace plat::ge

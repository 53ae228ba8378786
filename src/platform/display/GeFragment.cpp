/*
 * Turns fragment colours and depths into bytes in the colour and depth buffers, by two routes
 * meant to agree bit for bit. Shade and Fragment take one pixel and branch on the Target's state.
 * The stage templates take a Span four lanes at a time, and ChooseFragmentPath picks an instance
 * of each from the same state. The depth stage comes first, since it sets the live mask and depth
 * values; shading replaces the colours, the alpha stage narrows the mask, and the write stage
 * blends, dithers and stores the live pixels. A change to the arithmetic of one route has to be
 * made in the other.
 */
#include "platform/display/GeFragment.h"

#include "platform/display/GePixels.h"
#include "platform/display/GeSimd.h"

#include <atomic>
#include <cmath>

namespace plat::ge {
namespace {

// Read while a path is being chosen, so a path already handed out keeps its stages when the flag
// changes. Relaxed ordering is enough because no other data is published through it.
std::atomic<bool> g_referenceFragments{false};

// Fills out with factors as fractions of 1. Codes 0 and 1 take the colour of the other side: the
// destination's for a source factor, the source's for a destination factor. Codes 2 to 9 give one
// alpha-based value for all three channels, and any higher code uses the fixed colour. Factor
// repeats these operations for four lanes and must stay in step.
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
        // Doubled alpha saturates: 51 gives 102 / 255 = 0.4, while 128 gives 256 / 255 and is held
        // to 1.
        f = std::min(1.0f, 2 * s.a / 255);
        break;
    case 7:
        // The complement stops at 0 once alpha passes 127.5: 51 gives 0.6, and 200 would give
        // about -0.57 but becomes 0.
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

// The specialised stages work four pixels at a time, each quantity in its
// own four lanes; each lane gets the reference's operations in the
// reference's order.

const F4 k255 = Set1(255.0f);

// The outer test is written as v > 0 so that NaN fails it and comes out as 0.
[[gnu::always_inline]] inline F4 Clamp255(F4 v)
{
    return Select(Gt(v, Set1(0.0f)), Select(Lt(v, k255), v, k255), Set1(0.0f));
}

// The mask of a test that passes in every lane, with all bits set.
inline F4 AllLanes() { return AsFloat(Set1(-1)); }

// Func is a template argument, so the comparison is settled at compile time and the pixel loops
// carry no branch for it. a is the incoming value and b the stored or reference one: kGeLess
// passes where the new depth is below the buffer's. Codes without a branch of their own end in
// greater-or-equal.
template <uint32_t Func>
[[gnu::always_inline]] inline F4 Test(F4 a, F4 b)
{
    if constexpr (Func == kGeNever)
        return Set1(0.0f);
    else if constexpr (Func == kGeAlways)
        return AllLanes();
    else if constexpr (Func == kGeEqual)
        return Eq(a, b);
    else if constexpr (Func == kGeNotEqual)
        return NotEq(a, b);
    else if constexpr (Func == kGeLess)
        return Lt(a, b);
    else if constexpr (Func == kGeLessEqual)
        return Le(a, b);
    else if constexpr (Func == kGeGreater)
        return Gt(a, b);
    else
        return Ge(a, b);
}

// DepthValue of four depths.
[[gnu::always_inline]] inline I4 DepthValues(F4 z)
{
    // Rounds to nearest and saturates: 100.4 becomes 100.9 and truncates to 100, while 65534.5 and
    // above give 65535. NaN also picks 65535 here, but the Gt test on the next line turns it into
    // 0, along with zero and negative depths.
    F4 v = Select(Lt(z, Set1(65534.5f)), z + Set1(0.5f), Set1(65535.0f));
    return Select(AsInt(Gt(z, Set1(0.0f))), Truncate(v), Set1(0));
}

// The lanes of pixels before the span's end.
[[gnu::always_inline]] inline I4 InSpan(const Span& s, int32_t i) { return Gt(Set1(s.count - i), Set4(0, 1, 2, 3)); }

// Four 16-bit values of a row, only those before the span's end read.
[[gnu::always_inline]] inline I4 Row16(const uint8_t* row, const Span& s, int32_t i)
{
    // A full group is loaded in one go. With count 6 and i 4 only two pixels remain, so those two
    // are copied singly and the other lanes stay 0; the bytes after the span may lie outside the
    // buffer.
    if (s.count - i >= 4)
        return Load4x16(row + 2 * i);
    alignas(16) int32_t lanes[4] = {};
    for (int32_t k = 0; k < s.count - i; ++k)
        lanes[k] = Load<uint16_t>(row + 2 * (i + k));
    return LoadI4(lanes);
}

[[gnu::always_inline]] inline I4 Row32(const uint8_t* row, const Span& s, int32_t i)
{
    // The same split as Row16, for four-byte pixels. The lanes left at 0 are dead in the live
    // mask, so WriteStage does not store them.
    if (s.count - i >= 4)
        return Load4x32(row + 4 * i);
    alignas(16) int32_t lanes[4] = {};
    for (int32_t k = 0; k < s.count - i; ++k)
        lanes[k] = int32_t(Load<uint32_t>(row + 4 * (i + k)));
    return LoadI4(lanes);
}

// Builds the live mask anew instead of narrowing an old one, so it has to run before the stages
// that read live. It also fills s.depth, which WriteStage needs even when nothing is tested. Loads
// and stores take whole groups: a count of 5 touches the z, depth and live arrays up to element 7,
// so they need room up to the next multiple of four.
template <bool Range, bool Tested, uint32_t Func>
void DepthStage(const Target& t, Span& s)
{
    // Strides count pixels and a stored depth takes two bytes, hence the factor of 2 at the end.
    // The null pointer of the untested instances is not read.
    const uint8_t* depth = Tested ? t.depth + (size_t(s.y) * uint32_t(t.depthStride) + uint32_t(s.x)) * 2 : nullptr;
    const F4 minZ = Set1(t.minZ), maxZ = Set1(t.maxZ);
    for (int32_t i = 0; i < s.count; i += 4) {
        I4 value = DepthValues(LoadF4(s.z + i));
        StoreI4(s.depth + i, value);
        I4 live = InSpan(s, i);
        // Both tests use the rounded depth that would be stored, not the interpolated one, just as
        // Fragment compares zValue. Values up to 65535 are exact in a float.
        F4 z = ToFloat(value);
        // Whole depth units are never NaN: inside the range is not outside it.
        if constexpr (Range)
            live = live & AsInt(And(Ge(z, minZ), Le(z, maxZ)));
        if constexpr (Tested)
            live = live & AsInt(Test<Func>(z, ToFloat(Row16(depth, s, i))));
        StoreI4(s.live + i, live);
    }
}

// Turns the run-time function code into a DepthStage instance. Unlisted codes get
// greater-or-equal, the same fallback as in Test.
template <bool Range, bool Tested>
auto DepthFor(uint32_t func)
{
    switch (func) {
    case kGeNever:
        return &DepthStage<Range, Tested, kGeNever>;
    case kGeAlways:
        return &DepthStage<Range, Tested, kGeAlways>;
    case kGeEqual:
        return &DepthStage<Range, Tested, kGeEqual>;
    case kGeNotEqual:
        return &DepthStage<Range, Tested, kGeNotEqual>;
    case kGeLess:
        return &DepthStage<Range, Tested, kGeLess>;
    case kGeLessEqual:
        return &DepthStage<Range, Tested, kGeLessEqual>;
    case kGeGreater:
        return &DepthStage<Range, Tested, kGeGreater>;
    default:
        return &DepthStage<Range, Tested, kGeGreaterEqual>;
    }
}

// Texture functions: 0 modulate, 1 decal, 2 blend, 3 replace, 4 add; −1 no
// texture.
template <int Function, bool TexAlpha, bool Doubled, bool Fog>
void ShadeStage(const Target& t, Span& s)
{
    const F4 er = Set1(t.envColour.r), eg = Set1(t.envColour.g), eb = Set1(t.envColour.b);
    const F4 fr = Set1(t.fogColour.r), fg = Set1(t.fogColour.g), fb = Set1(t.fogColour.b);
    const F4 two = Set1(2.0f), zero = Set1(0.0f), one = Set1(1.0f);
    for (int32_t i = 0; i < s.count; i += 4) {
        if (MaskBits(LoadI4(s.live + i)) == 0)
            continue;
        // In a partly live group the dead lanes are shaded as well, which does no harm because
        // WriteStage stores live lanes only.
        F4 r = LoadF4(s.r + i), g = LoadF4(s.g + i), b = LoadF4(s.b + i), a = LoadF4(s.a + i);
        // Function −1 drops this whole block, so an untextured span needs no values in its texel
        // arrays.
        if constexpr (Function >= 0) {
            F4 xr = LoadF4(s.tr + i), xg = LoadF4(s.tg + i), xb = LoadF4(s.tb + i), xa = LoadF4(s.ta + i);
            if constexpr (Function == 1) {
                if constexpr (TexAlpha) {
                    // Texel alpha weighs the texel against the fragment: texel 200, fragment 100
                    // and alpha 51 give (200 * 51 + 100 * 204) / 255 = 120. Decal leaves the
                    // fragment's alpha as it was.
                    r = (xr * xa + r * (k255 - xa)) / k255;
                    g = (xg * xa + g * (k255 - xa)) / k255;
                    b = (xb * xa + b * (k255 - xa)) / k255;
                } else {
                    r = xr;
                    g = xg;
                    b = xb;
                }
            } else if constexpr (Function == 2) {
                // Each texel channel mixes the fragment with the environment colour: 0 keeps the
                // fragment, 255 gives the environment colour alone.
                r = (r * (k255 - xr) + er * xr) / k255;
                g = (g * (k255 - xg) + eg * xg) / k255;
                b = (b * (k255 - xb) + eb * xb) / k255;
                if constexpr (TexAlpha)
                    a = xa * a / k255;
            } else if constexpr (Function == 3) {
                r = xr;
                g = xg;
                b = xb;
                if constexpr (TexAlpha)
                    a = xa;
            } else if constexpr (Function == 4) {
                // The sum may pass 255, as with 200 + 100. It is not clamped until after doubling.
                r = r + xr;
                g = g + xg;
                b = b + xb;
                if constexpr (TexAlpha)
                    a = xa * a / k255;
            } else {
                // Multiplying first and dividing once is the order used in Shade; dividing first
                // could round the last bit differently.
                r = xr * r / k255;
                g = xg * g / k255;
                b = xb * b / k255;
                if constexpr (TexAlpha)
                    a = xa * a / k255;
            }
        }
        if constexpr (Doubled) {
            r = r * two;
            g = g * two;
            b = b * two;
        }
        // The clamp belongs between doubling and fog: 150 doubled is 300 and enters the fog mix as
        // 255. Clamping after the mix instead would give other colours than Shade.
        r = Clamp255(r);
        g = Clamp255(g);
        b = Clamp255(b);
        a = Clamp255(a);
        if constexpr (Fog) {
            F4 f = LoadF4(s.fog + i);
            // std::clamp: NaN stays NaN.
            F4 k = Select(Lt(f, zero), zero, Select(Lt(one, f), one, f));
            // A weight of 1 means no fog and 0 means fog colour alone: with k 0.25, a channel of
            // 200 under a fog of 100 gives 50 + 75 = 125. Alpha is not fogged.
            F4 rest = one - k;
            r = r * k + fr * rest;
            g = g * k + fg * rest;
            b = b * k + fb * rest;
        }
        StoreF4(s.r + i, r);
        StoreF4(s.g + i, g);
        StoreF4(s.b + i, b);
        StoreF4(s.a + i, a);
    }
}

// Settles doubling and fog by choosing an instance, so the span loop does not check them. The
// overload below settles texture alpha first and then comes here.
template <int Function, bool TexAlpha>
void (*ShadeFor(bool doubled, bool fog))(const Target&, Span&)
{
    if (doubled)
        return fog ? &ShadeStage<Function, TexAlpha, true, true> : &ShadeStage<Function, TexAlpha, true, false>;
    return fog ? &ShadeStage<Function, TexAlpha, false, true> : &ShadeStage<Function, TexAlpha, false, false>;
}

template <int Function>
void (*ShadeFor(bool texAlpha, bool doubled, bool fog))(const Target&, Span&)
{
    return texAlpha ? ShadeFor<Function, true>(doubled, fog) : ShadeFor<Function, false>(doubled, fog);
}

template <uint32_t Func>
void AlphaStage(const Target& t, Span& s)
{
    // Reference and alpha go through the same mask before they are compared: with mask 0xF0, alpha
    // 0x9C and reference 0x98 both become 0x90 and count as equal.
    const F4 reference = Set1(float(t.alphaRef & t.alphaMask));
    const I4 mask = Set1(int32_t(t.alphaMask));
    for (int32_t i = 0; i < s.count; i += 4) {
        I4 live = LoadI4(s.live + i);
        if (MaskBits(live) == 0)
            continue;
        // Shaded alpha is 0..255, so the truncation is the reference's.
        F4 alpha = ToFloat(Truncate(LoadF4(s.a + i)) & mask);
        // The result is only narrowed, so pixels that failed the depth stage stay dead. The alpha
        // tested is the shaded one, which is why ShadeStage must have run.
        StoreI4(s.live + i, live & AsInt(Test<Func>(alpha, reference)));
    }
}

void (*AlphaFor(uint32_t func))(const Target&, Span&)
{
    switch (func) {
    case kGeNever:
        return &AlphaStage<kGeNever>;
    case kGeAlways:
        return &AlphaStage<kGeAlways>;
    case kGeEqual:
        return &AlphaStage<kGeEqual>;
    case kGeNotEqual:
        return &AlphaStage<kGeNotEqual>;
    case kGeLess:
        return &AlphaStage<kGeLess>;
    case kGeLessEqual:
        return &AlphaStage<kGeLessEqual>;
    case kGeGreater:
        return &AlphaStage<kGeGreater>;
    default:
        return &AlphaStage<kGeGreaterEqual>;
    }
}

// Four pixels' colour, one channel to each vector. In a factor the a member is filler, since Blend
// multiplies red, green and blue only.
struct Quad
{
    F4 r, g, b, a;
};

// A blend factor of code (red, green and blue) for source colour s over
// destination d; Code −1 takes code at run time.
template <int Code>
[[gnu::always_inline]] inline Quad Factor(int code, bool source, const Quad& s, const Quad& d, const Quad& fixOver255)
{
    const F4 one = Set1(1.0f), zero = Set1(0.0f), two = Set1(2.0f);
    auto same = [](F4 f) { return Quad{f, f, f, f}; };
    // With Code at 0 or above the switch runs on a constant and can shrink to a single case; the
    // −1 instance decides at each call.
    switch (Code >= 0 ? Code : code) {
    case 0: {
        const Quad& c = source ? d : s;
        return {c.r / k255, c.g / k255, c.b / k255, c.a};
    }
    case 1: {
        const Quad& c = source ? d : s;
        return {one - c.r / k255, one - c.g / k255, one - c.b / k255, c.a};
    }
    case 2:
        return same(s.a / k255);
    case 3:
        return same(one - s.a / k255);
    case 4:
        return same(d.a / k255);
    case 5:
        return same(one - d.a / k255);
    case 6: {
        F4 f = two * s.a / k255;
        // f is taken only where it is below 1, exactly as std::min(1.0f, f) decides in
        // BlendFactor, so NaN gives 1 in both. The cases with zero follow std::max in the same
        // way.
        return same(Select(Lt(f, one), f, one));
    }
    case 7: {
        F4 f = one - two * s.a / k255;
        return same(Select(Lt(zero, f), f, zero));
    }
    case 8: {
        F4 f = two * d.a / k255;
        return same(Select(Lt(f, one), f, one));
    }
    case 9: {
        F4 f = one - two * d.a / k255;
        return same(Select(Lt(zero, f), f, zero));
    }
    default:
        return fixOver255;
    }
}

// The blended red, green and blue; Src, Dst and Op −1 take the target's at
// run time.
// Whether the factor of code reads the destination pixel.
constexpr bool ReadsDestination(int code, bool source)
{
    // Codes 0 and 1 look at the opposite side, so they touch the destination only as source
    // factors. Codes 4, 5, 8 and 9 use destination alpha in either role.
    return ((code == 0 || code == 1) && source) || code == 4 || code == 5 || code == 8 || code == 9;
}

// The two factors of a span whose source colour is the same at every pixel
// (or that read only the fixed colours) are worked out once, from the
// first pixel's colour, as every pixel would.
struct SpanFactors
{
    // While a flag is false its Quad holds nothing of use, and Blend works that factor out for
    // each group.
    bool sourceFixed = false, destinationFixed = false;
    Quad source{}, destination{};
};

template <int Src, int Dst>
SpanFactors FixedFactors(const Target& t, const Span& s, const Quad& srcFix, const Quad& dstFix)
{
    SpanFactors f;
    int src = Src >= 0 ? Src : int(t.blendSrc), dst = Dst >= 0 ? Dst : int(t.blendDst);
    Quad c = {Set1(s.r[0]), Set1(s.g[0]), Set1(s.b[0]), Set1(s.a[0])};
    // A factor can be fixed only if no destination pixel enters it; beyond that the span must be
    // uniform or the code must name a fixed colour (10 and up). On a uniform span codes 2 and 3
    // are both fixed, but with 0 and 0 only the destination factor is, as source code 0 reads the
    // old pixel.
    f.sourceFixed = !ReadsDestination(src, true) && (s.uniform || src >= 10);
    f.destinationFixed = !ReadsDestination(dst, false) && (s.uniform || dst >= 10);
    // c is passed for the destination as well, which is harmless because the codes let through
    // here do not read it.
    if (f.sourceFixed)
        f.source = Factor<Src>(src, true, c, c, srcFix);
    if (f.destinationFixed)
        f.destination = Factor<Dst>(dst, false, c, c, dstFix);
    return f;
}

template <int Src, int Dst, int Op>
[[gnu::always_inline]] inline void Blend(const Target& t, Quad& c, const Quad& d, const Quad& srcFix,
                                         const Quad& dstFix, const SpanFactors& fixed)
{
    Quad sf = fixed.sourceFixed ? fixed.source : Factor<Src>(int(t.blendSrc), true, c, d, srcFix);
    Quad df = fixed.destinationFixed ? fixed.destination : Factor<Dst>(int(t.blendDst), false, c, d, dstFix);
    // sc and dc are the plain colours, s and e the same colours after their factors. Minimum,
    // maximum and difference use the plain ones, so the factors have no effect on operations 3 to
    // 5. Alpha is not blended: c.a leaves Blend unchanged.
    auto op = [&](F4 sc, F4 dc, F4 s, F4 e) {
        switch (Op >= 0 ? Op : int(t.blendOp)) {
        case 1:
            return s - e;
        case 2:
            return e - s;
        case 3:
            return Select(Lt(dc, sc), dc, sc);
        case 4:
            return Select(Lt(sc, dc), dc, sc);
        case 5:
            return Abs(sc - dc);
        default:
            return s + e;
        }
    };
    F4 r = op(c.r, d.r, c.r * sf.r, d.r * df.r);
    F4 g = op(c.g, d.g, c.g * sf.g, d.g * df.g);
    F4 b = op(c.b, d.b, c.b * sf.b, d.b * df.b);
    c.r = r;
    c.g = g;
    c.b = b;
}

// A colour channel rounded, dithered and kept to 0..255 (NaN gives 0).
// A colour channel rounded and dithered (NaN gives 0), before it is kept to
// 0..255: the clamp first gives the reference's 0 and 255 at the ends.
[[gnu::always_inline]] inline I4 Rounded(F4 v, I4 dither)
{
    // Dither is a whole number added after rounding: 254.7 rounds to 255 and a dither of −4 makes
    // it 251. A dither of +3 on 255 gives 258, which is left for the caller to bring back into
    // range.
    return Truncate(Clamp(v, Set1(0.0f), k255) + Set1(0.5f)) + dither;
}

[[gnu::always_inline]] inline I4 Channel(F4 v, I4 dither) { return Min(Max(Rounded(v, dither), Set1(0)), Set1(255)); }

[[gnu::always_inline]] inline F4 Byte(I4 rgba, int shift)
{
    const I4 byte = Set1(0xFF);
    switch (shift) {
    case 0:
        return ToFloat(rgba & byte);
    case 8:
        return ToFloat(ShiftRight<8>(rgba) & byte);
    case 16:
        return ToFloat(ShiftRight<16>(rgba) & byte);
    default:
        return ToFloat(ShiftRight<24>(rgba));
    }
}

// Blend kinds: 0 none, 1 source alpha over the destination, 2 source alpha
// added to the destination times a fixed colour, 3 source and destination
// multiplied both ways and added, 4 any other.
template <uint32_t Format, int BlendKind, bool Dither>
void WriteStage(const Target& t, Span& s)
{
    constexpr uint32_t bytes = Format == kGePixel8888 ? 4 : 2;
    // The stride counts pixels, so the offset is scaled by the pixel size last. Starting from
    // size_t keeps the product from wrapping at 32 bits.
    uint8_t* row = t.colour + (size_t(s.y) * uint32_t(t.stride) + uint32_t(s.x)) * bytes;
    // Null here means that depths are not stored. Whether the depth test is on plays no part, as
    // in Fragment.
    uint8_t* depth = t.depth != nullptr && t.depthWrite
                         ? t.depth + (size_t(s.y) * uint32_t(t.depthStride) + uint32_t(s.x)) * 2
                         : nullptr;
    // x + i has x's place in the dither row for every four i.
    const int8_t* d = t.ditherMatrix[s.y & 3];
    // The dither row is turned to begin at the span's first pixel: x 6 gives columns 2, 3, 0, 1.
    const I4 dither = Dither ? Set4(d[s.x & 3], d[(s.x + 1) & 3], d[(s.x + 2) & 3], d[(s.x + 3) & 3]) : Set1(0);
    auto fix = [](const Colour& c) { return Quad{Set1(c.r / 255), Set1(c.g / 255), Set1(c.b / 255), Set1(c.a / 255)}; };
    const Quad srcFix = fix(t.srcFix), dstFix = fix(t.dstFix);
    SpanFactors fixed;
    // The codes given for a kind must match those passed to Blend for the same kind below, or a
    // factor worked out here would belong to a different blend.
    if constexpr (BlendKind == 1)
        fixed = FixedFactors<2, 3>(t, s, srcFix, dstFix);
    else if constexpr (BlendKind == 2)
        fixed = FixedFactors<2, 10>(t, s, srcFix, dstFix);
    else if constexpr (BlendKind == 3)
        fixed = FixedFactors<0, 0>(t, s, srcFix, dstFix);
    else if constexpr (BlendKind == 4)
        fixed = FixedFactors<-1, -1>(t, s, srcFix, dstFix);
    for (int32_t i = 0; i < s.count; i += 4) {
        I4 live = LoadI4(s.live + i);
        int lanes = MaskBits(live);
        if (lanes == 0)
            continue;
        // Only blending and the stencil in the alpha channel need the old pixels.
        I4 old = Set1(0);
        if (BlendKind != 0 || Format != kGePixel5650)
            old = ToRgba4<Format>(bytes == 4 ? Row32(row, s, i) : Row16(row, s, i));
        Quad c = {LoadF4(s.r + i), LoadF4(s.g + i), LoadF4(s.b + i), LoadF4(s.a + i)};
        if constexpr (BlendKind != 0) {
            Quad dst = {Byte(old, 0), Byte(old, 8), Byte(old, 16), Byte(old, 24)};
            if constexpr (BlendKind == 1)
                Blend<2, 3, 0>(t, c, dst, srcFix, dstFix, fixed);
            else if constexpr (BlendKind == 2)
                Blend<2, 10, 0>(t, c, dst, srcFix, dstFix, fixed);
            else if constexpr (BlendKind == 3)
                Blend<0, 0, 0>(t, c, dst, srcFix, dstFix, fixed);
            else
                Blend<-1, -1, -1>(t, c, dst, srcFix, dstFix, fixed);
        }
        I4 value;
        // Rounded can hand over values outside 0..255, so this branch relies on PackBytes to
        // saturate them, while the narrower formats go through Channel first. Both put the old
        // alpha back, so the stencil survives drawing.
        if constexpr (Format == kGePixel8888)
            value = PackBytes(Rounded(c.r, dither), Rounded(c.g, dither), Rounded(c.b, dither), ShiftRight<24>(old));
        else
            value =
                Pack4<Format>(Channel(c.r, dither), Channel(c.g, dither), Channel(c.b, dither), ShiftRight<24>(old));
        I4 z = LoadI4(s.depth + i);
        // With all four lanes live the group is stored whole. Otherwise live pixels are stored one
        // by one, because a whole store would overwrite pixels that failed a test or lie past the
        // span's end.
        if (lanes == 0xF) {
            if constexpr (bytes == 4)
                Store4x32(row + 4 * i, value);
            else
                Store4x16(row + 2 * i, value);
            if (depth != nullptr)
                Store4x16(depth + 2 * i, z);
            continue;
        }
        alignas(16) int32_t values[4], depths[4];
        StoreI4(values, value);
        StoreI4(depths, z);
        for (int32_t k = 0; k < 4; ++k) {
            if ((lanes >> k & 1) == 0)
                continue;
            if constexpr (bytes == 4) {
                std::memcpy(row + 4 * (i + k), &values[k], 4);
            } else {
                auto v16 = uint16_t(values[k]);
                std::memcpy(row + 2 * (i + k), &v16, 2);
            }
            if (depth != nullptr) {
                auto z16 = uint16_t(depths[k]);
                std::memcpy(depth + 2 * (i + k), &z16, 2);
            }
        }
    }
}

// Each format has ten instances: five blend kinds, each with and without dither. An unlisted kind
// gets the general one.
template <uint32_t Format>
void (*WriteFor(int blendKind, bool dither))(const Target&, Span&)
{
    switch (blendKind) {
    case 0:
        return dither ? &WriteStage<Format, 0, true> : &WriteStage<Format, 0, false>;
    case 1:
        return dither ? &WriteStage<Format, 1, true> : &WriteStage<Format, 1, false>;
    case 2:
        return dither ? &WriteStage<Format, 2, true> : &WriteStage<Format, 2, false>;
    case 3:
        return dither ? &WriteStage<Format, 3, true> : &WriteStage<Format, 3, false>;
    default:
        return dither ? &WriteStage<Format, 4, true> : &WriteStage<Format, 4, false>;
    }
}

}  // namespace

Colour Shade(const Target& t, Colour f, const Colour& x, float fog)
{
    // Clear mode writes the vertex colour as it is.
    if (t.clearMode)
        return f;
    if (t.texture.enabled) {
        Colour o;
        // Codes above 4 fall through to modulate; ChooseFragmentPath mirrors this by mapping them
        // to function 0.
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
    // Doubling applies with or without a texture and leaves alpha alone.
    if (t.doubled) {
        f.r *= 2;
        f.g *= 2;
        f.b *= 2;
    }
    f.r = ge::Clamp255(f.r);
    f.g = ge::Clamp255(f.g);
    f.b = ge::Clamp255(f.b);
    f.a = ge::Clamp255(f.a);
    if (t.fog) {
        float k = std::clamp(fog, 0.0f, 1.0f);
        f.r = f.r * k + t.fogColour.r * (1 - k);
        f.g = f.g * k + t.fogColour.g * (1 - k);
        f.b = f.b * k + t.fogColour.b * (1 - k);
    }
    return f;
}

// x and y are not checked against the buffer, so the caller must have clipped them. Outside clear
// mode a failed test returns before the first store, leaving both buffers as they were.
void Fragment(const Target& t, int32_t x, int32_t y, float z, Colour c)
{
    bool wide = t.format == kGePixel8888;
    uint8_t* pixel = t.colour + (size_t(y) * uint32_t(t.stride) + uint32_t(x)) * (wide ? 4 : 2);
    uint8_t* depth = t.depth != nullptr ? t.depth + (size_t(y) * uint32_t(t.depthStride) + uint32_t(x)) * 2 : nullptr;
    uint16_t zValue = DepthValue(z);

    if (t.clearMode) {
        uint32_t old = wide ? Load<uint32_t>(pixel) : Load<uint16_t>(pixel);
        uint32_t oldRgba = ToRgba(t.format, old);
        Colour o = Unpack8888(oldRgba);
        // clearWhat picks the parts to replace: 1 colour, 2 alpha (the stencil), 4 depth. With 5,
        // colour and depth change while the old alpha is written back. The tests, blending,
        // dithering and depthWrite are all bypassed.
        Colour n = (t.clearWhat & 1) ? c : o;
        n.a = (t.clearWhat & 2) ? c.a : o.a;
        uint32_t value = PackPixel(t.format, uint32_t(n.r), uint32_t(n.g), uint32_t(n.b), uint32_t(n.a));
        if (wide) {
            std::memcpy(pixel, &value, 4);
        } else {
            auto v16 = uint16_t(value);
            std::memcpy(pixel, &v16, 2);
        }
        if ((t.clearWhat & 4) && depth != nullptr)
            std::memcpy(depth, &zValue, 2);
        return;
    }

    // The cast drops the fraction before masking, so an alpha of 127.9 is tested as 127.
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
        // c.a only completes the Colour here; the alpha that gets stored is taken from oldRgba.
        out = {r[0], r[1], r[2], c.a};
    }
    int32_t dv = t.dither ? t.ditherMatrix[y & 3][x & 3] : 0;
    auto channel = [dv](float v) {
        // NaN fails v > 0 and becomes 0, so the integer cast sees only small positive values. A
        // channel of 99.6 with a dither of 2 gives 100 + 2 = 102.
        int32_t i = v > 0 ? (v < 255 ? int32_t(v + 0.5f) : 255) : 0;
        i += dv;
        return uint32_t(i < 0 ? 0 : i > 255 ? 255 : i);
    };
    // The alpha channel holds the stencil: drawing leaves it alone.
    uint32_t value = PackPixel(t.format, channel(out.r), channel(out.g), channel(out.b), oldRgba >> 24);
    if (wide) {
        std::memcpy(pixel, &value, 4);
    } else {
        auto v16 = uint16_t(value);
        std::memcpy(pixel, &v16, 2);
    }
    if (t.depthWrite && depth != nullptr)
        std::memcpy(depth, &zValue, 2);
}

FragmentPath ChooseFragmentPath(const Target& t)
{
    FragmentPath path;
    // The path goes back as constructed, with no stage chosen.
    if (t.clearMode || ReferenceFragments())
        return path;
    path.reference = false;
    // A target without a depth buffer counts as untested, matching Fragment's null check. The
    // depth range still applies, as it needs no buffer.
    bool tested = t.depthTest && t.depth != nullptr;
    if (t.depthRange)
        path.depth = tested ? DepthFor<true, true>(t.depthFunc) : &DepthStage<true, false, kGeAlways>;
    else
        path.depth = tested ? DepthFor<false, true>(t.depthFunc) : &DepthStage<false, false, kGeAlways>;
    int function = !t.texture.enabled ? -1 : t.texFunc <= 4 ? int(t.texFunc) : 0;
    switch (function) {
    case -1:
        path.shade = ShadeFor<-1>(false, t.doubled, t.fog);
        break;
    case 1:
        path.shade = ShadeFor<1>(t.texAlpha, t.doubled, t.fog);
        break;
    case 2:
        path.shade = ShadeFor<2>(t.texAlpha, t.doubled, t.fog);
        break;
    case 3:
        path.shade = ShadeFor<3>(t.texAlpha, t.doubled, t.fog);
        break;
    case 4:
        path.shade = ShadeFor<4>(t.texAlpha, t.doubled, t.fog);
        break;
    default:
        path.shade = ShadeFor<0>(t.texAlpha, t.doubled, t.fog);
        break;
    }
    if (t.alphaTest)
        path.alpha = AlphaFor(t.alphaFunc);
    // Only these exact combinations get a stage of their own. A fixed-colour code of 11, say, goes
    // to kind 4, where the default case of Factor gives it the same fixed colour as code 10.
    int blendKind = !t.blend                                                ? 0
                    : t.blendOp == 0 && t.blendSrc == 2 && t.blendDst == 3  ? 1
                    : t.blendOp == 0 && t.blendSrc == 2 && t.blendDst == 10 ? 2
                    : t.blendOp == 0 && t.blendSrc == 0 && t.blendDst == 0  ? 3
                                                                            : 4;
    switch (t.format) {
    case kGePixel5650:
        path.write = WriteFor<kGePixel5650>(blendKind, t.dither);
        break;
    case kGePixel5551:
        path.write = WriteFor<kGePixel5551>(blendKind, t.dither);
        break;
    case kGePixel4444:
        path.write = WriteFor<kGePixel4444>(blendKind, t.dither);
        break;
    default:
        path.write = WriteFor<kGePixel8888>(blendKind, t.dither);
        break;
    }
    return path;
}

void SetReferenceFragments(bool on) { g_referenceFragments.store(on, std::memory_order_relaxed); }

bool ReferenceFragments() { return g_referenceFragments.load(std::memory_order_relaxed); }

}  // namespace plat::ge

#include "platform/display/GeRaster.h"

#include "platform/display/GeFragment.h"
#include "platform/display/GePixels.h"
#include "platform/display/GeSimd.h"
#include "platform/display/GeSpan.h"
#include "platform/display/GeTexture.h"

#include <cmath>
#include <initializer_list>

namespace plat::ge {
namespace {

inline float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Vertex positions for coverage: 1/65536 pixel, rounded to nearest, which
// holds every float position from 128 pixels on exactly (and all others to
// within 2^-17). Coverage is then worked out exactly: with 64-bit integers
// while the positions stay below 2^13 pixels (edge values below 2^61), with
// 128-bit ones beyond (the clipper's guard band reaches 2^22 pixels). Both
// give the same integers, so triangles sharing an edge agree on it whichever
// way each is worked out.
constexpr int32_t kSubPixelBits = 16;
constexpr int64_t kSubPixels = int64_t(1) << kSubPixelBits, kHalfPixel = kSubPixels / 2;
constexpr int64_t kNarrowLimit = int64_t(1) << 29;

inline int64_t Snap(float v)
{
    double scaled = double(v) * double(kSubPixels) + 0.5;
    auto i = int64_t(scaled);
    return double(i) > scaled ? i - 1 : i;
}

// floor and ceil of values inside kMaxCoordinate, without library calls.
inline int32_t Floor(float v)
{
    auto i = int32_t(v);
    return float(i) > v ? i - 1 : i;
}
inline int32_t Ceil(float v)
{
    auto i = int32_t(v);
    return float(i) < v ? i + 1 : i;
}

struct Point
{
    int64_t x, y;
};

// floor(n / d) and its remainder for d > 0.
template <typename Int>
inline void FloorDivide(Int n, Int d, Int* q, Int* r)
{
    *q = n / d;
    *r = n % d;
    if (*r < 0) {
        *r += d;
        --*q;
    }
}

// The same below 2^62, from a quotient in doubles (within a few units of the
// true one) set right in integers: cheaper than the integer division.
template <>
inline void FloorDivide(int64_t n, int64_t d, int64_t* q, int64_t* r)
{
    auto estimate = int64_t(double(n) / double(d));
    int64_t rest = n - estimate * d;
    while (rest < 0) {
        rest += d;
        --estimate;
    }
    while (rest >= d) {
        rest -= d;
        ++estimate;
    }
    *q = estimate;
    *r = rest;
}

// One edge of a triangle stepped down its rows: the pixels x of row y on the
// inside satisfy D·x + M(y) ≥ 0 exactly, where D is the edge's x term for a
// whole pixel and M steps by a constant per row. A sloped edge keeps
// floor(M / |D|) and its remainder (so each row costs two additions); it
// bounds the row from the left (D > 0: x ≥ −floor(M / D)) or from the right
// (D < 0: x ≤ floor(M / −D)). A horizontal edge lets a row in or not.
template <typename Int>
struct EdgeStep
{
    int side = 0;  // +1 left bound, −1 right bound, 0 horizontal
    Int d = 1, q = 0, r = 0, dq = 0, dr = 0;
    Int m = 0, dm = 0;

    // The edge from p to q of a triangle of positive area (y down): inside
    // is its right, and a pixel on it is inside when the edge is a top or a
    // left one. y0 is the first row walked.
    EdgeStep(Point from, Point to, int32_t y0)
    {
        Int a = Int(from.y) - Int(to.y), b = Int(to.x) - Int(from.x);
        bool topLeft = to.y < from.y || (to.y == from.y && b > 0);
        Int rowY = Int(y0) * kSubPixels + kHalfPixel;
        Int start = a * (Int(kHalfPixel) - Int(from.x)) + b * (rowY - Int(from.y)) - (topLeft ? 0 : 1);
        Int step = b * kSubPixels;
        if (a == 0) {
            m = start;
            dm = step;
            return;
        }
        side = a > 0 ? 1 : -1;
        d = (a > 0 ? a : -a) * kSubPixels;
        FloorDivide(start, d, &q, &r);
        FloorDivide(step, d, &dq, &dr);
    }

    void NextRow()
    {
        if (side == 0) {
            m += dm;
            return;
        }
        // The carry decided without a branch: it comes at no pattern.
        r += dr;
        Int over = Int(r >= d);
        q += dq + over;
        r -= d & -over;
    }

    // Narrows [lo, hi] to this edge's inside of the current row.
    void Limit(int64_t* lo, int64_t* hi) const
    {
        if (side > 0)
            *lo = -q > Int(*lo) ? int64_t(-q) : *lo;
        else if (side < 0)
            *hi = q < Int(*hi) ? int64_t(q) : *hi;
        else if (m < 0)
            *hi = *lo - 1;
    }
};

// Calls row(y, first, last) for every row minY..maxY the triangle covers,
// first..last the covered pixels inside minX..maxX.
template <typename Int, typename Row>
void WalkRows(Point pa, Point pb, Point pc, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, Row&& row)
{
    EdgeStep<Int> edges[3] = {EdgeStep<Int>(pb, pc, minY), EdgeStep<Int>(pc, pa, minY), EdgeStep<Int>(pa, pb, minY)};
    for (int32_t y = minY; y <= maxY; ++y) {
        int64_t lo = minX, hi = maxX;
        for (const EdgeStep<Int>& e : edges)
            e.Limit(&lo, &hi);
        if (lo <= hi)
            row(y, int32_t(lo), int32_t(hi));
        for (EdgeStep<Int>& e : edges)
            e.NextRow();
    }
}

// What a triangle's pixels are worked out from, fixed for the triangle.
struct TriangleShading
{
    const Target* target;
    ScreenVertex a, b, c;  // b and c swapped for positive area
    float inv;             // 1 / area
    bool affine, sameColour, flatShaded;
    float constantW;
    Colour colour;  // of every pixel when sameColour or flat shading
    Colour shaded;  // when flatShaded
    const TextureView* view;
    SpanSampler sampler;
};

inline F4 PixelCentres(int32_t x) { return Set4(float(x), float(x + 1), float(x + 2), float(x + 3)) + Set1(0.5f); }

inline void FillColour(Span& s, const Colour& c)
{
    const F4 r = Set1(c.r), g = Set1(c.g), b = Set1(c.b), a = Set1(c.a);
    for (int32_t i = 0; i < s.count; i += 4) {
        StoreF4(s.r + i, r);
        StoreF4(s.g + i, g);
        StoreF4(s.b + i, b);
        StoreF4(s.a + i, a);
    }
}

// Each thread's span (zeroed at the start, so lanes past a span's end hold
// values, never garbage).
thread_local Span t_span;

// Each attribute's three vertex values.
struct Attribute
{
    F4 a, b, c;
    Attribute(float va, float vb, float vc) : a(Set1(va)), b(Set1(vb)), c(Set1(vc)) {}
    F4 operator()(F4 w0, F4 w1, F4 w2) const { return a * w0 + b * w1 + c * w2; }
};

// The span's barycentric weights and depths, four pixels at a time with the
// reference's operations: the weights are the edge functions at the pixel
// centre over the area.
void InterpolateDepth(const TriangleShading& sh, Span& s)
{
    const ScreenVertex &a = sh.a, &b = sh.b, &c = sh.c;
    float py = float(s.y) + 0.5f;
    const F4 r0 = Set1((c.x - b.x) * (py - b.y)), k0 = Set1(c.y - b.y), x0 = Set1(b.x);
    const F4 r1 = Set1((a.x - c.x) * (py - c.y)), k1 = Set1(a.y - c.y), x1 = Set1(c.x);
    const F4 r2 = Set1((b.x - a.x) * (py - a.y)), k2 = Set1(b.y - a.y), x2 = Set1(a.x);
    const F4 inv = Set1(sh.inv), four = Set1(4.0f);
    const Attribute z(a.z, b.z, c.z);
    // Whole pixels plus a half are exact floats here, so stepping them is too.
    F4 px = PixelCentres(s.x);
    for (int32_t i = 0; i < s.count; i += 4, px = px + four) {
        F4 w0 = (r0 - k0 * (px - x0)) * inv;
        F4 w1 = (r1 - k1 * (px - x1)) * inv;
        F4 w2 = (r2 - k2 * (px - x2)) * inv;
        StoreF4(s.w0 + i, w0);
        StoreF4(s.w1 + i, w1);
        StoreF4(s.w2 + i, w2);
        StoreF4(s.z + i, z(w0, w1, w2));
    }
}

// The rest, after the depth tests and only where a pixel of the four is
// alive (every four when all): texture coordinates, colours and fog, divided
// back by w per pixel.
template <bool Affine, bool Smooth, bool Textured, bool Fogged>
void InterpolateRest(const TriangleShading& sh, Span& s, bool all)
{
    const ScreenVertex &a = sh.a, &b = sh.b, &c = sh.c;
    const Attribute iw(a.invW, b.invW, c.invW), u(a.u, b.u, c.u), v(a.v, b.v, c.v);
    const Attribute red(a.r, b.r, c.r), green(a.g, b.g, c.g), blue(a.b, b.b, c.b), alpha(a.a, b.a, c.a);
    const Attribute fog(a.fog, b.fog, c.fog);
    const F4 zero = Set1(0.0f), one = Set1(1.0f), constantW = Set1(sh.constantW);
    for (int32_t i = 0; i < s.count; i += 4) {
        if (!all && MaskBits(LoadI4(s.live + i)) == 0)
            continue;
        F4 w0 = LoadF4(s.w0 + i), w1 = LoadF4(s.w1 + i), w2 = LoadF4(s.w2 + i);
        F4 rw = constantW;
        if constexpr (!Affine) {
            F4 w = iw(w0, w1, w2);
            rw = Select(NotEq(w, zero), one / w, zero);
        }
        if constexpr (Textured) {
            StoreF4(s.u + i, u(w0, w1, w2) * rw);
            StoreF4(s.v + i, v(w0, w1, w2) * rw);
        }
        if constexpr (Smooth) {
            StoreF4(s.r + i, red(w0, w1, w2) * rw);
            StoreF4(s.g + i, green(w0, w1, w2) * rw);
            StoreF4(s.b + i, blue(w0, w1, w2) * rw);
            StoreF4(s.a + i, alpha(w0, w1, w2) * rw);
        }
        if constexpr (Fogged)
            StoreF4(s.fog + i, fog(w0, w1, w2) * rw);
    }
}

using Interpolator = void (*)(const TriangleShading&, Span&, bool all);

template <bool Affine, bool Smooth, bool Textured>
Interpolator InterpolatorFor(bool fogged)
{
    return fogged ? &InterpolateRest<Affine, Smooth, Textured, true>
                  : &InterpolateRest<Affine, Smooth, Textured, false>;
}

template <bool Affine, bool Smooth>
Interpolator InterpolatorFor(bool textured, bool fogged)
{
    return textured ? InterpolatorFor<Affine, Smooth, true>(fogged) : InterpolatorFor<Affine, Smooth, false>(fogged);
}

// What interpolates a span's attributes past its depths; null when a flat
// shaded triangle needs none.
Interpolator ChooseInterpolator(const TriangleShading& sh, bool textured, bool fogged)
{
    if (sh.flatShaded)
        return nullptr;
    bool smooth = !sh.sameColour && sh.target->smooth;
    if (sh.affine)
        return smooth ? InterpolatorFor<true, true>(textured, fogged) : InterpolatorFor<true, false>(textured, fogged);
    return smooth ? InterpolatorFor<false, true>(textured, fogged) : InterpolatorFor<false, false>(textured, fogged);
}

// A triangle's attributes for RunStages to interpolate once the depth tests
// have run; null for sprites, whose spans come with them.
struct Attributes
{
    Interpolator interpolate;
    const TriangleShading* shading;
};

// The fragment stages over a span whose depths are in place, and colours
// (already shaded when shaded), texture coordinates and fog too unless
// rest interpolates them.
void RunStages(const Target& t, const TextureView* view, SpanSampler sampler, bool shaded, Span& s,
               const Attributes* rest = nullptr)
{
    bool later = rest != nullptr && rest->interpolate != nullptr;
    if (t.path.reference) {
        if (later)
            rest->interpolate(*rest->shading, s, true);
        for (int32_t i = 0; i < s.count; ++i) {
            Colour c = {s.r[i], s.g[i], s.b[i], s.a[i]};
            if (!shaded)
                c = Shade(t, c, view != nullptr ? Sample(*view, s.u[i], s.v[i]) : Colour{}, s.fog[i]);
            Fragment(t, s.x + i, s.y, s.z[i], c);
        }
        return;
    }
    t.path.depth(t, s);
    int32_t any = 0;
    for (int32_t i = 0; i < s.count; ++i)
        any |= s.live[i];
    if (any == 0)
        return;
    if (later)
        rest->interpolate(*rest->shading, s, false);
    if (sampler != nullptr)
        sampler(*view, s);
    if (!shaded)
        t.path.shade(t, s);
    if (t.path.alpha != nullptr)
        t.path.alpha(t, s);
    t.path.write(t, s);
}

// CopySprite's rows fromY..toY, pixels fromX..toX: texel column tx of the
// first pixel, texel row y + ty of row y; four pixels at a time.
template <uint32_t Format>
void CopyRows(const Target& t, const TextureView& tex, int32_t tx, int32_t ty, int32_t fromX, int32_t toX,
              int32_t fromY, int32_t toY)
{
    constexpr uint32_t bytes = Format == kGePixel8888 ? 4 : 2;
    const I4 byte = Set1(0xFF), zero = Set1(0);
    for (int32_t y = fromY; y <= toY; ++y) {
        const uint8_t* source = tex.data + size_t(ty + y) * tex.rowBytes + size_t(tx) * 4;
        uint8_t* row = t.colour + (size_t(y) * uint32_t(t.stride) + uint32_t(fromX)) * bytes;
        const int8_t* d = t.ditherMatrix[y & 3];
        int32_t x = fromX;
        // The dither of each pixel's red, green and blue bytes, split into
        // what is added and what is taken away: saturating byte arithmetic
        // keeps the sum to 0..255 as the reference's clamp does.
        uint32_t up[4] = {}, down[4] = {};
        for (int32_t k = 0; k < 4 && t.dither; ++k) {
            int32_t dv = d[(x + k) & 3];
            up[k] = uint32_t(dv > 0 ? dv : 0) * 0x010101u;
            down[k] = uint32_t(dv < 0 ? -dv : 0) * 0x010101u;
        }
        const I4 add = Set4(int32_t(up[0]), int32_t(up[1]), int32_t(up[2]), int32_t(up[3]));
        const I4 take = Set4(int32_t(down[0]), int32_t(down[1]), int32_t(down[2]), int32_t(down[3]));
        for (; x + 3 <= toX; x += 4, source += 16, row += 4 * bytes) {
            I4 texels = AddBytesSaturated(Load4x32(source), add, take);
            I4 r = texels & byte, g = ShiftRight<8>(texels) & byte, b = ShiftRight<16>(texels) & byte;
            if constexpr (Format == kGePixel8888) {
                // The alpha channel (the stencil) stays.
                I4 old = Load4x32(row);
                Store4x32(row, r | ShiftLeft<8>(g) | ShiftLeft<16>(b) | (old & Set1(int32_t(0xFF000000u))));
            } else {
                I4 alpha = Format == kGePixel5650 ? zero : ShiftRight<24>(ToRgba4<Format>(Load4x16(row)));
                Store4x16(row, Pack4<Format>(r, g, b, alpha));
            }
        }
        for (; x <= toX; ++x, source += 4, row += bytes) {
            int32_t dv = t.dither ? d[x & 3] : 0;
            auto channel = [dv](uint8_t v) {
                int32_t i = int32_t(v) + dv;
                return uint32_t(i < 0 ? 0 : i > 255 ? 255 : i);
            };
            uint32_t r = channel(source[0]), g = channel(source[1]), b = channel(source[2]);
            if constexpr (Format == kGePixel8888) {
                row[0] = uint8_t(r);
                row[1] = uint8_t(g);
                row[2] = uint8_t(b);
            } else {
                uint32_t alpha = Format == kGePixel5650 ? 0 : ToRgba(Format, Load<uint16_t>(row)) >> 24;
                auto v16 = uint16_t(PackPixel(Format, r, g, b, alpha));
                std::memcpy(row, &v16, 2);
            }
        }
    }
}

// The frame-end copy: an unswizzled 8-8-8-8 texture one texel a pixel,
// modulated by white (or replaced), without tests, blending or depth writes.
// Gives the same pixels as the general path; false when it does not apply.
// minX..maxY is the whole sprite, which decides whether the copy applies;
// only the part inside clip is drawn.
bool CopySprite(const Target& t, const TextureView& tex, const Colour& colour, int32_t minX, int32_t maxX, int32_t minY,
                int32_t maxY, float u0, float v0, float du, float dv, const Box& clip)
{
    const Texture& texture = t.texture;
    bool white = colour.r == 255 && colour.g == 255 && colour.b == 255;
    if (t.clearMode || !texture.enabled || tex.linear || texture.swizzled || texture.format != kGePixel8888 ||
        du != 1 || dv != 1 || t.blend || t.alphaTest || t.depthTest || (t.depthWrite && t.depth != nullptr) || t.fog ||
        t.doubled || t.texAlpha || !((t.texFunc == 0 && white) || t.texFunc == 3) || minX > maxX || minY > maxY)
        return false;
    int32_t tx0 = FloorInt(u0), ty0 = FloorInt(v0);
    if (tx0 < 0 || ty0 < 0 || tx0 + (maxX - minX) >= tex.width || ty0 + (maxY - minY) >= tex.height)
        return false;
    int32_t fromX = std::max(minX, clip.x0), toX = std::min(maxX, clip.x1);
    switch (t.format) {
    case kGePixel5650:
        CopyRows<kGePixel5650>(t, tex, tx0 + (fromX - minX), ty0 - minY, fromX, toX, std::max(minY, clip.y0),
                               std::min(maxY, clip.y1));
        break;
    case kGePixel5551:
        CopyRows<kGePixel5551>(t, tex, tx0 + (fromX - minX), ty0 - minY, fromX, toX, std::max(minY, clip.y0),
                               std::min(maxY, clip.y1));
        break;
    case kGePixel4444:
        CopyRows<kGePixel4444>(t, tex, tx0 + (fromX - minX), ty0 - minY, fromX, toX, std::max(minY, clip.y0),
                               std::min(maxY, clip.y1));
        break;
    default:
        CopyRows<kGePixel8888>(t, tex, tx0 + (fromX - minX), ty0 - minY, fromX, toX, std::max(minY, clip.y0),
                               std::min(maxY, clip.y1));
        break;
    }
    return true;
}

// Clear-mode sprites fill whole rows where they can.
void ClearSprite(const Target& t, const ScreenVertex& b, const Colour& col, int32_t fromX, int32_t toX, int32_t fromY,
                 int32_t toY)
{
    // The row fills give the fragments' bytes; the reference draws fragments.
    bool aligned = (reinterpret_cast<uintptr_t>(t.colour) & 3) == 0 &&
                   (reinterpret_cast<uintptr_t>(t.depth) & 1) == 0 && !ReferenceFragments();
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
}

}  // namespace

bool TriangleBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Box* box)
{
    float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    if (area == 0 || !std::isfinite(area))
        return false;
    for (const ScreenVertex* v : {&a, &b, &c})
        if (!(std::fabs(v->x) < kMaxCoordinate && std::fabs(v->y) < kMaxCoordinate))
            return false;
    box->x0 = std::max(t.x0, Floor(std::min({a.x, b.x, c.x})));
    box->x1 = std::min(t.x1, Ceil(std::max({a.x, b.x, c.x})));
    box->y0 = std::max(t.y0, Floor(std::min({a.y, b.y, c.y})));
    box->y1 = std::min(t.y1, Ceil(std::max({a.y, b.y, c.y})));
    return box->x0 <= box->x1 && box->y0 <= box->y1;
}

void Triangle(const Target& t, ScreenVertex a, ScreenVertex b, ScreenVertex c, const ScreenVertex& provoking,
              const Box& clip, uint64_t* pixels)
{
    Box bounds;
    if (!TriangleBounds(t, a, b, c, &bounds))
        return;
    int32_t minX = std::max(bounds.x0, clip.x0), maxX = std::min(bounds.x1, clip.x1);
    int32_t minY = std::max(bounds.y0, clip.y0), maxY = std::min(bounds.y1, clip.y1);
    if (minX > maxX || minY > maxY)
        return;
    float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    bool textured = t.texture.enabled && !t.clearMode;
    TextureView view;
    if (textured) {
        if (NeedsLevelOfDetail(t.texture)) {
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
            view = LevelView(t.texture, texelArea / std::fabs(area));
        } else {
            view = BaseView(t.texture);
        }
    }
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    // Coverage in exact arithmetic on the snapped positions: a triangle the
    // snapping turns over or flattens covers nothing.
    Point pa{Snap(a.x), Snap(a.y)}, pb{Snap(b.x), Snap(b.y)}, pc{Snap(c.x), Snap(c.y)};
    int64_t extent = 0;
    for (const Point& p : {pa, pb, pc})
        extent = std::max({extent, p.x < 0 ? -p.x : p.x, p.y < 0 ? -p.y : p.y});
    bool narrow = extent < kNarrowLimit;
    if (narrow ? (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x) <= 0
               : __int128(pb.x - pa.x) * (pc.y - pa.y) - __int128(pb.y - pa.y) * (pc.x - pa.x) <= 0)
        return;
    // Only the rows and columns whose pixel centres lie between the snapped
    // corners can hold covered pixels (a small triangle's float bounds reach
    // a row or two beyond).
    auto first = [](int64_t low) { return (low - kHalfPixel + kSubPixels - 1) >> kSubPixelBits; };
    auto last = [](int64_t high) { return (high - kHalfPixel) >> kSubPixelBits; };
    minY = int32_t(std::max<int64_t>(minY, first(std::min({pa.y, pb.y, pc.y}))));
    maxY = int32_t(std::min<int64_t>(maxY, last(std::max({pa.y, pb.y, pc.y}))));
    minX = int32_t(std::max<int64_t>(minX, first(std::min({pa.x, pb.x, pc.x}))));
    maxX = int32_t(std::min<int64_t>(maxX, last(std::max({pa.x, pb.x, pc.x}))));
    if (minX > maxX || minY > maxY)
        return;

    TriangleShading sh;
    sh.target = &t;
    sh.a = a;
    sh.b = b;
    sh.c = c;
    sh.inv = 1.0f / area;
    // Screen-space primitives (and 2D passes) need no per-pixel divide.
    sh.affine = a.invW == b.invW && a.invW == c.invW;
    sh.constantW = a.invW != 0 ? 1.0f / a.invW : 0;
    // One colour over the whole triangle (full-screen passes, flat fills).
    sh.sameColour = sh.affine && a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                    a.a == b.a && a.a == c.a;
    Colour flatColour = {a.r * sh.constantW, a.g * sh.constantW, a.b * sh.constantW, a.a * sh.constantW};
    // Untextured and unfogged, such a triangle shades every pixel alike.
    sh.flatShaded = sh.sameColour && !t.texture.enabled && !t.fog;
    if (sh.sameColour) {
        sh.colour = flatColour;
    } else {
        float pw = provoking.invW != 0 ? 1.0f / provoking.invW : 0;
        sh.colour = {provoking.r * pw, provoking.g * pw, provoking.b * pw, provoking.a * pw};
    }
    sh.shaded = sh.flatShaded ? Shade(t, flatColour, Colour{}, 1) : flatColour;
    sh.view = textured ? &view : nullptr;
    sh.sampler = textured && !t.path.reference ? ChooseSampler(view) : nullptr;
    bool fogged = t.fog && !t.clearMode;
    const Attributes rest = {ChooseInterpolator(sh, textured, fogged), &sh};
    bool constantColour = !sh.flatShaded && (sh.sameColour || !t.smooth);

    Span& span = t_span;
    uint64_t drawn = 0;
    auto row = [&](int32_t y, int32_t lo, int32_t hi) {
        for (int32_t x = lo; x <= hi; x += kSpanPixels) {
            span.x = x;
            span.y = y;
            span.count = std::min(kSpanPixels, hi - x + 1);
            span.uniform = sh.flatShaded;
            InterpolateDepth(sh, span);
            if (sh.flatShaded)
                FillColour(span, sh.shaded);
            else if (constantColour)
                FillColour(span, sh.colour);
            RunStages(t, sh.view, sh.sampler, sh.flatShaded, span, &rest);
            drawn += uint64_t(span.count);
        }
    };
    if (narrow)
        WalkRows<int64_t>(pa, pb, pc, minX, maxX, minY, maxY, row);
    else
        WalkRows<__int128>(pa, pb, pc, minX, maxX, minY, maxY, row);
    *pixels += drawn;
}

bool SpriteBounds(const Target& t, const ScreenVertex& a, const ScreenVertex& b, Box* box)
{
    for (const ScreenVertex* v : {&a, &b})
        if (!(std::fabs(v->x) < kMaxCoordinate && std::fabs(v->y) < kMaxCoordinate))
            return false;
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (right - left <= 0 || bottom - top <= 0)
        return false;
    box->x0 = std::max(t.x0, Ceil(left - 0.5f));
    box->x1 = std::min(t.x1, Ceil(right - 0.5f) - 1);
    box->y0 = std::max(t.y0, Ceil(top - 0.5f));
    box->y1 = std::min(t.y1, Ceil(bottom - 0.5f) - 1);
    return box->x0 <= box->x1 && box->y0 <= box->y1;
}

void Sprite(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const Box& clip, uint64_t* pixels)
{
    Box bounds;
    if (!SpriteBounds(t, a, b, &bounds))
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
    *pixels += drawn;
    Colour col = {b.r * bw, b.g * bw, b.b * bw, b.a * bw};
    if (t.clearMode) {
        ClearSprite(t, b, col, fromX, toX, fromY, toY);
        return;
    }
    float du = (uR - uL) / (right - left), dv = (vB - vT) / (bottom - top);
    TextureView view;
    if (t.texture.enabled) {
        view = NeedsLevelOfDetail(t.texture) ? LevelView(t.texture, std::fabs(du * dv)) : BaseView(t.texture);
        // One texel a pixel at texel centres: bilinear filtering gives the
        // texel itself, so sample without it.
        if (view.linear && du == 1 && dv == 1 &&
            uL + (float(minX) + 0.5f - left) == std::floor(uL + (float(minX) + 0.5f - left)) + 0.5f &&
            vT + (float(minY) + 0.5f - top) == std::floor(vT + (float(minY) + 0.5f - top)) + 0.5f)
            view.linear = false;
        if (!t.path.reference && CopySprite(t, view, col, minX, maxX, minY, maxY, uL + (float(minX) + 0.5f - left) * du,
                                            vT + (float(minY) + 0.5f - top) * dv, du, dv, clip))
            return;
    }
    bool textured = t.texture.enabled;
    // Untextured, every pixel shades alike.
    bool shaded = !textured;
    Colour colour = shaded ? Shade(t, col, Colour{}, b.fog * bw) : col;
    SpanSampler sampler = textured && !t.path.reference ? ChooseSampler(view) : nullptr;
    float fog = b.fog * bw;
    Span& span = t_span;
    for (int32_t y = fromY; y <= toY; ++y) {
        float v = vT + (float(y) + 0.5f - top) * dv;
        for (int32_t x = fromX; x <= toX; x += kSpanPixels) {
            span.x = x;
            span.y = y;
            span.count = std::min(kSpanPixels, toX - x + 1);
            span.uniform = shaded;
            const F4 z = Set1(b.z), rowV = Set1(v), fogs = Set1(fog), u0 = Set1(uL), d = Set1(du), l = Set1(left);
            for (int32_t i = 0; i < span.count; i += 4) {
                StoreF4(span.z + i, z);
                StoreF4(span.u + i, u0 + (PixelCentres(x + i) - l) * d);
                StoreF4(span.v + i, rowV);
                StoreF4(span.fog + i, fogs);
            }
            FillColour(span, colour);
            RunStages(t, textured ? &view : nullptr, sampler, shaded, span);
        }
    }
}

}  // namespace plat::ge

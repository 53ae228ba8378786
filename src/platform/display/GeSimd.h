/*
 * Wraps four 32-bit lanes in F4 and I4, over SSE2 registers where the compiler has them and over
 * plain arrays of four elsewhere. Callers use the types and free functions without knowing which
 * half was compiled, so a change to a function in one half needs the same result in the other.
 * Comparisons yield lanes of all ones or all zeros, which Select, And, MaskBits and the AsInt and
 * AsFloat casts then consume. The loads and stores accept unaligned addresses.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four floats (or 32-bit integers) side by side for the rasterizer's inner
// loops. Every operation is the IEEE single-precision one of the scalar
// code, lane by lane, so a value worked out here is the value the scalar
// reference gets. Comparisons give masks for Select; nothing here relies on
// how min or max treat NaN.
namespace plat::ge {

#if defined(__SSE2__)

// A struct of its own, so that overloads can tell float lanes from integer lanes and operators can
// be defined on it.
struct F4
{
    __m128 v;
};
struct I4
{
    __m128i v;
};

inline F4 Set1(float f) { return {_mm_set1_ps(f)}; }
// The setr form takes lane 0 first, so a lands in lane 0 and at the lowest address when stored.
inline F4 Set4(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline F4 LoadF4(const float* p) { return {_mm_loadu_ps(p)}; }
inline void StoreF4(float* p, F4 a) { _mm_storeu_ps(p, a.v); }
inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
// A lane holding NaN compares false here and in Le, Gt, Ge and Eq; NotEq is the one that gives
// true for it.
inline F4 Lt(F4 a, F4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline F4 Le(F4 a, F4 b) { return {_mm_cmple_ps(a.v, b.v)}; }
inline F4 Gt(F4 a, F4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline F4 Ge(F4 a, F4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline F4 NotEq(F4 a, F4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
inline F4 Eq(F4 a, F4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
inline F4 And(F4 a, F4 b) { return {_mm_and_ps(a.v, b.v)}; }
// mask ? a : b, lane by lane.
inline F4 Select(F4 mask, F4 a, F4 b) { return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))}; }
// Clears the sign bit only, so −0 becomes +0 and NaN stays NaN.
inline F4 Abs(F4 a) { return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)))}; }
// v kept to [low, high] for low <= high: v > low ? (v < high ? v : high) : low,
// so NaN (and −0 for a low of 0) gives low.
inline F4 Clamp(F4 v, F4 low, F4 high) { return {_mm_min_ps(_mm_max_ps(v.v, low.v), high.v)}; }
// Bit k is the top bit of lane k. For a comparison mask, 0xF means that all four lanes hold and 0
// that none does.
inline int MaskBits(F4 mask) { return _mm_movemask_ps(mask.v); }
// Each lane broadcast.
template <int Lane>
inline F4 Broadcast(F4 a)
{
    return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(Lane, Lane, Lane, Lane))};
}
inline float Lane0(F4 a) { return _mm_cvtss_f32(a.v); }

inline I4 Set1(int32_t i) { return {_mm_set1_epi32(i)}; }
inline I4 LoadI4(const int32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void StoreI4(int32_t* p, I4 a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v); }
// Truncation toward zero; out of range and NaN give INT32_MIN.
inline I4 Truncate(F4 a) { return {_mm_cvttps_epi32(a.v)}; }
// Exact up to 2^24 in magnitude; larger integers round to the nearest float.
inline F4 ToFloat(I4 a) { return {_mm_cvtepi32_ps(a.v)}; }
inline I4 operator+(I4 a, I4 b) { return {_mm_add_epi32(a.v, b.v)}; }
inline I4 operator-(I4 a, I4 b) { return {_mm_sub_epi32(a.v, b.v)}; }
inline I4 operator&(I4 a, I4 b) { return {_mm_and_si128(a.v, b.v)}; }
inline I4 Gt(I4 a, I4 b) { return {_mm_cmpgt_epi32(a.v, b.v)}; }
// Merges bit by bit, so each mask lane must be all ones or all zeros; a partial mask would mix the
// bits of a and b.
inline I4 Select(I4 mask, I4 a, I4 b)
{
    return {_mm_or_si128(_mm_and_si128(mask.v, a.v), _mm_andnot_si128(mask.v, b.v))};
}
// SSE2 has no minimum or maximum for signed 32-bit lanes, so both are built from a comparison and
// a Select.
inline I4 Min(I4 a, I4 b) { return Select(Gt(a, b), b, a); }
inline I4 Max(I4 a, I4 b) { return Select(Gt(a, b), a, b); }
// Reinterprets the bits and converts nothing: a true float mask becomes the integer −1, which can
// be added directly as a correction.
inline I4 AsInt(F4 mask) { return {_mm_castps_si128(mask.v)}; }
inline F4 AsFloat(I4 mask) { return {_mm_castsi128_ps(mask.v)}; }
inline I4 Set4(int32_t a, int32_t b, int32_t c, int32_t d) { return {_mm_setr_epi32(a, b, c, d)}; }
inline I4 operator|(I4 a, I4 b) { return {_mm_or_si128(a.v, b.v)}; }
inline I4 operator==(I4 a, I4 b) { return {_mm_cmpeq_epi32(a.v, b.v)}; }
// Shifts zeros in, whatever the sign: 0xFF000000 shifted by 24 gives 255, not −1. That lets the
// top byte be extracted without a mask.
template <int Bits>
inline I4 ShiftRight(I4 a)
{
    return {_mm_srli_epi32(a.v, Bits)};
}
template <int Bits>
inline I4 ShiftLeft(I4 a)
{
    return {_mm_slli_epi32(a.v, Bits)};
}
inline int MaskBits(I4 mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask.v)); }
// Four 16-bit values, zero-extended, and back (values below 65536).
inline I4 Load4x16(const uint8_t* p)
{
    // Reads exactly 8 bytes; interleaving with zero puts each value in the low half of its lane.
    return {_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128())};
}
inline void Store4x16(uint8_t* p, I4 a)
{
    // SSE2 narrows 32-bit lanes to 16 bits only with signed saturation, which would turn 40000
    // into 32767. Moving the range down by 32768 first makes it fit, and flipping the top bit
    // afterwards moves it back: 65535 becomes 32767, packs unchanged and ends as 0xFFFF.
    __m128i bias = _mm_set1_epi32(0x8000);
    __m128i packed = _mm_packs_epi32(_mm_sub_epi32(a.v, bias), _mm_sub_epi32(a.v, bias));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000))));
}
inline I4 Load4x32(const uint8_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
// Four pixels' channels (each lane −32768..32767) as 8-8-8-8 pixels, R in
// the low byte, every channel saturated to 0..255.
inline I4 PackBytes(I4 r, I4 g, I4 b, I4 a)
{
    // Narrowed to 16 bits and interleaved, rg holds r0 g0 r1 g1 and so on, and ba likewise.
    // Interleaving those as 32-bit units gives r0 g0 b0 a0 per pixel, and the last pack saturates
    // to bytes. Channels 300, −5, 128, 255 come out as 0xFF8000FF.
    __m128i rg = _mm_unpacklo_epi16(_mm_packs_epi32(r.v, r.v), _mm_packs_epi32(g.v, g.v));
    __m128i ba = _mm_unpacklo_epi16(_mm_packs_epi32(b.v, b.v), _mm_packs_epi32(a.v, a.v));
    return {_mm_packus_epi16(_mm_unpacklo_epi32(rg, ba), _mm_unpackhi_epi32(rg, ba))};
}
// Each byte plus its byte of up, then minus its byte of down, kept to 0..255.
inline I4 AddBytesSaturated(I4 a, I4 up, I4 down) { return {_mm_subs_epu8(_mm_adds_epu8(a.v, up.v), down.v)}; }
// Two 32-bit values in the low lanes.
inline I4 Load2x32(const uint8_t* p) { return {_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))}; }
// Four pairs (first, second) to the four firsts and the four seconds.
inline void Deinterleave(const I4 pairs[4], I4* first, I4* second)
{
    // Only the two low lanes of each pair are used. low becomes f0 s0 f1 s1 and high f2 s2 f3 s3;
    // the shuffles then take the even lanes for first and the odd lanes for second.
    __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(pairs[0].v, pairs[1].v));
    __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(pairs[2].v, pairs[3].v));
    first->v = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    second->v = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
}
inline void Store4x32(uint8_t* p, I4 a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v); }

// The four bytes of an 8-8-8-8 colour as floats, R in lane 0.
inline F4 UnpackBytes(uint32_t c)
{
    __m128i zero = _mm_setzero_si128();
    // Widens the bytes to 16 and then 32 bits by interleaving with zero, then converts: 0x80402010
    // gives 16, 32, 64, 128.
    return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), zero), zero))};
}

inline void Transpose(F4& a, F4& b, F4& c, F4& d) { _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v); }

#else

// The array form has the same 16 bytes in the same lane order as the register form.
struct F4
{
    float v[4];
};
struct I4
{
    int32_t v[4];
};

// Applies op to each pair of lanes. One-operand functions pass their argument twice and ignore the
// second.
template <typename Op>
inline F4 MapF(F4 a, F4 b, Op op)
{
    return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
// All ones is a NaN when read as a float, so masks are built and tested through their bits;
// comparing two true masks with Eq would give false.
inline float MaskValue(bool on)
{
    uint32_t bits = on ? 0xFFFFFFFFu : 0;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
inline uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
inline float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline F4 Set1(float f) { return {{f, f, f, f}}; }
inline F4 Set4(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline F4 LoadF4(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void StoreF4(float* p, F4 a) { std::memcpy(p, a.v, 16); }
inline F4 operator+(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return x + y; });
}
inline F4 operator-(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return x - y; });
}
inline F4 operator*(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return x * y; });
}
inline F4 operator/(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return x / y; });
}
inline F4 Lt(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x < y); });
}
inline F4 Le(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x <= y); });
}
inline F4 Gt(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x > y); });
}
inline F4 Ge(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x >= y); });
}
inline F4 NotEq(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x != y); });
}
inline F4 Eq(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return MaskValue(x == y); });
}
inline F4 And(F4 a, F4 b)
{
    return MapF(a, b, [](float x, float y) { return FromBits(Bits(x) & Bits(y)); });
}
// Any non-zero bit pattern picks the whole lane of a. This agrees with the bitwise SSE2 form only
// for full masks.
inline F4 Select(F4 mask, F4 a, F4 b)
{
    F4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = Bits(mask.v[i]) != 0 ? a.v[i] : b.v[i];
    return r;
}
inline F4 Abs(F4 a)
{
    return MapF(a, a, [](float x, float) { return FromBits(Bits(x) & 0x7FFFFFFFu); });
}
inline int MaskBits(F4 mask)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= (Bits(mask.v[i]) >> 31) << i;
    return bits;
}
template <int Lane>
inline F4 Broadcast(F4 a)
{
    return Set1(a.v[Lane]);
}
inline float Lane0(F4 a) { return a.v[0]; }

inline I4 Set1(int32_t i) { return {{i, i, i, i}}; }
inline I4 LoadI4(const int32_t* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void StoreI4(int32_t* p, I4 a) { std::memcpy(p, a.v, 16); }
// As the processor's conversion: out of range and NaN give INT32_MIN.
inline int32_t TruncateOne(float v) { return v > -2147483648.0f && v < 2147483648.0f ? int32_t(v) : INT32_MIN; }
// The range is tested before the cast, because converting an out-of-range float or NaN to an
// integer is undefined in C++. The bound −2^31 itself fails the strict test but gets the same
// INT32_MIN.
inline I4 Truncate(F4 a)
{
    return {{TruncateOne(a.v[0]), TruncateOne(a.v[1]), TruncateOne(a.v[2]), TruncateOne(a.v[3])}};
}
inline F4 ToFloat(I4 a) { return {{float(a.v[0]), float(a.v[1]), float(a.v[2]), float(a.v[3])}}; }
template <typename Op>
inline I4 MapI(I4 a, I4 b, Op op)
{
    return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
inline I4 operator+(I4 a, I4 b)
{
    // Adds as unsigned so that overflow wraps as in the SSE2 lanes; signed overflow would be
    // undefined.
    return MapI(a, b, [](int32_t x, int32_t y) { return int32_t(uint32_t(x) + uint32_t(y)); });
}
inline I4 operator-(I4 a, I4 b)
{
    return MapI(a, b, [](int32_t x, int32_t y) { return int32_t(uint32_t(x) - uint32_t(y)); });
}
inline I4 operator&(I4 a, I4 b)
{
    return MapI(a, b, [](int32_t x, int32_t y) { return x & y; });
}
inline I4 Gt(I4 a, I4 b)
{
    return MapI(a, b, [](int32_t x, int32_t y) { return x > y ? -1 : 0; });
}
inline I4 Select(I4 mask, I4 a, I4 b)
{
    return {{mask.v[0] ? a.v[0] : b.v[0], mask.v[1] ? a.v[1] : b.v[1], mask.v[2] ? a.v[2] : b.v[2],
             mask.v[3] ? a.v[3] : b.v[3]}};
}
inline I4 Min(I4 a, I4 b) { return Select(Gt(a, b), b, a); }
inline I4 Max(I4 a, I4 b) { return Select(Gt(a, b), a, b); }
inline I4 AsInt(F4 mask)
{
    I4 r;
    std::memcpy(r.v, mask.v, 16);
    return r;
}
inline F4 AsFloat(I4 mask)
{
    F4 r;
    std::memcpy(r.v, mask.v, 16);
    return r;
}
inline I4 Set4(int32_t a, int32_t b, int32_t c, int32_t d) { return {{a, b, c, d}}; }
inline I4 operator|(I4 a, I4 b)
{
    return MapI(a, b, [](int32_t x, int32_t y) { return x | y; });
}
inline I4 operator==(I4 a, I4 b)
{
    return MapI(a, b, [](int32_t x, int32_t y) { return x == y ? -1 : 0; });
}
template <int Bits>
inline I4 ShiftRight(I4 a)
{
    // The unsigned cast makes this a shift that brings in zeros; on a negative int32_t the sign
    // would be copied down.
    return MapI(a, a, [](int32_t x, int32_t) { return int32_t(uint32_t(x) >> Bits); });
}
template <int Bits>
inline I4 ShiftLeft(I4 a)
{
    return MapI(a, a, [](int32_t x, int32_t) { return int32_t(uint32_t(x) << Bits); });
}
inline int MaskBits(I4 mask)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= (uint32_t(mask.v[i]) >> 31) << i;
    return bits;
}
inline I4 Load4x16(const uint8_t* p)
{
    uint16_t v[4];
    std::memcpy(v, p, 8);
    return {{v[0], v[1], v[2], v[3]}};
}
inline void Store4x16(uint8_t* p, I4 a)
{
    // Keeps the low 16 bits, while the SSE2 form saturates: 70000 would store 4464 here and 65535
    // there. The two agree only within 0..65535.
    uint16_t v[4] = {uint16_t(a.v[0]), uint16_t(a.v[1]), uint16_t(a.v[2]), uint16_t(a.v[3])};
    std::memcpy(p, v, 8);
}
inline I4 Load4x32(const uint8_t* p)
{
    I4 r;
    std::memcpy(r.v, p, 16);
    return r;
}
inline void Store4x32(uint8_t* p, I4 a) { std::memcpy(p, a.v, 16); }
inline I4 PackBytes(I4 r, I4 g, I4 b, I4 a)
{
    // Returns unsigned, so that shifting a channel of 128 or more up by 24 does not overflow a
    // signed int.
    auto byte = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    I4 p;
    for (int k = 0; k < 4; ++k)
        p.v[k] = int32_t(byte(r.v[k]) | byte(g.v[k]) << 8 | byte(b.v[k]) << 16 | byte(a.v[k]) << 24);
    return p;
}
inline I4 AddBytesSaturated(I4 a, I4 up, I4 down)
{
    uint8_t x[16], u[16], d[16];
    std::memcpy(x, a.v, 16);
    std::memcpy(u, up.v, 16);
    std::memcpy(d, down.v, 16);
    for (int i = 0; i < 16; ++i) {
        // The sum is capped before the subtraction, as the two SSE2 steps do: 250 + 10 − 20 gives
        // 255 − 20 = 235, not 240.
        int v = std::min(int(x[i]) + int(u[i]), 255) - int(d[i]);
        x[i] = uint8_t(v < 0 ? 0 : v);
    }
    I4 r;
    std::memcpy(r.v, x, 16);
    return r;
}
inline I4 Load2x32(const uint8_t* p)
{
    // The two upper lanes are zero, as the SSE2 load leaves them.
    I4 r{{0, 0, 0, 0}};
    std::memcpy(r.v, p, 8);
    return r;
}
inline void Deinterleave(const I4 pairs[4], I4* first, I4* second)
{
    for (int k = 0; k < 4; ++k) {
        first->v[k] = pairs[k].v[0];
        second->v[k] = pairs[k].v[1];
    }
}

inline F4 UnpackBytes(uint32_t c)
{
    return {{float(c & 0xFF), float(c >> 8 & 0xFF), float(c >> 16 & 0xFF), float(c >> 24)}};
}

inline void Transpose(F4& a, F4& b, F4& c, F4& d)
{
    // Copies the inputs first, since the loop overwrites them while it still needs their other
    // lanes.
    F4 m[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        a.v[i] = m[i].v[0];
        b.v[i] = m[i].v[1];
        c.v[i] = m[i].v[2];
        d.v[i] = m[i].v[3];
    }
}

#endif

}  // namespace plat::ge

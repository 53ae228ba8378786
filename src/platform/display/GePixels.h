#pragma once

#include "platform/display/GeCommands.h"
#include "platform/display/GeSimd.h"

// Frame-buffer pixels four at a time: a format's pixels as 8-8-8-8 and back,
// the values the scalar ToRgba and PackPixel give.
namespace plat::ge {

[[gnu::always_inline]] inline I4 Expand5(I4 v) { return ShiftLeft<3>(v) | ShiftRight<2>(v); }
[[gnu::always_inline]] inline I4 Expand6(I4 v) { return ShiftLeft<2>(v) | ShiftRight<4>(v); }
[[gnu::always_inline]] inline I4 Expand4(I4 v) { return ShiftLeft<4>(v) | v; }

// Pixels of a format as 8-8-8-8 (R low), four at a time.
template <uint32_t Format>
[[gnu::always_inline]] inline I4 ToRgba4(I4 p)
{
    if constexpr (Format == kGePixel8888) {
        return p;
    } else if constexpr (Format == kGePixel5650) {
        const I4 m5 = Set1(0x1F), m6 = Set1(0x3F);
        return Expand5(p & m5) | ShiftLeft<8>(Expand6(ShiftRight<5>(p) & m6)) |
               ShiftLeft<16>(Expand5(ShiftRight<11>(p) & m5)) | Set1(int32_t(0xFF000000u));
    } else if constexpr (Format == kGePixel5551) {
        const I4 m5 = Set1(0x1F);
        I4 alpha = Select((p & Set1(0x8000)) == Set1(0), Set1(0), Set1(int32_t(0xFF000000u)));
        return Expand5(p & m5) | ShiftLeft<8>(Expand5(ShiftRight<5>(p) & m5)) |
               ShiftLeft<16>(Expand5(ShiftRight<10>(p) & m5)) | alpha;
    } else {
        const I4 m4 = Set1(0xF);
        return Expand4(p & m4) | ShiftLeft<8>(Expand4(ShiftRight<4>(p) & m4)) |
               ShiftLeft<16>(Expand4(ShiftRight<8>(p) & m4)) | ShiftLeft<24>(Expand4(ShiftRight<12>(p) & m4));
    }
}

// PackPixel of four pixels; alpha is the old pixels' 8-8-8-8 alpha.
template <uint32_t Format>
[[gnu::always_inline]] inline I4 Pack4(I4 r, I4 g, I4 b, I4 alpha)
{
    if constexpr (Format == kGePixel8888) {
        return r | ShiftLeft<8>(g) | ShiftLeft<16>(b) | ShiftLeft<24>(alpha);
    } else if constexpr (Format == kGePixel5650) {
        return ShiftRight<3>(r) | ShiftLeft<5>(ShiftRight<2>(g)) | ShiftLeft<11>(ShiftRight<3>(b));
    } else if constexpr (Format == kGePixel5551) {
        I4 top = Select(Gt(alpha, Set1(127)), Set1(0x8000), Set1(0));
        return ShiftRight<3>(r) | ShiftLeft<5>(ShiftRight<3>(g)) | ShiftLeft<10>(ShiftRight<3>(b)) | top;
    } else {
        return ShiftRight<4>(r) | ShiftLeft<4>(ShiftRight<4>(g)) | ShiftLeft<8>(ShiftRight<4>(b)) |
               ShiftLeft<12>(ShiftRight<4>(alpha));
    }
}

}  // namespace plat::ge

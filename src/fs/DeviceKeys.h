#pragma once

#include <cstdint>
#include <cstring>

// The loader's cipher key, digest key and check value, made at start-up from
// the parent module's three pieces by masking a few bytes, so that none of
// them is stored whole in the program. The archive writer makes the same
// values to sign the pieces it writes.
namespace devicekeys {

constexpr int32_t kCipherKeyBytes = 16;
constexpr int32_t kDigestKeyBytes = 64;
constexpr int32_t kCheckValueBytes = 8;

struct Mask
{
    uint8_t position;
    uint8_t value;
};

inline constexpr Mask kCipherMasks[] = {{3, 0x5A}, {11, 0xC3}};
inline constexpr Mask kDigestMasks[] = {{0, 0x6E}, {17, 0x91}, {38, 0x2D}, {63, 0xB4}};
inline constexpr Mask kCheckMasks[] = {{1, 0x7C}, {6, 0xE5}};

template <int32_t N, size_t M>
inline void Build(const uint8_t* piece, uint8_t* out, const Mask (&masks)[M])
{
    std::memcpy(out, piece, N);
    for (const Mask& mask : masks)
        out[mask.position] ^= mask.value;
}

inline void BuildCipherKey(const uint8_t* piece, uint8_t* out) { Build<kCipherKeyBytes>(piece, out, kCipherMasks); }
inline void BuildDigestKey(const uint8_t* piece, uint8_t* out) { Build<kDigestKeyBytes>(piece, out, kDigestMasks); }
inline void BuildCheckValue(const uint8_t* piece, uint8_t* out) { Build<kCheckValueBytes>(piece, out, kCheckMasks); }

}  // namespace devicekeys

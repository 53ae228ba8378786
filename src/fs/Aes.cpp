/*
 * Decrypts AES blocks and CBC data with lookup tables worked out at compile time. AesSetDecryptKey
 * expands a key into round keys laid out for the equivalent inverse cipher, AesDecryptBlock runs
 * one block through them, and AesCbcDecrypt chains blocks on top of that. The schedule must have
 * been filled by a call that returned 0 before either decrypt function uses it.
 */
#include "fs/Aes.h"

#include <array>
#include <cstring>

namespace {

// Doubles a value in GF(2^8). A bit shifted out at the top is reduced by the AES polynomial 0x11B,
// whose low byte is 0x1B, so 0x80 becomes 0x1B.
constexpr uint8_t Xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Multiplies by shift and add without carries: the bits of b select which doublings of a are xored
// in, so b = 3 gives a ^ Xtime(a).
constexpr uint8_t Multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        a = Xtime(a);
        b >>= 1;
    }
    return product;
}

struct AesTables
{
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inverseSbox{};
    // Inverse S-box and InvMixColumns joined in one lookup; tables 1 to 3 are table 0 rotated
    // right by 8, 16 and 24 bits.
    std::array<std::array<uint32_t, 256>, 4> td{};
};

constexpr uint32_t RotateRight8(uint32_t x) { return (x >> 8) | (x << 24); }

// The S-box is the multiplicative inverse in GF(2^8) followed by the affine map.
constexpr AesTables MakeTables()
{
    AesTables tables;
    for (int x = 0; x < 256; ++x) {
        // Zero has no inverse and keeps 0, so its S-box entry is the bare constant 0x63.
        uint8_t inverse = 0;
        if (x != 0) {
            for (int y = 1; y < 256; ++y) {
                if (Multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
                    inverse = static_cast<uint8_t>(y);
                    break;
                }
            }
        }
        uint8_t s = inverse;
        uint8_t result = 0x63;
        // Xors in the inverse and its left rotations by 1 to 4 bits. For x = 1 these add up to
        // 0x1F, and 0x63 ^ 0x1F gives 0x7C.
        for (int i = 0; i < 5; ++i) {
            result ^= s;
            s = static_cast<uint8_t>((s << 1) | (s >> 7));
        }
        tables.sbox[static_cast<size_t>(x)] = result;
        tables.inverseSbox[result] = static_cast<uint8_t>(x);
    }
    // Needs a loop of its own, since inverseSbox is complete only after the first one has ended.
    for (int x = 0; x < 256; ++x) {
        uint8_t s = tables.inverseSbox[static_cast<size_t>(x)];
        uint32_t word = (uint32_t{Multiply(s, 0x0E)} << 24) | (uint32_t{Multiply(s, 0x09)} << 16) |
                        (uint32_t{Multiply(s, 0x0D)} << 8) | uint32_t{Multiply(s, 0x0B)};
        for (size_t t = 0; t < 4; ++t) {
            tables.td[t][static_cast<size_t>(x)] = word;
            word = RotateRight8(word);
        }
    }
    return tables;
}

constexpr AesTables kTables = MakeTables();
constexpr auto& kSbox = kTables.sbox;
constexpr auto& kInverseSbox = kTables.inverseSbox;
constexpr auto& kTd0 = kTables.td[0];
constexpr auto& kTd1 = kTables.td[1];
constexpr auto& kTd2 = kTables.td[2];
constexpr auto& kTd3 = kTables.td[3];

uint32_t LoadBigEndian(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void StoreBigEndian(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

uint32_t SubWord(uint32_t w)
{
    return (uint32_t{kSbox[w >> 24]} << 24) | (uint32_t{kSbox[(w >> 16) & 0xFF]} << 16) |
           (uint32_t{kSbox[(w >> 8) & 0xFF]} << 8) | uint32_t{kSbox[w & 0xFF]};
}

// InvMixColumns of one round-key word: Td[S[b]] undoes the S-box the tables include.
uint32_t InverseMixWord(uint32_t w)
{
    return kTd0[kSbox[w >> 24]] ^ kTd1[kSbox[(w >> 16) & 0xFF]] ^ kTd2[kSbox[(w >> 8) & 0xFF]] ^ kTd3[kSbox[w & 0xFF]];
}

}  // namespace

int32_t AesSetDecryptKey(const uint8_t* key, int32_t size, AesDecryptSchedule* schedule)
{
    // The size may be given in bits or in bytes; the two sets of values do not overlap.
    if (size == 128 || size == 192 || size == 256)
        size /= 8;
    if ((size != 16 && size != 24 && size != 32) || key == nullptr || schedule == nullptr)
        return 1;
    const int32_t keyWords = size / 4;
    const int32_t rounds = keyWords + 6;
    // A 16-byte key has 4 words, 10 rounds and 44 schedule words; a 32-byte key has 8, 14 and 60,
    // which fills w exactly.
    const int32_t total = 4 * (rounds + 1);
    uint32_t w[60];
    for (int32_t i = 0; i < keyWords; ++i)
        w[i] = LoadBigEndian(key + 4 * i);
    uint8_t rcon = 1;
    for (int32_t i = keyWords; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % keyWords == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (uint32_t{rcon} << 24);
            // Doubles from 1 up to 0x80 and then goes on to 0x1B and 0x36, which only 16-byte keys
            // reach.
            rcon = Xtime(rcon);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Extra substitution for 32-byte keys, halfway through each group of eight words.
            temp = SubWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, the inner ones
    // passed through InvMixColumns.
    for (int32_t round = 0; round <= rounds; ++round) {
        for (int32_t j = 0; j < 4; ++j) {
            uint32_t word = w[4 * (rounds - round) + j];
            // The first and last keys are xored in outside the InvMixColumns rounds, so they stay
            // as expanded.
            schedule->roundKeys[4 * round + j] = (round == 0 || round == rounds) ? word : InverseMixWord(word);
        }
    }
    schedule->rounds = rounds;
    return 0;
}

void AesDecryptBlock(const uint8_t* in, uint8_t* out, const AesDecryptSchedule* schedule)
{
    const uint32_t* rk = schedule->roundKeys;
    uint32_t s0 = LoadBigEndian(in) ^ rk[0];
    uint32_t s1 = LoadBigEndian(in + 4) ^ rk[1];
    uint32_t s2 = LoadBigEndian(in + 8) ^ rk[2];
    uint32_t s3 = LoadBigEndian(in + 12) ^ rk[3];
    for (int32_t round = 1; round < schedule->rounds; ++round) {
        rk += 4;
        // The source words step back by one for each byte (s0, s3, s2, s1), which carries out the
        // inverse ShiftRows. Results go to t0 to t3 because each of them needs the old state.
        uint32_t t0 = kTd0[s0 >> 24] ^ kTd1[(s3 >> 16) & 0xFF] ^ kTd2[(s2 >> 8) & 0xFF] ^ kTd3[s1 & 0xFF] ^ rk[0];
        uint32_t t1 = kTd0[s1 >> 24] ^ kTd1[(s0 >> 16) & 0xFF] ^ kTd2[(s3 >> 8) & 0xFF] ^ kTd3[s2 & 0xFF] ^ rk[1];
        uint32_t t2 = kTd0[s2 >> 24] ^ kTd1[(s1 >> 16) & 0xFF] ^ kTd2[(s0 >> 8) & 0xFF] ^ kTd3[s3 & 0xFF] ^ rk[2];
        uint32_t t3 = kTd0[s3 >> 24] ^ kTd1[(s2 >> 16) & 0xFF] ^ kTd2[(s1 >> 8) & 0xFF] ^ kTd3[s0 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round has no InvMixColumns, so it uses the plain inverse S-box instead of the
    // joined tables.
    auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t key) {
        return ((uint32_t{kInverseSbox[a >> 24]} << 24) | (uint32_t{kInverseSbox[(b >> 16) & 0xFF]} << 16) |
                (uint32_t{kInverseSbox[(c >> 8) & 0xFF]} << 8) | uint32_t{kInverseSbox[d & 0xFF]}) ^
               key;
    };
    StoreBigEndian(out, last(s0, s3, s2, s1, rk[0]));
    StoreBigEndian(out + 4, last(s1, s0, s3, s2, rk[1]));
    StoreBigEndian(out + 8, last(s2, s1, s0, s3, rk[2]));
    StoreBigEndian(out + 12, last(s3, s2, s1, s0, rk[3]));
}

int32_t AesCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t vector[16],
                      const AesDecryptSchedule* schedule)
{
    // Tested before anything is written. A length of 0 succeeds and leaves vector as it was, and
    // padding stays in the output.
    if (length % 16 != 0)
        return 1;
    uint8_t cipherBlock[16];
    uint8_t plain[16];
    for (size_t offset = 0; offset < length; offset += 16) {
        // The copy lets in and out be the same buffer: the ciphertext is still needed as the next
        // chaining value after out has been written.
        std::memcpy(cipherBlock, in + offset, 16);
        AesDecryptBlock(cipherBlock, plain, schedule);
        for (int i = 0; i < 16; ++i)
            out[offset + i] = static_cast<uint8_t>(plain[i] ^ vector[i]);
        // Leaves the last ciphertext block in vector, so a long run can be decrypted over several
        // calls in order.
        std::memcpy(vector, cipherBlock, 16);
    }
    return 0;
}

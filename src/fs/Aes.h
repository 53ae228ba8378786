#pragma once

#include <cstddef>
#include <cstdint>

// AES decryption (FIPS-197), table-driven inverse cipher.
struct AesDecryptSchedule
{
    uint32_t roundKeys[60] = {};
    int32_t rounds = 0;
};

// size in bytes (16, 24, 32) or bits (128, 192, 256). 0, or 1 for any other
// size (the schedule is left alone).
int32_t AesSetDecryptKey(const uint8_t* key, int32_t size, AesDecryptSchedule* schedule);
// One 16-byte block; in and out may be the same.
void AesDecryptBlock(const uint8_t* in, uint8_t* out, const AesDecryptSchedule* schedule);
// CBC decryption (SP 800-38A), in place when in == out. The vector ends as the
// last ciphertext block, so a stream can be deciphered in consecutive calls.
// 0, or 1 when length is not a multiple of 16 (nothing deciphered).
int32_t AesCbcDecrypt(const uint8_t* in, uint8_t* out, size_t length, uint8_t vector[16],
                      const AesDecryptSchedule* schedule);

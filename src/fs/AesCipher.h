#pragma once

#include "fs/Cipher.h"

#include <cstdint>

// AES-128 in CBC mode. Without a vector given, the next Decrypt takes it from
// the first 16 bytes of its data; the chain then continues over consecutive
// calls. An all-zero vector refuses to decipher (-99) until SetIv changes it.
class CAesCipher : public CCipher
{
public:
    static constexpr int32_t kErrorLength = -1;
    static constexpr int32_t kErrorZeroVector = -99;

    explicit CAesCipher(const uint8_t key[16]);

    // With a vector: copy it, mark it given (and zero when all 16 bytes are).
    // Null: clear both marks. Returns 0.
    int32_t SetIv(const uint8_t* vector) override;
    // 0 or 16 (the vector was taken from data), kErrorLength for a length that
    // is not a multiple of 16, kErrorZeroVector (data untouched).
    int32_t Decrypt(uint8_t* data, int32_t length) override;

    const uint8_t* Iv() const { return m_iv; }

private:
    uint8_t m_iv[16] = {};
    uint8_t m_key[16] = {};
    uint8_t m_ivGiven = 0;
    uint8_t m_ivZero = 0;
};

#pragma once

#include <cstdint>

// A block cipher that deciphers loaded data in place. Objects live in the
// system heap (deleted with DeleteInHeap).
class CCipher
{
public:
    virtual ~CCipher() = default;
    // vector: 16 bytes, or null. The base does nothing. Returns 0.
    virtual int32_t SetIv(const uint8_t* vector);
    // Deciphers length bytes of data in place; the offset of the plaintext in
    // data, or a negative code. The base deciphers nothing and answers 0.
    virtual int32_t Decrypt(uint8_t* data, int32_t length);
    virtual int32_t BlockSize() const { return 16; }
    // Bytes of initialisation vector stored before enciphered data.
    int32_t HeaderSize() const { return 16; }
};

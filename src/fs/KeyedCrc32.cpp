/*
 * Computes a keyed four-byte check in the shape of HMAC, with CRC-32 as the hash. Init turns the
 * key into two pads and starts the running value over the inner one, Update extends it, and Final
 * hashes the outer pad followed by the inner result. Init must come before the first Update and
 * also serves to start over.
 */
#include "fs/KeyedCrc32.h"

#include <zlib.h>

#include <cstring>

uint32_t Crc32Update(uint32_t running, const void* data, size_t length)
{
    // zlib's crc32 conditions its value on the way in and out; undo both.
    const Bytef* bytes = static_cast<const Bytef*>(data);
    // A running value of 0xFFFFFFFF goes in as 0, which is zlib's own starting value.
    uLong value = ~running & 0xFFFFFFFFu;
    while (length > 0) {
        // zlib takes a uInt length, which can be narrower than size_t, so long input goes in
        // pieces.
        uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        value = crc32(value, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return ~static_cast<uint32_t>(value);
}

namespace {

void StoreLittleEndian(uint8_t out[4], uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void CKeyedCrc32::Init(const KeyRecord* key)
{
    const uint8_t* keyBytes = key != nullptr ? key->data : nullptr;
    size_t keyLength =
        (key != nullptr && key->data != nullptr && key->length > 0) ? static_cast<size_t>(key->length) : 0;
    uint8_t shortKey[4];
    if (keyLength > 8) {
        StoreLittleEndian(shortKey, ~Crc32Update(0xFFFFFFFFu, keyBytes, keyLength));
        keyBytes = shortKey;
        keyLength = 4;
    }
    std::memset(m_innerPad, 0, sizeof(m_innerPad));
    std::memset(m_outerPad, 0, sizeof(m_outerPad));
    if (keyLength > 0) {
        std::memcpy(m_innerPad, keyBytes, keyLength);
        std::memcpy(m_outerPad, keyBytes, keyLength);
    }
    // The zero padding is mixed too, so an empty key gives pads of all 0x36 and all 0x5C.
    for (size_t i = 0; i < 8; ++i) {
        m_innerPad[i] ^= 0x36;
        m_outerPad[i] ^= 0x5C;
    }
    m_running = Crc32Update(0xFFFFFFFFu, m_innerPad, sizeof(m_innerPad));
}

void CKeyedCrc32::Update(const void* data, size_t length) { m_running = Crc32Update(m_running, data, length); }

void CKeyedCrc32::Final(uint8_t out[4]) const
{
    // out doubles as scratch space for the inner result before the outer one replaces it.
    StoreLittleEndian(out, ~m_running);
    uint32_t outer = Crc32Update(0xFFFFFFFFu, m_outerPad, sizeof(m_outerPad));
    outer = Crc32Update(outer, out, 4);
    StoreLittleEndian(out, ~outer);
}

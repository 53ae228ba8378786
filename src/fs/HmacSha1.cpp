/*
 * Computes HMAC-SHA1 in steps: Init folds the key into two pads and starts the inner hash, Update
 * feeds it, and Final wraps its digest in the outer hash.
 */
#include "fs/HmacSha1.h"

#include <cstring>

void CHmacSha1::Init(const KeyRecord* key)
{
    const uint8_t* keyBytes = key != nullptr ? key->data : nullptr;
    size_t keyLength =
        (key != nullptr && key->data != nullptr && key->length > 0) ? static_cast<size_t>(key->length) : 0;
    uint8_t hashedKey[kSha1DigestSize];
    if (keyLength > 64) {
        Sha1Digest(keyBytes, keyLength, hashedKey);
        keyBytes = hashedKey;
        keyLength = kSha1DigestSize;
    }
    // Zeroing first pads short keys: a 20-byte key leaves bytes 20 to 63 as plain 0x36 and 0x5C
    // after the XOR.
    std::memset(m_innerPad, 0, sizeof(m_innerPad));
    std::memset(m_outerPad, 0, sizeof(m_outerPad));
    if (keyLength > 0) {
        std::memcpy(m_innerPad, keyBytes, keyLength);
        std::memcpy(m_outerPad, keyBytes, keyLength);
    }
    for (size_t i = 0; i < 64; ++i) {
        m_innerPad[i] ^= 0x36;
        m_outerPad[i] ^= 0x5C;
    }
    m_context.Init();
    m_context.Update(m_innerPad, sizeof(m_innerPad));
}

void CHmacSha1::Update(const void* data, size_t length) { m_context.Update(data, length); }

void CHmacSha1::Final(uint8_t out[kSha1DigestSize]) const
{
    plat::Sha1Context inner = m_context;
    inner.Final(out);
    plat::Sha1Context outer;
    outer.Init();
    outer.Update(m_outerPad, sizeof(m_outerPad));
    // out holds the inner digest at this point; it is hashed before the outer Final overwrites it.
    outer.Update(out, kSha1DigestSize);
    outer.Final(out);
}

/*
 * Deciphers buffers in place with AES-128 in CBC mode, over a base class whose two methods do
 * nothing and return 0.
 */
#include "fs/AesCipher.h"

#include "fs/Aes.h"

#include <cstring>

int32_t CCipher::SetIv(const uint8_t* /*vector*/) { return 0; }

int32_t CCipher::Decrypt(uint8_t* /*data*/, int32_t /*length*/) { return 0; }

CAesCipher::CAesCipher(const uint8_t key[16]) { std::memcpy(m_key, key, sizeof(m_key)); }

int32_t CAesCipher::SetIv(const uint8_t* vector)
{
    if (vector == nullptr) {
        m_ivGiven = 0;
        m_ivZero = 0;
        return 0;
    }
    std::memcpy(m_iv, vector, sizeof(m_iv));
    m_ivGiven = 1;
    bool zero = true;
    for (uint8_t byte : m_iv)
        zero = zero && byte == 0;
    m_ivZero = zero ? 1 : 0;
    return 0;
}

int32_t CAesCipher::Decrypt(uint8_t* data, int32_t length)
{
    if (length < 0 || length % 16 != 0)
        return kErrorLength;
    AesDecryptSchedule schedule;
    AesSetDecryptKey(m_key, 16, &schedule);
    int32_t offset = 0;
    if (m_ivGiven == 0) {
        // The multiple-of-16 check leaves just length 0 here; the vector stays untaken for the
        // next call.
        if (length < 16)
            return 0;
        // Going through SetIv sets both marks, so a zero vector from the data is caught just
        // below.
        SetIv(data);
        offset = 16;
    }
    if (m_ivZero != 0)
        return kErrorZeroVector;
    AesCbcDecrypt(data + offset, data + offset, static_cast<size_t>(length - offset), m_iv, &schedule);
    return offset;
}

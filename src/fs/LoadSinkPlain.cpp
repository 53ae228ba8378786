#include "fs/LoadSinkPlain.h"

#include "fs/Cipher.h"

#include <algorithm>

CLoadSinkPlain::CLoadSinkPlain(uint8_t* destination, int32_t capacity, CCipher* cipher)
    : CLoadSink(destination, capacity), m_cipher(cipher)
{
    if (m_cipher != nullptr)
        m_cipher->SetIv(nullptr);
}

CLoadSinkPlain::~CLoadSinkPlain() { Finish(); }

int32_t CLoadSinkPlain::BlockSize() const { return m_cipher != nullptr ? std::max(m_cipher->BlockSize(), 1) : 1; }

int32_t CLoadSinkPlain::Write(uint8_t* data, int32_t length)
{
    if (m_error < 0)
        return m_error;
    if (m_cipher != nullptr) {
        // A decipher failure is not reported: the bytes go on unchanged and
        // the checks catch the damage.
        int32_t skip = m_cipher->Decrypt(data, length);
        if (skip > 0) {
            skip = std::min(skip, length);
            data += skip;
            length -= skip;
        }
    }
    return Deliver(data, length);
}

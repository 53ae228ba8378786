/*
 * Deciphers each chunk in place if there is a cipher and copies the result to the destination
 * through Deliver.
 */
#include "fs/LoadSinkPlain.h"

#include "fs/Cipher.h"

CLoadSinkPlain::CLoadSinkPlain(uint8_t* destination, int32_t capacity, CCipher* cipher)
    : CLoadSink(destination, capacity), m_cipher(cipher)
{
    if (m_cipher != nullptr)
        m_cipher->SetIv(nullptr);
}

// Done here because the flush needs this class's Write.
CLoadSinkPlain::~CLoadSinkPlain() { Finish(); }

int32_t CLoadSinkPlain::BlockSize() const { return CipherSinkBlockSize(m_cipher); }

int32_t CLoadSinkPlain::Write(uint8_t* data, int32_t length)
{
    if (m_error < 0)
        return m_error;
    DecipherChunk(m_cipher, &data, &length);
    return Deliver(data, length);
}

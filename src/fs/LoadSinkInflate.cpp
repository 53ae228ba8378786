/*
 * Deciphers chunks in place and inflates them into the destination. The stream writes there
 * itself, so Write only commits the count and does not go through Deliver.
 */
#include "fs/LoadSinkInflate.h"

#include "fs/Cipher.h"

#include <zlib.h>

CLoadSinkInflate::CLoadSinkInflate(uint8_t* destination, int32_t capacity, CCipher* cipher)
    : CLoadSink(destination, capacity), m_cipher(cipher)
{
    if (m_cipher != nullptr)
        m_cipher->SetIv(nullptr);
    if (!m_inflate.Init(m_destination, m_capacity, nullptr))
        m_error = Z_MEM_ERROR;
}

// Flushing calls the virtual Write, which is no longer this class's once the base destructor runs.
CLoadSinkInflate::~CLoadSinkInflate() { Finish(); }

void CLoadSinkInflate::Finish()
{
    // Read first because the base call clears it; the stream ends after the flush that still needs
    // it.
    bool wasActive = IsActive();
    CLoadSink::Finish();
    if (wasActive)
        m_inflate.End();
}

int32_t CLoadSinkInflate::BlockSize() const { return CipherSinkBlockSize(m_cipher); }

int32_t CLoadSinkInflate::Write(uint8_t* data, int32_t length)
{
    if (m_error < 0)
        return m_error;
    DecipherChunk(m_cipher, &data, &length);
    if (length <= 0)
        return 0;
    int32_t produced = m_inflate.Inflate(data, length);
    if (produced < 0) {
        m_error = produced;
        return produced;
    }
    if (produced > 0)
        CommitOutput(produced);
    return produced;
}

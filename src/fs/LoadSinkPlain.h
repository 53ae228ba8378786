#pragma once

#include "fs/LoadSink.h"

class CCipher;

// Copies what it is fed, deciphering each chunk first when it has a cipher.
class CLoadSinkPlain : public CLoadSink
{
public:
    // Clears the cipher's vector, so the first 16 stored bytes become it.
    CLoadSinkPlain(uint8_t* destination, int32_t capacity, CCipher* cipher);
    ~CLoadSinkPlain() override;

    int32_t BlockSize() const override;
    int32_t Write(uint8_t* data, int32_t length) override;

private:
    CCipher* m_cipher;
};

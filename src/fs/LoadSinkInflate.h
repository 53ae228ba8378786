#pragma once

#include "fs/InflateStream.h"
#include "fs/LoadSink.h"

class CCipher;

// Inflates zlib data straight into the destination, deciphering each chunk
// first when it has a cipher. An inflate error sticks (Error()).
class CLoadSinkInflate : public CLoadSink
{
public:
    // Clears the cipher's vector and starts the stream over the whole
    // destination (zlib's memory from the temporary heap). A stream that
    // cannot start leaves the sink in error.
    CLoadSinkInflate(uint8_t* destination, int32_t capacity, CCipher* cipher);
    ~CLoadSinkInflate() override;

    void Finish() override;
    int32_t BlockSize() const override;
    int32_t Write(uint8_t* data, int32_t length) override;

private:
    CCipher* m_cipher;
    CInflateStream m_inflate;
};

#pragma once

#include "fs/KeyRecord.h"
#include "fs/Sha1.h"
#include "platform/crypto/Sha1Context.h"

#include <cstddef>
#include <cstdint>

// HMAC-SHA1 (RFC 2104) over a streaming SHA-1 context. All zero after
// construction; Init before use.
class CHmacSha1
{
public:
    // A key longer than 64 bytes is replaced by its SHA-1. A null key record
    // counts as an empty key.
    void Init(const KeyRecord* key);
    void Update(const void* data, size_t length);
    // Finishes a copy of the context, so Update may go on afterwards.
    void Final(uint8_t out[kSha1DigestSize]) const;

private:
    plat::Sha1Context m_context;
    uint8_t m_innerPad[64] = {};
    uint8_t m_outerPad[64] = {};
};

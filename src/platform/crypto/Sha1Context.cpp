#include "platform/crypto/Sha1Context.h"

// The low-level SHA-1 calls keep the state in a plain struct that can live
// inside our own objects.
#define OPENSSL_API_COMPAT 0x10100000L
#include <openssl/sha.h>

#include <new>

namespace plat {

static_assert(sizeof(SHA_CTX) <= 128 && alignof(SHA_CTX) <= 8);

namespace {

SHA_CTX* Context(uint8_t* storage) { return std::launder(reinterpret_cast<SHA_CTX*>(storage)); }

}  // namespace

void Sha1Context::Init() { SHA1_Init(Context(m_state)); }

void Sha1Context::Update(const void* data, size_t length)
{
    if (length > 0)
        SHA1_Update(Context(m_state), data, length);
}

void Sha1Context::Final(uint8_t out[kDigestSize]) { SHA1_Final(out, Context(m_state)); }

}  // namespace plat

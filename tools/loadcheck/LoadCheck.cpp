/*
 * Produces check values and payloads as byte vectors. Both keyed checks put a word drawn from a
 * seeded generator in front of the data, so the result depends on the seed as well as the key;
 * Encipher and Deflate stand apart from them and from each other.
 */
#include "loadcheck/LoadCheck.h"

#include "foundation/util/XorShift128.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <cstring>

namespace loadcheck {

namespace {

// Mixed into the HMAC seed by the loader's sinks.
constexpr uint32_t kHmacSeedMask = 0x4C554D49u;

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t Crc(const std::vector<uint8_t>& bytes)
{
    return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

// Follows the HMAC construction with CRC-32 as the hash and a block of 8 bytes. A longer key is
// replaced by its 4 CRC bytes, so a 9-byte key ends up as those plus four zeros.
uint32_t KeyedCrc(const std::vector<uint8_t>& key, int32_t seed, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> k = key;
    if (k.size() > 8) {
        uint32_t hashed = Crc(k);
        k.clear();
        PutLittleEndian(k, hashed);
    }
    k.resize(8, 0);
    CXorShift128 random;
    random.Seed(static_cast<uint32_t>(seed));
    std::vector<uint8_t> inner;
    for (uint8_t byte : k)
        inner.push_back(byte ^ 0x36);
    PutLittleEndian(inner, random.Next());
    inner.insert(inner.end(), data.begin(), data.end());
    std::vector<uint8_t> outer;
    for (uint8_t byte : k)
        outer.push_back(byte ^ 0x5C);
    PutLittleEndian(outer, Crc(inner));
    return Crc(outer);
}

std::vector<uint8_t> KeyedDigest(const std::vector<uint8_t>& key, int32_t seed, const std::vector<uint8_t>& data)
{
    CXorShift128 random;
    random.Seed(static_cast<uint32_t>(seed) ^ kHmacSeedMask);
    uint32_t first = random.Next();
    // The first draw is added to the plain seed, not the masked one, wrapping at 32 bits; the word
    // put before the data comes from this second seeding.
    random.Seed(static_cast<uint32_t>(seed) + first);
    std::vector<uint8_t> message;
    PutLittleEndian(message, random.Next());
    message.insert(message.end(), data.begin(), data.end());
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), out, &length);
    return std::vector<uint8_t>(out, out + length);
}

std::vector<uint8_t> Encipher(const uint8_t key[16], const uint8_t iv[16], const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> padded = data;
    // Rounds up to whole blocks: 20 bytes become 32, while 16 stay 16. The original length is not
    // stored.
    padded.resize((padded.size() + 15) / 16 * 16, 0);
    std::vector<uint8_t> out(iv, iv + 16);
    out.resize(16 + padded.size() + 16);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key, iv);
    // The data is already whole blocks, so the cipher's own padding is turned off; left on, it
    // would append another block.
    EVP_CIPHER_CTX_set_padding(context, 0);
    int length = 0;
    int tail = 0;
    EVP_EncryptUpdate(context, out.data() + 16, &length, padded.data(), static_cast<int>(padded.size()));
    EVP_EncryptFinal_ex(context, out.data() + 16 + length, &tail);
    EVP_CIPHER_CTX_free(context);
    out.resize(16 + static_cast<size_t>(length + tail));
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level)
{
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(length);
    compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), level);
    // compress2 has replaced the worst-case bound in length with the real size.
    out.resize(length);
    return out;
}

}  // namespace loadcheck

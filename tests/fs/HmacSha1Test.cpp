/*
 * Checks the SHA-1 digest and the keyed HMAC on top of it, first against published vectors and
 * then against OpenSSL on seeded random data. Results are compared as hex text, so a failure
 * prints readable digests. The inputs gather where the algorithms change path: the padding of the
 * last 64-byte block, unaligned starts, and keys around the block size.
 */
#include "fs/HmacSha1.h"
#include "fs/Sha1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string HexOf(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // High half first: 0xA9 gives 'a' and then '9'.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string Sha1Hex(const std::string& text)
{
    uint8_t out[kSha1DigestSize];
    Sha1Digest(text.data(), text.size(), out);
    return HexOf(out, sizeof(out));
}

TEST(Sha1Test, StandardVectors)
{
    EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // These 56 characters plus the 0x80 marker and the 8-byte length make 65 bytes, so the padding
    // spills into a second block.
    EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own.
    EXPECT_EQ(Sha1Hex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Sha1Test, MatchesTheHostLibraryAtEveryTailLength)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(99);
    std::vector<uint8_t> data(300);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    // Lengths 0 to 300 meet each remainder modulo 64 at least four times, among them 55, where the
    // padding still fits into the block, and 56, where it does not.
    for (size_t length = 0; length <= data.size(); ++length) {
        // Aligned and unaligned starts.
        for (size_t start : {0u, 1u}) {
            // Skips just one case: start 1 with length 300 would read a byte past the end.
            if (start + length > data.size())
                continue;
            uint8_t ours[kSha1DigestSize];
            uint8_t theirs[EVP_MAX_MD_SIZE];
            unsigned int theirLength = 0;
            Sha1Digest(data.data() + start, length, ours);
            EVP_Digest(data.data() + start, length, theirs, &theirLength, EVP_sha1(), nullptr);
            ASSERT_EQ(HexOf(ours, 20), HexOf(theirs, theirLength)) << length;
        }
    }
}

std::string ReferenceHmac(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data)
{
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out, &length);
    return HexOf(out, length);
}

std::string OurHmac(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data)
{
    CHmacSha1 hmac;
    // The record is built from a pointer to the key's bytes, so the key has to stay alive while
    // the record is in use.
    KeyRecord record{key.data(), static_cast<int32_t>(key.size())};
    hmac.Init(&record);
    hmac.Update(data.data(), data.size());
    uint8_t out[kSha1DigestSize];
    hmac.Final(out);
    return HexOf(out, sizeof(out));
}

TEST(HmacSha1Test, Rfc2202Vectors)
{
    std::string jefe = "Jefe";
    std::string text = "what do ya want for nothing?";
    EXPECT_EQ(OurHmac(std::vector<uint8_t>(jefe.begin(), jefe.end()), std::vector<uint8_t>(text.begin(), text.end())),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    std::string data = "Test Using Larger Than Block-Size Key - Hash Key First";
    // An 80-byte key is longer than the 64-byte block, so HMAC replaces it by its digest first.
    EXPECT_EQ(OurHmac(std::vector<uint8_t>(80, 0xAA), std::vector<uint8_t>(data.begin(), data.end())),
              "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

TEST(HmacSha1Test, MatchesTheHostLibraryForKeysAroundTheBlockSize)
{
    std::mt19937 random(7);
    std::vector<uint8_t> data(777);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    // 63, 64 and 65 surround the block size: up to 64 the key is padded with zeros, from 65 on it
    // is hashed first. 0 covers the empty key.
    for (size_t keyLength : {0u, 1u, 20u, 63u, 64u, 65u, 200u}) {
        std::vector<uint8_t> key(keyLength);
        for (uint8_t& byte : key)
            byte = static_cast<uint8_t>(random());
        EXPECT_EQ(OurHmac(key, data), ReferenceHmac(key, data)) << keyLength;
    }
}

TEST(HmacSha1Test, LongKeyEqualsItsDigestAndFinalLeavesTheContextRunning)
{
    std::vector<uint8_t> key(65);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i);
    uint8_t digest[kSha1DigestSize];
    Sha1Digest(key.data(), key.size(), digest);
    std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    // 65 bytes is the shortest key that gets hashed, so passing its 20-byte digest as the key must
    // give the same result.
    EXPECT_EQ(OurHmac(key, data), OurHmac(std::vector<uint8_t>(digest, digest + 20), data));

    CHmacSha1 hmac;
    KeyRecord record{key.data(), 65};
    hmac.Init(&record);
    hmac.Update(data.data(), 2);
    uint8_t partial[kSha1DigestSize];
    hmac.Final(partial);
    // Continues after a Final. The second result must cover all five bytes and not just these
    // three, so Final may not disturb the running state.
    hmac.Update(data.data() + 2, 3);
    uint8_t whole[kSha1DigestSize];
    hmac.Final(whole);
    EXPECT_EQ(HexOf(partial, 20), ReferenceHmac(key, std::vector<uint8_t>(data.begin(), data.begin() + 2)));
    EXPECT_EQ(HexOf(whole, 20), ReferenceHmac(key, data));
}

}  // namespace

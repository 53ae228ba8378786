/*
 * Tests AES decryption on two levels: the block and CBC functions, and CAesCipher, which keeps a
 * vector between calls. The code under test only decrypts here, so input comes from published
 * vectors or is encrypted with OpenSSL. Decryption mostly runs in place, which is why the tests
 * copy whatever they need to compare later.
 */
#include "fs/Aes.h"
#include "fs/AesCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Reads two digits per byte and drops an odd last one. Testing text[i] first keeps text[i + 1]
// from being read beyond the terminator.
std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; text[i] != 0 && text[i + 1] != 0; i += 2) {
        char pair[3] = {text[i], text[i + 1], 0};
        bytes.push_back(static_cast<uint8_t>(std::strtoul(pair, nullptr, 16)));
    }
    return bytes;
}

// Reference encryption by the host library, no padding.
std::vector<uint8_t> ReferenceCbcEncrypt(const std::vector<uint8_t>& key, const uint8_t iv[16],
                                         const std::vector<uint8_t>& plain)
{
    // Chosen by key length in bytes; anything other than 16 or 24 is treated as a 32-byte key.
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv);
    // With padding off the output is as long as the input, but the plain text has to be a multiple
    // of 16 bytes.
    EVP_CIPHER_CTX_set_padding(context, 0);
    // OpenSSL may write up to one block more than it is given, so there is room for it; the resize
    // below cuts the buffer to what was written.
    std::vector<uint8_t> out(plain.size() + 16);
    int length = 0;
    int tail = 0;
    EVP_EncryptUpdate(context, out.data(), &length, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, out.data() + length, &tail);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<size_t>(length + tail));
    return out;
}

// Key, plain text and cipher text of one block, as hex digits.
struct BlockVector
{
    const char* key;
    const char* plain;
    const char* cipher;
};

class AesBlockTest : public ::testing::TestWithParam<BlockVector>
{};

// FIPS-197 appendix C.
TEST_P(AesBlockTest, DecryptsTheStandardVectors)
{
    std::vector<uint8_t> key = Hex(GetParam().key);
    std::vector<uint8_t> cipher = Hex(GetParam().cipher);
    AesDecryptSchedule schedule;
    ASSERT_EQ(AesSetDecryptKey(key.data(), static_cast<int32_t>(key.size()), &schedule), 0);
    uint8_t out[16];
    AesDecryptBlock(cipher.data(), out, &schedule);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), Hex(GetParam().plain));
    // The key length is accepted in bits as well as in bytes: 16 and 128 select the same kind of
    // key.
    ASSERT_EQ(AesSetDecryptKey(key.data(), static_cast<int32_t>(key.size() * 8), &schedule), 0);
    AesDecryptBlock(cipher.data(), cipher.data(), &schedule);  // in place
    EXPECT_EQ(cipher, Hex(GetParam().plain));
}

INSTANTIATE_TEST_SUITE_P(
    Fips197, AesBlockTest,
    ::testing::Values(BlockVector{"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                                  "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      BlockVector{"000102030405060708090a0b0c0d0e0f1011121314151617",
                                  "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
                      BlockVector{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                                  "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"}));

TEST(AesTest, RefusesOtherKeySizesAndRaggedLengths)
{
    uint8_t key[32] = {};
    AesDecryptSchedule schedule;
    // None of these is 16, 24 or 32 bytes, nor 128, 192 or 256 bits. 64 and 512 look plausible but
    // are refused like the rest.
    for (int32_t size : {0, 8, 15, 17, 64, 127, 512})
        EXPECT_EQ(AesSetDecryptKey(key, size, &schedule), 1) << size;
    // A valid schedule is needed here so that the refusal below can only be due to the length of
    // 17, which is not a whole number of blocks.
    ASSERT_EQ(AesSetDecryptKey(key, 16, &schedule), 0);
    uint8_t data[17] = {};
    uint8_t vector[16] = {};
    EXPECT_EQ(AesCbcDecrypt(data, data, 17, vector, &schedule), 1);
}

TEST(AesTest, CbcMatchesTheHostLibraryOnRandomData)
{
    // The fixed seed makes the random data the same on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (size_t keySize : {16u, 24u, 32u}) {
        std::vector<uint8_t> key(keySize);
        for (uint8_t& byte : key)
            byte = static_cast<uint8_t>(random());
        uint8_t iv[16];
        for (uint8_t& byte : iv)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> plain(16 * 37);
        for (uint8_t& byte : plain)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> data = ReferenceCbcEncrypt(key, iv, plain);
        // Copied now because decrypting in place overwrites it.
        std::vector<uint8_t> lastBlock(data.end() - 16, data.end());
        AesDecryptSchedule schedule;
        ASSERT_EQ(AesSetDecryptKey(key.data(), static_cast<int32_t>(keySize), &schedule), 0);
        uint8_t vector[16];
        std::memcpy(vector, iv, 16);
        ASSERT_EQ(AesCbcDecrypt(data.data(), data.data(), data.size(), vector, &schedule), 0);
        EXPECT_EQ(data, plain) << keySize;
        // The call leaves the last cipher block in the vector, which is what the next call needs
        // in order to continue the chain.
        EXPECT_EQ(std::vector<uint8_t>(vector, vector + 16), lastBlock);
    }
}

// Provides one message in two forms: the bare cipher text, and the stored form with its vector in
// front.
class AesCipherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 16; ++i) {
            m_key[i] = static_cast<uint8_t>(0xA0 + i);
            // Starts at 1, so the vector is not all zero; CAesCipher would refuse one that is.
            m_iv[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        m_plain.resize(16 * 8);
        for (size_t i = 0; i < m_plain.size(); ++i)
            m_plain[i] = static_cast<uint8_t>(i * 13);
        m_cipher = ReferenceCbcEncrypt(std::vector<uint8_t>(m_key, m_key + 16), m_iv, m_plain);
        // Stored form: the vector, then the enciphered data.
        m_stored.assign(m_iv, m_iv + 16);
        m_stored.insert(m_stored.end(), m_cipher.begin(), m_cipher.end());
    }
    uint8_t m_key[16];
    uint8_t m_iv[16];
    std::vector<uint8_t> m_plain;
    std::vector<uint8_t> m_cipher;
    std::vector<uint8_t> m_stored;
};

TEST_F(AesCipherTest, TakesTheVectorFromTheDataThenContinuesTheChain)
{
    CAesCipher cipher(m_key);
    std::vector<uint8_t> data = m_stored;
    // First call: the vector and half of the data.
    EXPECT_EQ(cipher.Decrypt(data.data(), 16 + 64), 16);
    // Decrypt returns how many leading bytes it took as the vector: 16 at first, 0 once it has
    // one. The second half starts at 16 + 64 = 80 and decrypts correctly only if the last cipher
    // block of the first call was kept.
    EXPECT_EQ(cipher.Decrypt(data.data() + 80, 64), 0);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 16, data.end()), m_plain);

    CAesCipher whole(m_key);
    std::vector<uint8_t> once = m_stored;
    EXPECT_EQ(whole.Decrypt(once.data(), static_cast<int32_t>(once.size())), 16);
    // Splitting the data over two calls must give the same bytes as a single call.
    EXPECT_EQ(once, data);
}

TEST_F(AesCipherTest, SixteenBytesWithoutVectorOnlyBecomeTheVector)
{
    CAesCipher cipher(m_key);
    std::vector<uint8_t> data(m_stored.begin(), m_stored.begin() + 16);
    // The whole input is used up as the vector and nothing is left to decrypt. The next call then
    // treats its data as cipher text from the first byte.
    EXPECT_EQ(cipher.Decrypt(data.data(), 16), 16);
    EXPECT_EQ(std::vector<uint8_t>(cipher.Iv(), cipher.Iv() + 16), std::vector<uint8_t>(m_iv, m_iv + 16));
    std::vector<uint8_t> rest = m_cipher;
    EXPECT_EQ(cipher.Decrypt(rest.data(), static_cast<int32_t>(rest.size())), 0);
    EXPECT_EQ(rest, m_plain);
}

TEST_F(AesCipherTest, ResultCodes)
{
    CAesCipher cipher(m_key);
    uint8_t data[32] = {};
    EXPECT_EQ(cipher.Decrypt(data, 15), CAesCipher::kErrorLength);
    // A multiple of 16 does not help when the length is negative.
    EXPECT_EQ(cipher.Decrypt(data, -16), CAesCipher::kErrorLength);
    EXPECT_EQ(cipher.Decrypt(data, 0), 0);  // nothing to take a vector from

    // An all-zero vector refuses every decryption until it is replaced.
    uint8_t zero[16] = {};
    cipher.SetIv(zero);
    uint8_t copy[32];
    std::memset(data, 0x55, sizeof(data));
    std::memcpy(copy, data, sizeof(copy));
    EXPECT_EQ(cipher.Decrypt(data, 32), CAesCipher::kErrorZeroVector);
    // Asked twice to show that a refusal does not use up the vector or make the cipher take a new
    // one from the data.
    EXPECT_EQ(cipher.Decrypt(data, 32), CAesCipher::kErrorZeroVector);
    // A refused call leaves the buffer untouched.
    EXPECT_EQ(std::memcmp(data, copy, 32), 0);
    // Taken from data: a zero vector in the stream is refused too.
    cipher.SetIv(nullptr);
    // After SetIv(nullptr) the cipher takes its vector from the data again, so the zeroed first
    // block becomes that vector.
    std::memset(data, 0, 16);
    EXPECT_EQ(cipher.Decrypt(data, 32), CAesCipher::kErrorZeroVector);
    cipher.SetIv(m_iv);
    std::vector<uint8_t> encrypted = m_cipher;
    // A new vector ends the refusals without a new cipher object. The result is 0 because the
    // vector was set and none of the data was taken for it.
    EXPECT_EQ(cipher.Decrypt(encrypted.data(), static_cast<int32_t>(encrypted.size())), 0);
    EXPECT_EQ(encrypted, m_plain);
}

}  // namespace

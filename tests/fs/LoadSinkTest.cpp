/*
 * Follows loaded bytes through the sinks: Feed hands over a chunk, Pump or Flush consumes it, and
 * the result lands in a buffer the test supplies, optionally deciphered and inflated on the way.
 * Produced reports how much of that buffer is filled, and a negative return carries an error.
 * Expected values come from zlib directly or from the loadcheck helpers, not from the classes
 * under test. The keyed CRC is checked alone first, then as the checksum a sink keeps over its
 * output.
 */
#include "FsTestSupport.h"

#include "fs/AesCipher.h"
#include "fs/KeyedCrc32.h"
#include "fs/LoadSinkInflate.h"
#include "fs/LoadSinkPlain.h"
#include "loadcheck/LoadCheck.h"

#include <zlib.h>

#include <cstring>

namespace {

using fstest::FileSystemTest;

TEST(KeyedCrc32Test, LongKeysAreReplacedByTheirCrc)
{
    std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7};
    // The lengths straddle the 8-byte limit: 0 and 1 are zero-padded, 8 is used as it stands, 9
    // and 40 are first reduced to their CRC.
    for (size_t keyLength : {0u, 1u, 8u, 9u, 40u}) {
        std::vector<uint8_t> key(keyLength);
        for (size_t i = 0; i < keyLength; ++i)
            key[i] = static_cast<uint8_t>(0x40 + i);
        KeyRecord record{key.data(), static_cast<int32_t>(keyLength)};
        CKeyedCrc32 crc;
        crc.Init(&record);
        uint8_t out[4];
        crc.Update(data.data(), data.size());
        crc.Final(out);
        // The construction rebuilt by hand over zlib's CRC-32.
        std::vector<uint8_t> k = key;
        // A 9-byte key becomes the four CRC bytes, lowest first, and the resize below then adds
        // four zeros to fill the 8-byte block.
        if (k.size() > 8) {
            uint32_t c = static_cast<uint32_t>(crc32(0, k.data(), static_cast<uInt>(k.size())));
            k = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                 static_cast<uint8_t>(c >> 24)};
        }
        k.resize(8, 0);
        std::vector<uint8_t> inner;
        for (uint8_t b : k)
            inner.push_back(b ^ 0x36);
        inner.insert(inner.end(), data.begin(), data.end());
        // This is the HMAC shape with an 8-byte block: the inner CRC runs over 8 + 7 = 15 bytes,
        // the outer one over 8 + 4 = 12.
        uint32_t innerCrc = static_cast<uint32_t>(crc32(0, inner.data(), static_cast<uInt>(inner.size())));
        std::vector<uint8_t> outer;
        for (uint8_t b : k)
            outer.push_back(b ^ 0x5C);
        for (int i = 0; i < 4; ++i)
            outer.push_back(static_cast<uint8_t>(innerCrc >> (8 * i)));
        uint32_t outerCrc = static_cast<uint32_t>(crc32(0, outer.data(), static_cast<uInt>(outer.size())));
        uint32_t got = uint32_t{out[0]} | (uint32_t{out[1]} << 8) | (uint32_t{out[2]} << 16) | (uint32_t{out[3]} << 24);
        EXPECT_EQ(got, outerCrc) << keyLength;
        // Final leaves the running value alone.
        uint8_t again[4];
        crc.Final(again);
        EXPECT_EQ(std::memcmp(out, again, 4), 0);
    }
}

TEST(KeyedCrc32Test, UpdateEqualsByteByByte)
{
    std::vector<uint8_t> data = FileSystemTest::Pattern(1000);
    uint32_t whole = Crc32Update(0xFFFFFFFFu, data.data(), data.size());
    uint32_t bytewise = 0xFFFFFFFFu;
    for (uint8_t byte : data)
        bytewise = Crc32Update(bytewise, &byte, 1);
    EXPECT_EQ(whole, bytewise);
    // Crc32Update works on the raw register, whereas zlib's crc32 inverts it on entry and on
    // return. Hence the all-ones seed above and the complement here.
    EXPECT_EQ(~whole, static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
}

class LoadSinkTest : public FileSystemTest
{};

TEST_F(LoadSinkTest, PumpConsumesABudgetPerCall)
{
    std::vector<uint8_t> destination(0x18000);
    std::vector<uint8_t> chunk = Pattern(0x18000);
    CLoadSinkPlain sink(destination.data(), static_cast<int32_t>(destination.size()), nullptr);
    EXPECT_EQ(sink.Feed(chunk.data(), 0x18000), 0);
    // The return value is the number of bytes consumed. 0x18000 splits into 0xA000 + 0xA000 +
    // 0x4000, so the third call gives the remainder and the fourth finds nothing pending.
    EXPECT_EQ(sink.Pump(), 0xA000);
    EXPECT_EQ(sink.Pump(), 0xA000);
    EXPECT_EQ(sink.Pump(), 0x4000);
    EXPECT_EQ(sink.Pump(), 0);
    EXPECT_EQ(sink.Produced(), 0x18000);
    EXPECT_EQ(destination, chunk);
}

TEST_F(LoadSinkTest, PlainSinkDropsWhatDoesNotFit)
{
    std::vector<uint8_t> destination(10);
    std::vector<uint8_t> chunk = Pattern(16);
    CLoadSinkPlain sink(destination.data(), 10, nullptr);
    EXPECT_EQ(sink.Feed(chunk.data(), 16), 0);
    // Feeding while a chunk is pending drains that chunk first and returns its result: 10 of its
    // 16 bytes fit. The second chunk then meets a full buffer, so the Flush below writes nothing.
    EXPECT_EQ(sink.Feed(chunk.data(), 16), 10);  // the first chunk's flush
    EXPECT_EQ(sink.Flush(), 0);
    EXPECT_EQ(sink.Produced(), 10);
    sink.Finish();
    EXPECT_EQ(sink.Feed(chunk.data(), 16), 0);  // inactive
}

TEST_F(LoadSinkTest, AnInflateErrorSticksAndKeepsThePendingChunk)
{
    std::vector<uint8_t> destination(64);
    // Bytes of 0xEE cannot start a zlib stream, because the low four bits of the first byte are 14
    // where deflate needs 8.
    std::vector<uint8_t> garbage(0x10000, 0xEE);
    CLoadSinkInflate sink(destination.data(), 64, nullptr);
    EXPECT_EQ(sink.Feed(garbage.data(), 0x10000), 0);
    int32_t error = sink.Pump();  // the first budget fails
    EXPECT_EQ(error, Z_DATA_ERROR);
    // The failed budget still counts as consumed, which leaves 0x6000 bytes pending.
    EXPECT_EQ(sink.PendingLength(), 0x10000 - 0xA000);
    std::vector<uint8_t> next(16, 1);
    EXPECT_EQ(sink.Feed(next.data(), 16), error);
    EXPECT_EQ(sink.PendingLength(), 0x10000 - 0xA000);  // the old chunk stays
    EXPECT_EQ(sink.Pump(), error);
    EXPECT_EQ(sink.Flush(), error);
    EXPECT_EQ(sink.Error(), error);
}

TEST_F(LoadSinkTest, DecipheringInflateSinkAcrossChunks)
{
    uint8_t key[16];
    uint8_t iv[16];
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<uint8_t>(3 * i + 1);
        iv[i] = static_cast<uint8_t>(200 - i);
    }
    std::vector<uint8_t> plain = Pattern(5000);
    // Compression comes before enciphering, so the sink has to decipher first and inflate second.
    std::vector<uint8_t> stored = loadcheck::Encipher(key, iv, loadcheck::Deflate(plain));
    CAesCipher cipher(key);
    std::vector<uint8_t> destination(plain.size());
    CLoadSinkInflate sink(destination.data(), static_cast<int32_t>(destination.size()), &cipher);
    EXPECT_EQ(sink.BlockSize(), 16);
    std::vector<uint8_t> keyBytes = {9, 8, 7};
    KeyRecord crcKey{keyBytes.data(), 3};
    sink.EnableCrc(true, &crcKey, 77);
    // Chunks of 48 bytes (the first holds the vector), as the loader feeds them.
    for (size_t offset = 0; offset < stored.size(); offset += 48) {
        // 48 is a multiple of the 16-byte cipher block, so no block is split between chunks. The
        // deflate stream does run across them, so the inflate state must survive from one Feed to
        // the next.
        int32_t length = static_cast<int32_t>(std::min<size_t>(48, stored.size() - offset));
        ASSERT_GE(sink.Feed(stored.data() + offset, length), 0);
        ASSERT_GE(sink.Pump(), 0);
    }
    EXPECT_GE(sink.Flush(), 0);
    sink.Finish();
    EXPECT_EQ(sink.Produced(), static_cast<int32_t>(plain.size()));
    EXPECT_EQ(destination, plain);
    uint8_t crc[4];
    sink.GetCrc(crc);
    uint32_t word = uint32_t{crc[0]} | (uint32_t{crc[1]} << 8) | (uint32_t{crc[2]} << 16) | (uint32_t{crc[3]} << 24);
    // The checksum is taken over the inflated bytes, not the stored ones, with the same key and
    // the same 77 given to EnableCrc.
    EXPECT_EQ(word, loadcheck::KeyedCrc(keyBytes, 77, plain));
}

}  // namespace

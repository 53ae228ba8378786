/*
 * Checks the streaming inflater and the one-call deflate helper against zlib: input in pieces,
 * refused arguments, output that is too small, damaged data and a round trip. The inflater is
 * given its whole output buffer at Init and then takes input piece by piece, returning the bytes
 * produced by that call or a negative code. The file system fixture supplies the heaps that both
 * use for working memory.
 */
#include "FsTestSupport.h"

#include "fs/InflateStream.h"
#include "loadcheck/LoadCheck.h"

#include <zlib.h>

namespace {

using fstest::FileSystemTest;

class InflateStreamTest : public FileSystemTest
{};

TEST_F(InflateStreamTest, InflatesInPiecesStraightIntoTheOutput)
{
    std::vector<uint8_t> plain = Pattern(70000);
    std::vector<uint8_t> stream = loadcheck::Deflate(plain);
    stream.insert(stream.end(), {1, 2, 3, 4});  // after the end: ignored
    std::vector<uint8_t> out(plain.size());
    CInflateStream inflater;
    ASSERT_TRUE(inflater.Init(out.data(), static_cast<int32_t>(out.size()), nullptr));
    int32_t total = 0;
    for (size_t offset = 0; offset < stream.size(); offset += 1000) {
        // The last piece is usually shorter than 1000 bytes and must not read past the stream.
        int32_t length = static_cast<int32_t>(std::min<size_t>(1000, stream.size() - offset));
        int32_t produced = inflater.Inflate(stream.data() + offset, length);
        // Checked before adding, so a negative code cannot be mixed into the total.
        ASSERT_GE(produced, 0);
        total += produced;
    }
    EXPECT_TRUE(inflater.HasEnded());
    EXPECT_EQ(total, static_cast<int32_t>(plain.size()));
    EXPECT_EQ(out, plain);
    inflater.End();
}

TEST_F(InflateStreamTest, ResultCodes)
{
    std::vector<uint8_t> plain = Pattern(1000);
    std::vector<uint8_t> stream = loadcheck::Deflate(plain);
    // One byte less than the 1000 plain bytes, so the stream cannot finish in it.
    std::vector<uint8_t> out(999);
    CInflateStream inflater;
    EXPECT_FALSE(inflater.Init(nullptr, 10, nullptr));
    EXPECT_FALSE(inflater.Init(out.data(), 0, nullptr));
    ASSERT_TRUE(inflater.Init(out.data(), 999, GetHeap(kHeapSystem)));
    // Refused input gives -1, a full output Z_BUF_ERROR and damaged data Z_DATA_ERROR, so a caller
    // can tell the three apart.
    EXPECT_EQ(inflater.Inflate(nullptr, 5), -1);
    EXPECT_EQ(inflater.Inflate(stream.data(), 0), -1);
    EXPECT_EQ(inflater.Inflate(stream.data(), static_cast<int32_t>(stream.size())), Z_BUF_ERROR);  // one byte short

    // A zlib stream starts with two bytes that, read as one number, divide by 31. 0xABAB is 43947
    // and leaves 20, so the header is already rejected.
    std::vector<uint8_t> garbage(64, 0xAB);
    std::vector<uint8_t> big(2000);
    ASSERT_TRUE(inflater.Init(big.data(), 2000, nullptr));
    EXPECT_EQ(inflater.Inflate(garbage.data(), 64), Z_DATA_ERROR);
}

TEST_F(InflateStreamTest, DeflateBufferRoundTripAndFullOutput)
{
    std::vector<uint8_t> plain = Pattern(20000);
    for (size_t i = 0; i < plain.size(); i += 3)
        plain[i] = 0;  // something to compress
    std::vector<uint8_t> packed(plain.size() * 2);
    int32_t produced = 0;
    CHeap* temporary = GetHeap(kHeapTemporary);
    ASSERT_EQ(DeflateBuffer(plain.data(), static_cast<int32_t>(plain.size()), packed.data(),
                            static_cast<int32_t>(packed.size()), &produced, temporary, 13, 6),
              0);
    ASSERT_GT(produced, 0);
    std::vector<uint8_t> back(plain.size());
    // In and out value: uncompress reads the room available here and writes back the length it
    // produced.
    uLongf backLength = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &backLength, packed.data(), static_cast<uLong>(produced)), Z_OK);
    EXPECT_EQ(back, plain);

    std::vector<uint8_t> tiny(100);
    // Starts at -1, so the 100 found below was written by the call even though it failed.
    int32_t partial = -1;
    int32_t result =
        DeflateBuffer(plain.data(), static_cast<int32_t>(plain.size()), tiny.data(), 100, &partial, temporary, 13, 6);
    EXPECT_TRUE(result == -7 || result == -8) << result;
    EXPECT_EQ(partial, 100);

    EXPECT_EQ(DeflateBuffer(nullptr, 10, tiny.data(), 100, &partial, temporary, 13, 6), -1);
    EXPECT_EQ(DeflateBuffer(plain.data(), 10, tiny.data(), 100, &partial, nullptr, 13, 6), -1);
    // Here 3 stands where the calls above passed 13, and zlib's own parameter check turns it down.
    EXPECT_EQ(DeflateBuffer(plain.data(), 10, tiny.data(), 100, &partial, temporary, 3, 6), Z_STREAM_ERROR);
    // Also covers the calls that failed: they too must free what they took from the temporary
    // heap.
    EXPECT_EQ(GetHeap(kHeapTemporary)->GetUsedSize(), 0u);  // zlib gave its memory back
}

}  // namespace

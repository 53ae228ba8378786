/*
 * Compiles short table sources into a binary image and checks the bytes at the offsets the image
 * itself gives. The total size is asserted first, so the reads that follow stay inside the image.
 * Sources with one mistake each must fail with an exact message.
 */
#include "divine/DivineWriter.h"

#include "foundation/util/LittleEndian.h"

#include <gtest/gtest.h>

namespace {

TEST(DivineWriterTest, TablesAreLaidOutWithComputedOffsets)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(divine::BuildFromSource("# two tables\ntable C 6\nrow u16 1 s32 -2\nrow u8 1 2 3 4 5 6\n"
                                        "table A 2\nrow s8 -1 u8 255\n",
                                        "t", &image, &error))
        << error;
    // 48 bytes of header, nine 12-byte table heads for A to I, two rows of 6 bytes for C and one
    // row of 2 for A: 170 bytes.
    ASSERT_EQ(image.size(), 48u + 9 * 12 + 12 + 2);
    // The table offsets start at byte 12, four bytes a letter: A at 12, B at 16, C at 20.
    const uint32_t a = LoadLe32(image.data() + 12), c = LoadLe32(image.data() + 20);
    EXPECT_EQ(a, 48u);
    // A head holds the distance from itself to its rows, the row count and the row size.
    EXPECT_EQ(LoadLe32(image.data() + a), 12u);
    EXPECT_EQ(LoadLe32(image.data() + a + 4), 1u);
    EXPECT_EQ(LoadLe32(image.data() + a + 8), 2u);
    EXPECT_EQ(image[a + 12], 0xFF);
    EXPECT_EQ(LoadLe32(image.data() + c + 4), 2u);
    EXPECT_EQ(LoadLe16(image.data() + c + 12), 1u);
    // The s32 follows the u16 directly at 12 + 2, with no padding for alignment.
    EXPECT_EQ(int32_t(LoadLe32(image.data() + c + 14)), -2);
    EXPECT_EQ(image[c + 18], 1);
    EXPECT_EQ(LoadLe32(image.data() + LoadLe32(image.data() + 16) + 4), 0u);  // B never named: empty
}

TEST(DivineWriterTest, BadSourcesAreRefusedWithTheirLine)
{
    // A type stays in force for the values after it until another is named, so "u8 1 2 3" makes
    // three bytes. 256 and -129 lie just one past the ends of their ranges.
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"table A 4\nrow u16 1\n", "t:2: row of 2 bytes in a table of 4-byte rows"},
        {"table A 2\nrow u8 1 2 3\n", "t:2: row of 3 bytes in a table of 2-byte rows"},
        {"row u8 1\n", "t:1: row before any table"},
        {"table J 4\n", "t:1: table needs a letter A to I"},
        {"table A 4\ntable A 4\n", "t:2: table A named twice"},
        {"table A 1\nrow u8 256\n", "t:2: value 256 out of range for u8"},
        {"table A 1\nrow s8 -129\n", "t:2: value -129 out of range for s8"},
        {"table A 1\nrow 5\n", "t:2: value '5' before its type"},
        {"table A 1\nrow u8 x\n", "t:2: bad number 'x'"},
        {"table A 0\n", "t:1: row size out of range"},
        {"tables A 1\n", "t:1: unknown statement 'tables'"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(divine::BuildFromSource(c.source, "t", &image, &error)) << c.source;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

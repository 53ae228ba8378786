/*
 * Parses tab-separated message sources, writes the messages as a binary image of id groups, string
 * offsets and strings, and unpacks the compressed form with zlib to compare it with the image.
 * Parsing keeps the source's order and the writer does the sorting, so the two steps are checked
 * against different orders. Malformed ids, texts and groups are tested for refusal.
 */
#include "fmg/FmgWriter.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t Read32(const std::vector<uint8_t>& image, size_t offset)
{
    // The bytes are gathered unsigned and converted at the end, so negative ids come out right
    // without shifting into a sign bit.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t{image[offset + static_cast<size_t>(i)]} << (8 * i);
    return static_cast<int32_t>(value);
}

TEST(FmgWriterTest, SourceTextsBecomeShiftJisInGroupsOfConsecutiveIds)
{
    std::vector<fmg::Message> messages;
    std::string error;
    // The third message ends in CR LF, and the CR must not become part of its text.
    ASSERT_TRUE(fmg::ParseSource("# comment\n\n3\t\xE3\x81\x93\xE3\x82\x93\n1\tone\\ntwo\n2\ta\\\\b\\tc\r\n"
                                 "0x10\tsixteen\n-4\tminus\n",
                                 &messages, &error))
        << error;
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].text, "\x82\xB1\x82\xF1");  // "こん" in Shift-JIS, never UTF-8
    EXPECT_EQ(messages[1].text, "one\ntwo");
    EXPECT_EQ(messages[2].text, "a\\b\tc");
    EXPECT_EQ(messages[3].id, 16);
    EXPECT_EQ(messages[4].id, -4);

    std::vector<uint8_t> image;
    ASSERT_TRUE(fmg::WriteMessages(messages, &image, &error)) << error;
    // Runs: {-4}, {1, 2, 3}, {16}, sorted as signed ids.
    ASSERT_EQ(Read32(image, fmg::kGroupCountOffset), 3);
    // Each row is the index of the group's first string, its first id and its last id. The first
    // group uses one string and the second three, so they start at 0, 1 and 4.
    const int32_t expected[3][3] = {{0, -4, -4}, {1, 1, 3}, {4, 16, 16}};
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(Read32(image, fmg::kHeaderSize + 12 * size_t(g) + 4 * size_t(f)), expected[g][f]);
    const size_t table = fmg::kHeaderSize + 3 * fmg::kGroupSize;
    // The string offsets follow the groups. Id 3 is found at slot 1 + (3 - 1) = 3, and the offset
    // there counts from the start of the image.
    const int32_t third = Read32(image, table + 4 * 3);  // id 3
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + third), "\x82\xB1\x82\xF1");
    EXPECT_EQ(image.back(), 0);

    std::vector<uint8_t> packed;
    ASSERT_TRUE(fmg::Compress(image, &packed));
    std::vector<uint8_t> unpacked(image.size());
    // uncompress reads this as the room available and overwrites it with the number of bytes
    // produced.
    uLongf length = unpacked.size();
    ASSERT_EQ(uncompress(unpacked.data(), &length, packed.data(), packed.size()), Z_OK);
    EXPECT_EQ(unpacked, image);
}

TEST(FmgWriterTest, IdsAreDecimalOrHexDigitsAfterAnOptionalMinus)
{
    // A leading zero does not mean octal: "010" is ten. The last two are the ends of the signed
    // 32-bit range.
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},
        {"05", 5},
        {"010", 10},
        {"0x1F", 31},
        {"-0x10", -16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [id, expected] : cases) {
        std::vector<fmg::Message> messages;
        std::string error;
        ASSERT_TRUE(fmg::ParseSource(std::string(id) + "\ttext\n", &messages, &error)) << id << ": " << error;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, expected) << id;
    }
}

TEST(FmgWriterTest, BadSourcesNameTheirLine)
{
    // 4294967296 would wrap to 0 in 32 bits and 2147483648 is one past the largest id, so both
    // must be refused and not cut down. A leading plus or space is refused too, though strtol
    // would take either.
    const char* cases[][2] = {
        {"1\tok\nno tab here\n", "2: expected"},
        {"x1\ttext\n", "1: bad id"},
        {"4294967296\ttext\n", "1: bad id"},
        {"2147483648\ttext\n", "1: bad id"},
        {"--5\ttext\n", "1: bad id"},
        {"+5\ttext\n", "1: bad id"},
        {" 5\ttext\n", "1: bad id"},
        {"0x\ttext\n", "1: bad id"},
        {"-\ttext\n", "1: bad id"},
        {"1\tend\\\n", "1: escape at the end"},
        {"1\t\\q\n", "1: unknown escape"},
        {"1\t\xF0\x9F\x98\x80\n", "1: no Shift-JIS"},  // an emoji has none
    };
    for (const auto& c : cases) {
        std::vector<fmg::Message> messages;
        std::string error;
        EXPECT_FALSE(fmg::ParseSource(c[0], &messages, &error)) << c[0];
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the line number.
        EXPECT_EQ(error.rfind(c[1], 0), 0u) << error;
    }
    std::vector<uint8_t> image;
    std::string error;
    // A repeated id is refused even though the texts differ, and so is a group that holds no
    // strings.
    EXPECT_FALSE(fmg::WriteMessages({{5, "a"}, {5, "b"}}, &image, &error));
    EXPECT_FALSE(fmg::WriteGroups({{1, {}}}, &image, &error));
}

}  // namespace

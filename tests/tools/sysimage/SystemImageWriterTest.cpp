/*
 * Checks the system image in both directions: source text to a fixed-size image, and image back to
 * source text. Field offsets in the text count from the start of their section, so the expected
 * positions add the section's own start. A dump that is built again must give an identical image.
 * Bad sources must fail with an exact message naming the line.
 */
#include "sysimage/SystemImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Le32(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t value;
    // Copying avoids an unaligned read at odd offsets. Nothing checks the range, so at + 4 must
    // not pass the image's end.
    std::memcpy(&value, image.data() + at, 4);
    return value;
}

TEST(SystemImageWriterTest, FieldsLandAtTheirSectionsOffsetsAndTheDumpReadsBack)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildSystemImageFromSource("# preset\nsection items\ns32 6800 3000\n"
                                           "section gallery\nu16 0 4002\nu8 256 1\n"
                                           "section village\ns16 0 100 -1\nf32 8 1.5\n",
                                           "t", &image, &error))
        << error;
    ASSERT_EQ(image.size(), 123076u);
    EXPECT_EQ(Le32(image, 0), 49u);
    EXPECT_EQ(Le32(image, 4), 123076u);
    // The items section starts at 63,332, and the field lies 6,800 bytes into it.
    EXPECT_EQ(Le32(image, 63332 + 6800), 3000u);
    EXPECT_EQ(image[78196], 4002 & 0xFF);
    EXPECT_EQ(image[78196 + 256], 1);
    // The second s16 of the village line, -1, begins at byte 2; its low byte is 0xFF.
    EXPECT_EQ(image[3328 + 2], 0xFF);
    // The bit pattern of 1.5 as a 32-bit float.
    EXPECT_EQ(Le32(image, 3328 + 8), 0x3FC00000u);

    std::string text;
    ASSERT_TRUE(DumpSystemImage(image, &text, &error)) << error;
    EXPECT_NE(text.find("section items\n"), std::string::npos);
    // A section that the source left alone does not appear in the dump.
    EXPECT_EQ(text.find("section dinner"), std::string::npos);
    std::vector<uint8_t> again;
    ASSERT_TRUE(BuildSystemImageFromSource(text, "dump", &again, &error)) << error;
    EXPECT_EQ(again, image);

    // The first word must be 49; with 48 the dump is refused.
    image[0] = 48;
    EXPECT_FALSE(DumpSystemImage(image, &text, &error));
}

TEST(SystemImageWriterTest, RefusesWhatTheImageCannotHold)
{
    struct Case
    {
        const char* source;
        const char* message;
    };
    // In the dinner case the s32 at 4 takes bytes 4 to 7, so the u8 at 6 hits a byte already set.
    // The settings case would fill bytes 31 and 32.
    for (const Case& c : {Case{"section vilage\n", "t:1: unknown section 'vilage'"},
                          Case{"u8 0 1\n", "t:1: a field before any section"},
                          Case{"section settings\nu8 31 1 2\n", "t:2: field past the end of section settings"},
                          Case{"section settings\ns8 0 128\n", "t:2: value '128' outside s8"},
                          Case{"section members\nu16 0 -1\n", "t:2: value '-1' outside u16"},
                          Case{"section dinner\ns32 4 1\nu8 6 2\n", "t:3: byte 6 of section dinner set twice"},
                          Case{"section dinner\nu32 0 1\n", "t:2: unknown statement 'u32'"},
                          Case{"section dinner\nu8 0\n", "t:2: a field without a value"}}) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(BuildSystemImageFromSource(c.source, "t", &image, &error)) << c.source;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace

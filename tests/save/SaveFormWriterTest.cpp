/*
 * Checks that the save form writer and reader agree on little-endian layout, and that an access
 * past the end fails without touching the buffer.
 */
#include "save/SaveFormWriter.h"

#include "save/SaveFormReader.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveFormWriterTest, FieldsGoLittleEndianAndComeBack)
{
    uint8_t bytes[12] = {};
    CSaveFormWriter writer(bytes);
    writer.PutU32(0, 0x11223344);
    writer.PutS16(4, -2);
    writer.PutU8(6, 0xAB);
    writer.PutBytes(8, "wxyz", 4);
    // Complete means that no access failed, not that the form is full: byte 7 was never written.
    EXPECT_TRUE(writer.IsComplete());
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(bytes[4], 0xFE);

    CSaveFormReader reader(bytes);
    EXPECT_EQ(reader.GetU32(0), 0x11223344u);
    EXPECT_EQ(reader.GetS16(4), -2);
    EXPECT_EQ(reader.GetU8(6), 0xAB);
    char text[4] = {};
    reader.GetBytes(8, text, 4);
    EXPECT_EQ(text[3], 'z');
    EXPECT_TRUE(reader.IsComplete());
}

TEST(SaveFormWriterTest, AccessPastTheEndTouchesNothingAndFails)
{
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CSaveFormWriter writer(bytes);
    // Bytes 5..7 would fit, but 5 + 4 = 9 exceeds 8, so nothing is written.
    writer.PutU32(5, 0);
    writer.PutU16(7, 0);
    // Adding 2 to this offset wraps round to 1, so a bounds check on the plain sum would let it
    // pass.
    writer.PutBytes(~size_t{0}, "ab", 2);
    EXPECT_FALSE(writer.IsComplete());
    EXPECT_EQ(bytes[5], 6);
    EXPECT_EQ(bytes[7], 8);

    CSaveFormReader reader(bytes);
    EXPECT_EQ(reader.GetU32(4), 0x08070605u);
    EXPECT_TRUE(reader.IsComplete());
    // A failed read gives 0.
    EXPECT_EQ(reader.GetU32(5), 0u);
    EXPECT_FALSE(reader.IsComplete());
    char out[4] = {'q', 'q', 'q', 'q'};
    reader.GetBytes(6, out, 4);
    EXPECT_EQ(out[0], 0);
}

}  // namespace

/*
 * Builds small text tables with BuildParamFromSource and checks either the binary table or the
 * error text. On the good path the source fills a CParamWriter, Build turns it into a byte image,
 * and CParamFile attaches to that image and reads rows back by id and field offset. Row pointers
 * from the table point into the image, so the vector must outlive its use. Bad sources run through
 * a parameterized test that compares the whole message, line number included.
 */
#include "param/ParamWriter.h"

#include "resource/ParamFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParamSourceTest, FieldsLandAtTheirOffsetsLittleEndian)
{
    // The ids come out of order and in hex, decimal and negative form, so sorting and number
    // parsing are both exercised. The f32 at offset 8 begins where the declared 8 bytes end, so
    // its row has to reach 12 bytes.
    const std::string source = "# a table\n"
                               "size 8\n"
                               "row 0x80000000   # sorts after 7\n"
                               "u8 0 0xFF\n"
                               "row 7\n"
                               "s16 0 -2 3      # consecutive values\n"
                               "s32 4 -1\n"
                               "row -1\n"
                               "f32 8 1.5\n";
    CParamWriter writer;
    std::string error;
    ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
    std::vector<uint8_t> image = writer.Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_EQ(table.GetRowCount(), 3);
    // Ids sort as unsigned numbers: 7, 0x80000000, then -1 as 0xFFFFFFFF. A signed order would put
    // 7 last.
    EXPECT_EQ(table.GetRowId(0), 7u);
    EXPECT_EQ(table.GetRowId(1), 0x80000000u);
    EXPECT_EQ(table.GetRowId(2), 0xFFFFFFFFu);
    const CParamRowView seven = table.FindRowView(7);
    EXPECT_EQ(seven.S16(0), -2);
    EXPECT_EQ(seven.S16(2), 3);
    EXPECT_EQ(seven.S32(4), -1);
    EXPECT_EQ(table.FindRowView(0x80000000u).U8(0), 0xFF);
    // The source sets just byte 0 of this row; the rest of its 8 bytes must read as 0.
    EXPECT_EQ(table.FindRowView(0x80000000u).U8(7), 0);
    EXPECT_EQ(table.FindRowView(0xFFFFFFFFu).F32(8), 1.5f);
    // Rows start at 4-byte boundaries after the entries.
    EXPECT_EQ((table.GetRowByIndex(0) - image.data()) % 4, 0);
    EXPECT_GE(table.GetRowByIndex(0) - image.data(), 64 + 3 * 12);
}

// The row count is 16 bits: 65,535 rows are the most a table can hold, and
// one more is refused rather than written as a count of 0.
TEST(ParamSourceTest, RowsPastTheCountsRangeAreRefused)
{
    std::string source;
    for (uint32_t id = 0; id < 0xFFFF; ++id)
        source += "row " + std::to_string(id) + "\n";
    CParamWriter writer;
    std::string error;
    ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
    std::vector<uint8_t> image = writer.Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(table.GetRowCount(), 0xFFFF);
    EXPECT_NE(table.FindRow(0xFFFE), nullptr);
    // A refused row must leave the count as it was.
    EXPECT_FALSE(writer.AddRow(0xFFFF, {}));
    EXPECT_EQ(writer.GetRowCount(), 0xFFFFu);

    source += "row 65535\n";
    CParamWriter tooMany;
    EXPECT_FALSE(BuildParamFromSource(source, "t", &tooMany, &error));
    EXPECT_EQ(error, "t:65536: more than 65535 rows: the row count is 16 bits");
}

struct BadSource
{
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    const char* source;
    const char* error;
};

class BadParamSourceTest : public ::testing::TestWithParam<BadSource>
{};

TEST_P(BadParamSourceTest, FailsNamingTheLine)
{
    CParamWriter writer;
    std::string error;
    EXPECT_FALSE(BuildParamFromSource(GetParam().source, "src.txt", &writer, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadParamSourceTest,
    ::testing::Values(BadSource{"FieldBeforeRow", "u8 0 1\n", "src.txt:1: field before any row"},
                      BadSource{"UnknownStatement", "row 1\nu64 0 1\n", "src.txt:2: unknown statement 'u64'"},
                      BadSource{"OutOfRange", "row 1\n\ns8 0 128\n", "src.txt:3: value 128 out of range for s8"},
                      BadSource{"BadNumber", "row 1\nu16 0 12x\n", "src.txt:2: bad number '12x'"},
                      BadSource{"BadOffset", "row 1\nu16 -2 1\n", "src.txt:2: bad offset '-2'"},
                      BadSource{"NoValue", "row 1\nu16 4\n", "src.txt:2: u16 takes an offset and at least one value"},
                      BadSource{"RowTooBig", "row 0x100000000\n", "src.txt:1: row takes one 32-bit id"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

}  // namespace

/*
 * Builds message table images in memory with the group writer, attaches them to a CMessageTable
 * and checks the answers of Find, GetNth and GetCount. Ids are looked up through groups of
 * consecutive ids, while GetNth walks the texts by position across the groups. The damage cases
 * take one good image, change a few bytes and expect either a refused Attach or a table that lacks
 * only the damaged text. The table holds one image at a time, so a second Attach needs a Release
 * first.
 */
#include "resource/MessageTable.h"

#include "fmg/FmgWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Uses EXPECT because a function that returns a value cannot use ASSERT. If the writer fails, the
// test is marked failed but the image is still handed back.
std::vector<uint8_t> Image(const std::vector<fmg::Group>& groups)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(fmg::WriteGroups(groups, &image, &error)) << error;
    return image;
}

// Writes little-endian at a byte offset, and the four bytes must already exist. The value goes
// through uint32_t so that the shifts work on plain bits: -1 becomes four 0xFF bytes.
void Put32(std::vector<uint8_t>& image, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

const char* Text(const CMessageTable& table, int32_t id) { return table.Find(id); }

TEST(MessageTableTest, IdsMapThroughTheirGroupToTheOffsetTable)
{
    const auto image = Image({{10, {"ten", "eleven", "twelve"}}, {20, {"twenty"}}});
    CMessageTable table(nullptr);
    // A count of -1 means no image is held, which differs from the 0 of an attached image without
    // groups.
    EXPECT_EQ(table.GetCount(), -1);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_STREQ(Text(table, 11), "eleven");
    EXPECT_STREQ(Text(table, 20), "twenty");
    // The groups cover 10 to 12 and 20, so 13 lies one past the first group and 9 one below it.
    EXPECT_EQ(Text(table, 13), nullptr);
    EXPECT_EQ(Text(table, 9), nullptr);
    EXPECT_EQ(Text(table, -1), nullptr);
    EXPECT_EQ(table.GetCount(), 4);

    int32_t id = -99;
    // Positions run on across groups: the first group takes 0 to 2, so position 3 is the first
    // text of the second, id 20.
    EXPECT_STREQ(table.GetNth(3, &id), "twenty");
    EXPECT_EQ(id, 20);
    EXPECT_STREQ(table.GetNth(0, &id), "ten");
    EXPECT_EQ(id, 10);
    // The sentinel shows that a position outside 0 to 3 leaves the id variable untouched.
    id = -99;
    EXPECT_EQ(table.GetNth(4, &id), nullptr);
    EXPECT_EQ(table.GetNth(-1, &id), nullptr);
    EXPECT_EQ(id, -99);

    EXPECT_FALSE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));  // an image is held
    table.Release();
    EXPECT_EQ(table.GetCount(), -1);
    EXPECT_EQ(Text(table, 11), nullptr);
}

TEST(MessageTableTest, TheFirstCoveringGroupInFileOrderAnswers)
{
    // Id 11 lies in all three groups. The second would give "b" and the third "never", but the
    // first in file order wins although its ids do not start lowest.
    const auto image = Image({{11, {"late"}}, {10, {"a", "b", "c"}}, {11, {"never"}}});
    CMessageTable table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_STREQ(Text(table, 11), "late");
    EXPECT_STREQ(Text(table, 10), "a");
    EXPECT_STREQ(Text(table, 12), "c");
    EXPECT_EQ(table.GetCount(), 5);  // overlaps counted per group
}

TEST(MessageTableTest, IdsCompareSigned)
{
    // The first group covers -2 to 1. Read as unsigned, its first id would be above its last and
    // ids 0 and 1 would not be found.
    const auto image = Image({{-2, {"m2", "m1", "zero", "one"}}, {INT_MAX - 1, {"max-1", "max"}}});
    CMessageTable table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_STREQ(Text(table, 0), "zero");
    EXPECT_STREQ(Text(table, 1), "one");
    EXPECT_EQ(Text(table, -2), nullptr);  // a negative id is never looked up
    EXPECT_STREQ(Text(table, INT_MAX), "max");
    int32_t id = 0;
    // GetNth still reaches the text of a negative id that Find refuses. Position 5 is the second
    // text of the second group, after the four of the first.
    EXPECT_STREQ(table.GetNth(0, &id), "m2");
    EXPECT_EQ(id, -2);
    EXPECT_STREQ(table.GetNth(5, &id), "max");
    EXPECT_EQ(id, INT_MAX);
}

// A damaged file: either refused whole, or only the damaged text is absent.
struct Damage
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(std::vector<uint8_t>& image);
    bool attaches;
};

// Byte offsets into the image with two groups. In a group record the cases change the first index
// at +0, the first id at +4 and the last id at +8.
constexpr size_t kGroup0 = fmg::kHeaderSize;
constexpr size_t kGroup1 = fmg::kHeaderSize + fmg::kGroupSize;
constexpr size_t kTable = fmg::kHeaderSize + 2 * fmg::kGroupSize;  // ids 1, 2 then 5

// Entries in the offset table are four bytes wide, so kTable + 8 is the third one, which belongs
// to id 5. The cases that still attach damage only that text.
const Damage kDamages[] = {
    {"ShorterThanTheHeader", [](std::vector<uint8_t>& image) { image.resize(20); }, false},
    {"NegativeGroupCount", [](std::vector<uint8_t>& image) { Put32(image, 12, -1); }, false},
    {"GroupsPastTheEnd", [](std::vector<uint8_t>& image) { Put32(image, 12, 0x10000000); }, false},
    {"LastIdBelowFirst", [](std::vector<uint8_t>& image) { Put32(image, kGroup1 + 8, 4); }, false},
    {"NegativeFirstIndex", [](std::vector<uint8_t>& image) { Put32(image, kGroup0, -1); }, false},
    {"OffsetsPastTheEnd", [](std::vector<uint8_t>& image) { Put32(image, kGroup1, 0x3FFFFFFF); }, false},
    {"RangeWiderThanTheFile", [](std::vector<uint8_t>& image) { Put32(image, kGroup1 + 8, INT_MAX); }, false},
    {"HugeRangeFromTheSmallestId",
     [](std::vector<uint8_t>& image) {
         // The group then spans 2^32 ids, a count that wraps to 0 in 32 bits. A size check made on
         // the wrapped count would let it through.
         Put32(image, kGroup0 + 4, INT_MIN);
         Put32(image, kGroup0 + 8, INT_MAX);
     },
     false},
    {"TextOffsetPastTheEnd", [](std::vector<uint8_t>& image) { Put32(image, kTable + 8, 100000); }, true},
    {"NegativeTextOffset", [](std::vector<uint8_t>& image) { Put32(image, kTable + 8, -8); }, true},
    {"LastTextWithoutTerminator", [](std::vector<uint8_t>& image) { image.pop_back(); }, true},
};

class MessageTableDamageTest : public ::testing::TestWithParam<Damage>
{};

// Runs once per row of kDamages. Position 2 is id 5, the text that the attaching cases damage,
// while id 1 must still answer.
TEST_P(MessageTableDamageTest, FailsWithoutReadingPastTheEnd)
{
    auto image = Image({{1, {"one", "two"}}, {5, {"five"}}});
    GetParam().apply(image);
    // An exact-size copy, so that a read past the end is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[image.size()]);
    std::memcpy(bytes.get(), image.data(), image.size());
    CMessageTable table(nullptr);
    const bool attached = table.Attach(bytes.get(), static_cast<uint32_t>(image.size()));
    ASSERT_EQ(attached, GetParam().attaches);
    if (!attached) {
        // A refused image must leave the table as if nothing had been attached.
        EXPECT_EQ(table.GetCount(), -1);
        EXPECT_EQ(table.Find(1), nullptr);
        return;
    }
    EXPECT_STREQ(table.Find(1), "one");
    EXPECT_EQ(table.Find(5), nullptr);
    int32_t id = -99;
    EXPECT_EQ(table.GetNth(2, &id), nullptr);
    EXPECT_EQ(id, -99);
}

INSTANTIATE_TEST_SUITE_P(Files, MessageTableDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTableTest, AnEmptyFileAndANullImage)
{
    const auto image = Image({});
    CMessageTable table(nullptr);
    // The null image is refused despite its size of 100, and the refusal leaves the table free for
    // the next Attach.
    EXPECT_FALSE(table.Attach(nullptr, 100));
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.GetNth(0, nullptr), nullptr);
}

}  // namespace

/*
 * Exercises parameter tables from the raw image up to the manager that holds them by key. Images
 * are produced by the writer, sometimes damaged by hand, then attached and searched; lookups work
 * directly on the caller's bytes, so an image has to outlive its table. Above that, the manager
 * gives each key one slot, filled from memory, from a file or from a binder entry. A slot must be
 * unloaded before it can be filled again. The key-to-name list that file paths are made from is
 * checked as well.
 */
#include "resource/ParamFile.h"
#include "resource/ParamManager.h"

#include "ParamTestSupport.h"
#include "binder/BinderWriter.h"
#include "fs/BinderFile.h"

#include <cstring>
#include <set>
#include <string>

namespace {

using paramtest::ParamTest;
using paramtest::TableOfIds;

// Writes four bytes in little-endian order, whatever the host: 0x80000000 becomes 00 00 00 80. The
// caller must leave room for all four, since the image is not grown.
void PutU32(std::vector<uint8_t>& image, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t RowValue(const uint8_t* row)
{
    uint32_t value;
    // Copying avoids an aligned 32-bit read, because a row may start at any byte offset.
    std::memcpy(&value, row, 4);
    return value;
}

TEST(ParamFileTest, BinarySearchComparesIdsUnsigned)
{
    // Added out of order: the writer sorts unsigned, so the top-bit ids come
    // after 9.
    std::vector<uint8_t> image = TableOfIds({0xFFFFFFFEu, 9, 1, 0x80000000u, 5}).Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(table.GetRowId(0), 1u);
    // A signed comparison would put 0x80000000 and 0xFFFFFFFE ahead of 1 and break both the order
    // and the search.
    EXPECT_EQ(table.GetRowId(3), 0x80000000u);
    EXPECT_EQ(table.GetRowId(4), 0xFFFFFFFEu);
    for (uint32_t id : {1u, 5u, 9u, 0x80000000u, 0xFFFFFFFEu}) {
        const uint8_t* row = table.FindRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(RowValue(row), id);
    }
    // The misses cover a value below the first id, gaps between ids, both sides of the sign
    // boundary, and a value above the last id.
    for (uint32_t id : {0u, 2u, 10u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        EXPECT_EQ(table.FindRow(id), nullptr) << id;
}

TEST(ParamFileTest, LastHitAnswersRepeatsAndMissesLeaveIt)
{
    std::vector<uint8_t> image = TableOfIds({1, 5, 9}).Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    const uint8_t* row = table.FindRow(5);
    ASSERT_NE(row, nullptr);
    // Rename entry 1 in place: only the cache can still answer 5 now.
    PutU32(image, 64 + 12 * 1, 6);
    EXPECT_EQ(table.FindRow(5), row);
    // A miss must not clear the remembered hit, or the next lookup of 5 would search the image and
    // fail.
    EXPECT_EQ(table.FindRow(2), nullptr);
    EXPECT_EQ(table.FindRow(5), row);
    // A hit on another id replaces the cache; 5 is then searched and absent.
    EXPECT_NE(table.FindRow(9), nullptr);
    EXPECT_EQ(table.FindRow(5), nullptr);
    // The id 6 was never cached, so this hit comes from searching the altered image and lands on
    // the same row as before.
    EXPECT_EQ(table.FindRow(6), row);
}

TEST(ParamFileTest, EqualIdsFindTheFirstOfTheRun)
{
    CParamWriter writer;
    // Sorted by id the table reads 3, 7, 7, 7, with the equal rows kept in the order they were
    // added. The search must settle on the lowest index of the run, not on whichever 7 it probes
    // first.
    for (uint32_t value : {10u, 11u, 12u})
        writer.AddRow(7, CParamRowBuilder().U32(0, value).Bytes());
    writer.AddRow(3, CParamRowBuilder().U32(0, 3).Bytes());
    std::vector<uint8_t> image = writer.Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_NE(table.FindRow(7), nullptr);
    EXPECT_EQ(RowValue(table.FindRow(7)), 10u);
}

TEST(ParamFileTest, RowsByIndexAndEmptyTables)
{
    std::vector<uint8_t> image = TableOfIds({4, 8}).Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(RowValue(table.GetRowByIndex(0)), 4u);
    EXPECT_EQ(RowValue(table.GetRowByIndex(1)), 8u);
    EXPECT_EQ(table.GetRowByIndex(2), nullptr);
    EXPECT_EQ(table.GetRowByIndex(-1), nullptr);
    // The second argument does not lift the range check.
    EXPECT_EQ(table.GetRowByIndex(2, true), nullptr);
    // An index out of range gives id 0, which is also a possible real id, so callers have to
    // compare the index with GetRowCount first.
    EXPECT_EQ(table.GetRowId(2), 0u);

    std::vector<uint8_t> empty = CParamWriter().Build();
    // A header alone is a complete image. It counts as having an image with zero rows, unlike the
    // null image below.
    ASSERT_EQ(empty.size(), 64u);
    // Attaching again replaces the earlier image; no detach is needed in between.
    ASSERT_TRUE(table.Attach(empty.data(), static_cast<uint32_t>(empty.size())));
    EXPECT_TRUE(table.HasImage());
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.FindRow(0), nullptr);

    // A null image: a table without image, found as empty.
    EXPECT_TRUE(table.Attach(nullptr, 0));
    EXPECT_FALSE(table.HasImage());
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.FindRow(4), nullptr);
    EXPECT_EQ(table.GetRowByIndex(0), nullptr);
}

// One way to spoil a good image. A case either overwrites bytes in place or lowers the byte count
// that Attach is told, which need not match the vector's size.
struct MalformedCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    void (*damage)(std::vector<uint8_t>& image, uint32_t& available);
};

class MalformedParamTest : public ::testing::TestWithParam<MalformedCase>
{};

// Besides returning false, a refused Attach must leave the table usable as an empty one: lookups
// miss and the row count is 0.
TEST_P(MalformedParamTest, IsRefusedWithoutImage)
{
    std::vector<uint8_t> image = TableOfIds({1, 2, 3}).Build();
    uint32_t available = static_cast<uint32_t>(image.size());
    GetParam().damage(image, available);
    CParamFile table(nullptr);
    EXPECT_FALSE(table.Attach(image.data(), available));
    EXPECT_FALSE(table.HasImage());
    EXPECT_EQ(table.FindRow(1), nullptr);
    EXPECT_EQ(table.GetRowCount(), 0);
}

// Offset 0 holds the image size, which may neither exceed the available bytes nor fall below the
// 64-byte header. Each row entry holds its data offset 4 bytes in, so entry 2's is at 64 + 24 + 4
// = 92. An offset equal to the image's end is legal for an empty row, so the case uses one more
// than that. The value 0xFFFFFFF0 lies so near the 32-bit limit that adding 16 to it would wrap to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Damaged, MalformedParamTest,
    ::testing::Values(
        MalformedCase{"SizePastTheBytes", [](std::vector<uint8_t>& image,
                                             uint32_t&) { PutU32(image, 0, static_cast<uint32_t>(image.size()) + 1); }},
        MalformedCase{"BytesCutShort", [](std::vector<uint8_t>&, uint32_t& available) { available -= 1; }},
        MalformedCase{"HeaderCut", [](std::vector<uint8_t>&, uint32_t& available) { available = 63; }},
        MalformedCase{"SizeBelowHeader", [](std::vector<uint8_t>& image, uint32_t&) { PutU32(image, 0, 60); }},
        MalformedCase{"RowCountPastTheImage",
                      [](std::vector<uint8_t>& image, uint32_t&) {
                          // Bytes FF 7F read as 0x7FFF, or 32767 rows; at 12 bytes each their
                          // entries alone would need 393204 bytes.
                          image[10] = 0xFF;
                          image[11] = 0x7F;
                      }},
        MalformedCase{
            "RowOffsetPastTheEnd",
            [](std::vector<uint8_t>& image, uint32_t& available) { PutU32(image, 64 + 12 * 2 + 4, available + 1); }},
        MalformedCase{"RowOffsetFarPast",
                      [](std::vector<uint8_t>& image, uint32_t&) { PutU32(image, 64 + 4, 0xFFFFFFF0u); }}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(ParamFileTest, RowViewsEndAtTheImage)
{
    CParamWriter writer;
    writer.AddRow(1, CParamRowBuilder().S16(0, -2).U8(2, 7).Bytes());
    std::vector<uint8_t> image = writer.Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    const CParamRowView row = table.FindRowView(1);
    ASSERT_TRUE(row.IsValid());
    // The row has 3 bytes and nothing follows it, so the view stops right at the image's end.
    EXPECT_EQ(row.size, 3u);
    EXPECT_EQ(row.S16(0), -2);
    EXPECT_EQ(row.U8(2), 7);
    // Fields past the image read as their fallback.
    EXPECT_EQ(row.U8(3), 0);
    // Only byte 2 of the two needed exists. A field that fits partly gives the fallback, not a
    // half-read number.
    EXPECT_EQ(row.S16(2), 0);
    EXPECT_EQ(row.Read<int32_t>(1, -1), -1);
    // Adding the field's 4 bytes to this offset wraps to 2 in 32 bits, which would pass a plain
    // end check against size 3.
    EXPECT_EQ(row.S32(0xFFFFFFFEu), 0);
    EXPECT_FALSE(table.ViewOf(nullptr).IsValid());
}

// A row of no bytes laid out last starts exactly at the image's end: the
// table is whole, and the row is found and reads only its fallbacks.
TEST(ParamFileTest, RowOfNoBytesAtTheEndIsAccepted)
{
    CParamWriter writer;
    writer.AddRow(1, CParamRowBuilder().U32(0, 0x11223344u).Bytes());
    writer.AddRow(2, {});
    std::vector<uint8_t> image = writer.Build();
    CParamFile table(nullptr);
    ASSERT_TRUE(table.Attach(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_EQ(table.GetRowCount(), 2);
    const uint8_t* end = image.data() + image.size();
    // The pointer is not null but is one past the last byte, so it must not be read through. The
    // view, with size 0, is the way to handle such a row.
    EXPECT_EQ(table.FindRow(2), end);
    EXPECT_EQ(table.GetRowByIndex(1), end);
    const CParamRowView empty = table.FindRowView(2);
    ASSERT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(empty.Read<int32_t>(0, -1), -1);
    EXPECT_EQ(table.FindRowView(1).U32(0), 0x11223344u);
    EXPECT_EQ(table.FindRowView(1).size, 4u);
}

TEST(ParamTableNamesTest, EveryKeyOnceWithItsName)
{
    std::set<int32_t> keys;
    std::set<int32_t> loadedByPath;
    for (const ParamTableRecord& record : ParamTableNames) {
        keys.insert(record.key);
        if (record.flag == 1)
            loadedByPath.insert(record.key);
        // The name is an array inside the record, so its text must leave room for the terminating
        // zero.
        EXPECT_LT(std::strlen(record.name), sizeof(record.name));
    }
    // 92 different whole-number keys between 0 and 91 leave no gap.
    EXPECT_EQ(keys.size(), 92u);
    EXPECT_EQ(*keys.begin(), 0);
    EXPECT_EQ(*keys.rbegin(), 91);
    EXPECT_EQ(loadedByPath, (std::set<int32_t>{33, 57, 58, 59, 60, 61, 62, 63, 64, 65, 81}));

    // Records are not stored in key order: the first one has key 2. Use FindParamTableName instead
    // of indexing the array by key.
    EXPECT_EQ(ParamTableNames[0].key, 2);
    EXPECT_STREQ(ParamTableNames[0].name, "Character.param");
    EXPECT_STREQ(FindParamTableName(1).name, "Fog.Param");
    EXPECT_STREQ(FindParamTableName(53).name, "TutorialDialog.Param");
    EXPECT_STREQ(FindParamTableName(86).name, "VlgTutorialDialog.Param");
    EXPECT_STREQ(FindParamTableName(72).name, "FishingPlace.param");
    EXPECT_EQ(FindParamTableName(72).flag, 0u);
    EXPECT_STREQ(FindParamTableName(28).name, "TableGeneralItem.param");
    EXPECT_STREQ(FindParamTableName(10).name, "CheckAreaParam.param");
    // Keys 38 to 52 map to suggest tables 1 to 15; key 40, for example, is SuggestTable_3.param.
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(FindParamTableName(37 + n).name, "SuggestTable_" + std::to_string(n) + ".param");
    EXPECT_STREQ(FindParamTableName(81).name, "");
    // An unknown key gives the first record rather than a failure, so the result alone cannot show
    // that a key was valid.
    EXPECT_EQ(&FindParamTableName(95), &ParamTableNames[0]);
    EXPECT_EQ(&FindParamTableName(-1), &ParamTableNames[0]);
}

TEST_F(ParamTest, TablePathsNeedTheManager)
{
    char path[256];
    // Key 95 is unknown and falls back to the first record, so the call succeeds with the path of
    // Character.param.
    ASSERT_TRUE(FormatParamTablePath(path, sizeof(path), 95));
    EXPECT_STREQ(path, "game:/Param/Character.param");
    char shortPath[10];
    // Ten bytes hold nine characters and the terminator. The path is cut but the call still
    // returns true, so success does not mean the path is whole.
    ASSERT_TRUE(FormatParamTablePath(shortPath, sizeof(shortPath), 2));
    EXPECT_STREQ(shortPath, "game:/Par");
    // This name is itself a pattern: the path still needs a number filled in, such as 0001, before
    // a file can be opened.
    EXPECT_STREQ(Params().MakeTablePath(33), "game:/Param/Arrange/%04d.param");
    EXPECT_STREQ(Params().MakeTablePath(65), "game:/Param/ChrAbnormalParam.param");
    EXPECT_STREQ(Params().MakeTablePath(81), "game:/Param/");

    CParamManager::Destroy();
    EXPECT_FALSE(FormatParamTablePath(path, sizeof(path), 2));
    // Destroying twice is allowed, which also lets a test drop the manager before the fixture is
    // torn down.
    CParamManager::Destroy();
    EXPECT_EQ(GetParamManager(), nullptr);
}

TEST_F(ParamTest, AttachFillsOnlyEmptySlotsOfValidKeys)
{
    std::vector<uint8_t> first = TableOfIds({1}).Build();
    std::vector<uint8_t> second = TableOfIds({2}).Build();
    CParamManager& params = Params();
    ASSERT_TRUE(params.AttachTable(GameHeap(), 2, first.data(), static_cast<uint32_t>(first.size())));
    EXPECT_FALSE(params.AttachTable(GameHeap(), 2, second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_NE(params.GetRow(2, 1), nullptr);
    EXPECT_EQ(params.GetRow(2, 2), nullptr);
    EXPECT_FALSE(params.AttachTable(nullptr, 3, second.data(), static_cast<uint32_t>(second.size())));
    // Key 91 is the last, so 92 is the first one refused.
    EXPECT_FALSE(params.AttachTable(GameHeap(), 92, second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_FALSE(params.AttachTable(GameHeap(), -1, second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_EQ(params.GetTable(3), nullptr);

    // A missing resident table: the slot holds an empty table.
    ASSERT_TRUE(params.AttachTable(GameHeap(), 4, nullptr, 0));
    ASSERT_NE(params.GetTable(4), nullptr);
    EXPECT_EQ(params.GetRow(4, 0), nullptr);
    EXPECT_EQ(params.GetRowCount(4), 0);
    // A malformed one is refused and leaves the slot empty.
    EXPECT_FALSE(params.AttachTable(GameHeap(), 5, second.data(), 40));
    EXPECT_EQ(params.GetTable(5), nullptr);

    EXPECT_EQ(params.GetRow(92, 1), nullptr);
    EXPECT_EQ(params.GetRow(-1, 1), nullptr);
    // Key 33 is valid but nothing was attached there; lookups treat an empty slot like a bad key
    // and return null.
    EXPECT_EQ(params.GetRow(33, 1), nullptr);
    EXPECT_EQ(params.GetRowCount(92), 0);
    EXPECT_EQ(params.GetRowByIndex(-1, 0), nullptr);
    EXPECT_EQ(params.GetRowId(2, 0), 1u);

    params.UnloadTable(2);
    // Unloading an empty slot does nothing, and the slot can be filled again afterwards.
    params.UnloadTable(2);
    EXPECT_EQ(params.GetRow(2, 1), nullptr);
    EXPECT_TRUE(params.AttachTable(GameHeap(), 2, second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_NE(params.GetRow(2, 2), nullptr);
}

TEST_F(ParamTest, LoadTableOwnsItsFileAndRefusesBadOnes)
{
    WriteTable("Param/ChrAbnormalParam.param", TableOfIds({3, 30}));
    std::vector<uint8_t> broken = TableOfIds({1}).Build();
    // The header still states the full size, but the cut at 70 falls inside the first row entry,
    // which spans bytes 64 to 75.
    broken.resize(70);
    WriteFile("host/Param/Broken.param", broken);

    CParamManager& params = Params();
    // Taken before the first load, so the final comparison also catches memory kept by the refused
    // loads in between.
    const uint32_t usedBefore = GameHeap()->GetUsedSize();
    ASSERT_TRUE(params.LoadTable(GameHeap(), 65, params.MakeTablePath(65)));
    ASSERT_NE(params.GetRow(65, 30), nullptr);
    EXPECT_EQ(RowValue(params.GetRow(65, 30)), 30u);
    EXPECT_TRUE(params.GetTable(65)->IsOwned());
    EXPECT_FALSE(params.LoadTable(GameHeap(), 65, params.MakeTablePath(65)));

    // A missing file fails here and leaves the slot empty, whereas AttachTable accepts a null
    // image as an empty table.
    EXPECT_FALSE(params.LoadTable(GameHeap(), 33, "game:/Param/Arrange/0001.param"));
    EXPECT_EQ(params.GetTable(33), nullptr);
    EXPECT_FALSE(params.LoadTable(GameHeap(), 57, "game:/Param/Broken.param"));
    EXPECT_EQ(params.GetTable(57), nullptr);

    params.UnloadTable(65);
    // Unloading an owned table has to give back everything the load took from the heap, file bytes
    // included.
    EXPECT_EQ(GameHeap()->GetUsedSize(), usedBefore);
}

TEST_F(ParamTest, AttachFromBinderFindsTheFileNamePart)
{
    std::vector<uint8_t> character = TableOfIds({2130}).Build();
    CBinderWriter writer;
    // The entry is stored under a full path with backslashes, while the table list has only
    // "Character.param"; the lookup must compare just the last part.
    writer.AddEntry(0, "N:\\data\\Param\\Character.param", character);
    WriteFile("host/Param/ResidentParam.bnd", writer.Build());
    CBinderFile binder(GameHeap());
    ASSERT_EQ(binder.Load("game:/Param/ResidentParam.bnd"), 1);

    CParamManager& params = Params();
    ASSERT_TRUE(params.AttachTableFromBinder(GameHeap(), 2, binder));
    EXPECT_NE(params.GetRow(2, 2130), nullptr);
    // The image bytes stay with the binder, so the binder has to outlive the table.
    EXPECT_FALSE(params.GetTable(2)->IsOwned());
    // Absent from the binder: an empty table.
    ASSERT_TRUE(params.AttachTableFromBinder(GameHeap(), 0, binder));
    EXPECT_EQ(params.GetRowCount(0), 0);
    // The binder is a local and would be gone before the fixture's TearDown runs, so the manager
    // and its unowned table are destroyed first.
    CParamManager::Destroy();
}

}  // namespace

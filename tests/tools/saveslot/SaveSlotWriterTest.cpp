/*
 * Checks the save slot writer in two stages: ParseSource and ParseFacility turn text into a
 * SlotSource or refuse it, and BuildImage lays the result out as a fixed-size byte image. Range
 * errors are expected at the parsing stage, before an image exists. Expected positions are given
 * as plain byte offsets or taken from the game's own record constants, so a layout that drifts
 * from the game's fails here.
 */
#include "saveslot/SaveSlotWriter.h"

#include "gamedata/SaveImage.h"
#include "gamedata/VillageCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using saveslot::BuildImage;
using saveslot::ParseSource;
using saveslot::SlotSource;

// The set lines store their values little-endian one after another, after the
// named patches; put lays a file's bytes.
TEST(SaveSlotWriterTest, SetAndPutLayBytesOverTheImage)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "saveslot_put_test.bin";
    {
        // The inner block closes the stream, so the three bytes are on disk before ParseSource
        // meets the put line.
        std::ofstream out(file, std::ios::binary);
        out.write("\x01\x02\x03", 3);
    }
    SlotSource good;
    std::string error;
    ASSERT_TRUE(ParseSource("day 2\nset 93860 u16 7\nset 100 s8 -1 0x7F\nset 300 u32 4294967295\nput 265113 " +
                                file.string() + "\n",
                            good, error))
        << error;
    const std::vector<uint8_t> image = BuildImage(good);
    ASSERT_EQ(image.size(), saveslot::kImageSize);
    EXPECT_EQ(image[93860], 7);
    EXPECT_EQ(image[93861], 0);
    // Two s8 values fill two neighbouring bytes: -1 is stored as 0xFF at 100, and 0x7F follows at
    // 101.
    EXPECT_EQ(image[100], 0xFF);
    EXPECT_EQ(image[101], 0x7F);
    EXPECT_EQ(image[300], 0xFF);
    EXPECT_EQ(image[303], 0xFF);
    EXPECT_EQ(image[265113], 1);
    EXPECT_EQ(image[265115], 3);
    std::filesystem::remove(file);
}

// A line that would write a byte outside the image, a value outside its type
// or an unknown type is refused.
TEST(SaveSlotWriterTest, RefusesBytesOutsideTheImageAndValuesOutsideTheirType)
{
    // The last byte of the image is 265,115. A u16 there would need byte 265,116 as well, and a u8
    // at 265,116 is already outside.
    const char* bad[] = {
        "set 265115 u16 1\n", "set 265116 u8 0\n", "set -1 u8 0\n", "set 0 u8 256\n",        "set 0 s8 128\n",
        "set 0 s16 -32769\n", "set 0 u64 1\n",     "set 0 u8\n",    "put 0 /no/such/file\n",
    };
    for (const char* line : bad) {
        SlotSource source;
        std::string error;
        EXPECT_FALSE(ParseSource(line, source, error)) << line;
    }
    SlotSource last;
    std::string error;
    // Both lines end exactly on the last byte: the s32 covers 265,112 to 265,115. They overlap
    // there, and parsing accepts that.
    EXPECT_TRUE(ParseSource("set 265115 u8 9\nset 265112 s32 -2147483648\n", last, error)) << error;
}

}  // namespace

TEST(SaveSlotWriterTest, AFacilityPatchLandsOnTheGamesFacilityForm)
{
    using namespace saveslot;
    // The forms' places in the village core: 0, 5, then 1, 6, 4, 9, 3, 8, then 2, 7.
    EXPECT_EQ(FacilityFormOffset(0), kVillageOffset + CVillageCore::kFacility0Offset);
    EXPECT_EQ(FacilityFormOffset(5), kVillageOffset + CVillageCore::kFacility5Offset);
    // Form 4 is third in the run 1, 6, 4, 9, 3, 8, hence two record sizes past its start.
    EXPECT_EQ(FacilityFormOffset(4),
              kVillageOffset + CVillageCore::kFacilities6Offset + 2 * CVillageCore::kFacilitySize);
    EXPECT_EQ(FacilityFormOffset(7), kVillageOffset + CVillageCore::kFacilities2Offset + CVillageCore::kFacilitySize);
    // 0 stands for a facility number outside 0 to 9.
    EXPECT_EQ(FacilityFormOffset(10), 0u);

    FacilityPatch facility;
    ASSERT_TRUE(ParseFacility("4,1,5", facility));
    // In turn: a missing number, a facility past 9, a level too high, loose units that exceed a
    // byte, and a non-number.
    for (const char* bad : {"4,1", "10,1,5", "4,7,5", "4,1,256", "x,1,5"})
        EXPECT_FALSE(ParseFacility(bad, facility)) << bad;
    // Parsed again so that the patch does not depend on what the refused strings left in it.
    ASSERT_TRUE(ParseFacility("4,1,5", facility));
    SlotSource source;
    source.facilities.push_back(facility);
    const std::vector<uint8_t> image = BuildImage(source);
    const uint32_t at = FacilityFormOffset(4);
    EXPECT_EQ(image[at + CFacilityRecord::kLevelOffset], 1);
    EXPECT_EQ(image[at + CFacilityRecord::kCommittedOffset], 1);
    EXPECT_EQ(image[at + CFacilityRecord::kLooseUnitsOffset], 5);
}

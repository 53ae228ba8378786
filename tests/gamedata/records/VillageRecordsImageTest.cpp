/*
 * Writes a booted village to a save image and checks known fields at absolute offsets, then reads
 * the image into a cleared game and writes it once more. The offsets are spelled out here rather
 * than taken from the writer, so a shifted layout shows even when writer and reader still agree
 * with each other.
 */
#include "gamedata/SaveImage.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"

#include <cstring>
#include <vector>

namespace {

// Each record's form at its absolute offset in the save image.
constexpr uint32_t kProfileAt = 9696;
constexpr uint32_t kDecorationAt = 69776;
constexpr uint32_t kSetAAt = 79140;
constexpr uint32_t kSetCAt = 79840;
constexpr uint32_t kSetBAt = 80040;
constexpr uint32_t kDecorationSetAt = 80060;
constexpr uint32_t kDropGuaranteesAt = 85296;
constexpr uint32_t kSettingsAt = 129676;

class VillageRecordsImageTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter items;
        AddItem(items, 4000, 0, 0, 99);
        items.AddRow(4001, CParamRowBuilder(140).U8(121, 0).U8(123, 99).U32(136, 7).Bytes());
        // Item 5001 is in set A after Boot without being added; the test itself adds 5600 to set
        // C, 5500 to set B and 6030 to the decoration set.
        AddItem(items, 5001, 0, 21, 1);
        AddItem(items, 5500, 0, 25, 1);
        AddItem(items, 5600, 0, 24, 1);
        AddItem(items, 6030, 0, 27, 1);
        m_params.Attach(kItemKey, items);
    }

    std::vector<uint8_t> Image() const
    {
        // The 0xCD fill keeps a field that was not written from passing as zero. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        std::vector<uint8_t> image(SaveImageSize(), 0xCD);
        EXPECT_TRUE(SaveImageWrite(GetGameData(), image));
        return image;
    }
};

TEST_F(VillageRecordsImageTest, AWrittenImageHoldsEachFormAtItsAbsoluteOffset)
{
    CGameData& data = Boot();
    CVillageData& village = Village();
    village.GetProfile().SetName("Oak");
    village.GetProfile().SetEventFlag(true);
    village.GetDecorationRecord().PlaceObject(44, 5);
    ASSERT_TRUE(village.GetSpecialSetC().Add(5600));
    ASSERT_TRUE(village.GetSpecialSetB().Add(5500));
    ASSERT_TRUE(village.GetDecorationSet().Add(6030));
    // Two misses of one item share an entry: number 4001, count 2, with the next entry still 0.
    village.GetDropGuaranteeTable().CountMiss(4001);
    village.GetDropGuaranteeTable().CountMiss(4001);
    data.GetSystemSettings().SetMusicLevel(3);

    const std::vector<uint8_t> image = Image();
    EXPECT_EQ(std::memcmp(&image[kProfileAt], "Oak\0", 4), 0);
    EXPECT_EQ(image[kProfileAt + 20], 1);
    EXPECT_EQ(LoadLe16(&image[kProfileAt + 24]), village.GetProfile().GetGuideId());
    EXPECT_EQ(LoadLe32(&image[kDecorationAt]), 9u);  // slot 100
    // Four house slots of 4 bytes come first, so slot 5 lies 36 bytes into the form.
    EXPECT_EQ(LoadLe32(&image[kDecorationAt + 16 + 5 * 4]), 44u);
    EXPECT_EQ(LoadLe16(&image[kSetAAt]), 5001);
    EXPECT_EQ(LoadLe16(&image[kSetAAt + 2]), 0xFFFF);
    EXPECT_EQ(LoadLe16(&image[kSetCAt]), 5600);
    EXPECT_EQ(LoadLe16(&image[kSetBAt]), 5500);
    EXPECT_EQ(LoadLe16(&image[kDecorationSetAt]), 6030);
    EXPECT_EQ(LoadLe16(&image[kDropGuaranteesAt]), 4001);
    EXPECT_EQ(LoadLe16(&image[kDropGuaranteesAt + 2]), 2);
    EXPECT_EQ(LoadLe16(&image[kDropGuaranteesAt + 4]), 0);
    EXPECT_EQ(image[kSettingsAt + 1], 3);
    // The test did not set this byte; 7 is what the booted game holds.
    EXPECT_EQ(image[kSettingsAt + 2], 7);

    // Read back into a new game and written again: the same bytes.
    GetGameData()->ClearAll();
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    EXPECT_STREQ(Village().GetProfile().GetName(), "Oak");
    EXPECT_EQ(Village().GetDropGuaranteeTable().GetEntry(0).misses, 2);
    EXPECT_EQ(Image(), image);
}

}  // namespace

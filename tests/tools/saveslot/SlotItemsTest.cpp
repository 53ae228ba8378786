/*
 * Checks that items, money and music are written into a save image where the game's storage and
 * village records keep them. Each test starts from an image of zeros, applies patches and reads
 * the raw bytes back. Item patches also need a parameter table in source form, which supplies the
 * stack limits. The argument parsers are tested separately with values on both sides of their
 * limits.
 */
#include "saveslot/SlotItems.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/items/ItemStorage.h"
#include "saveslot/SaveSlotWriter.h"

#include <gtest/gtest.h>

namespace {

using saveslot::ItemPatch;

// Byte 123 of a row is the item's stack limit: 99, 20 and 9 here. Row 102 also sets byte 121 and
// serves as the special item.
constexpr const char* kTable = "size 140\nrow 100\nu8 123 99\nrow 101\nu8 123 20\nrow 102\nu8 121 21\nu8 123 9\n";

// The stack at slot of the pool's compact records in the image.
uint32_t StackCount(const std::vector<uint8_t>& image, uint32_t poolOffset, uint32_t slot, int32_t* item)
{
    // A record takes 4 bytes: two signed bytes for the id, as hundreds and remainder, then the
    // count. Bytes 1 and 1 give item 101.
    const uint8_t* at = image.data() + saveslot::kItemStorageOffset + poolOffset + slot * 4;
    *item = static_cast<int8_t>(at[0]) * 100 + static_cast<int8_t>(at[1]);
    return at[2];
}

TEST(SlotItemsTest, ItemsGoThroughTheStorageAndBadOnesAreRefused)
{
    std::vector<uint8_t> image(saveslot::kImageSize, 0);
    std::string error;
    // The third number of a patch selects pools as bits: 1, 2 and 4 for the pools of those
    // numbers, 8 for the trade stacks.
    ASSERT_TRUE(saveslot::ApplyItems(image, {{100, 150, 2}, {101, 3, 1}}, 1234, kTable, error)) << error;
    int32_t item = 0;
    // 150 of a 99-stack item: two stacks of pool 2.
    EXPECT_EQ(StackCount(image, CItemStorage::kPool2Offset, 0, &item), 99u);
    EXPECT_EQ(item, 100);
    EXPECT_EQ(StackCount(image, CItemStorage::kPool2Offset, 1, &item), 51u);
    EXPECT_EQ(StackCount(image, CItemStorage::kPool1Offset, 0, &item), 3u);
    EXPECT_EQ(item, 101);
    EXPECT_EQ(LoadLe32(image.data() + saveslot::kItemStorageOffset + CItemStorage::kMoneyOffset), 1234u);

    struct Refusal
    {
        ItemPatch item;
        const char* says;
    };
    // No row; more than the five trade stacks hold; a special item that
    // would not land in the pools asked.
    for (const Refusal& r : {Refusal{{555, 1, 2}, "no ItemParam row"}, Refusal{{101, 101, 8}, "do not fit"},
                             Refusal{{102, 1, 2}, "do not fit"}}) {
        // Each refusal works on a copy, so the image keeps its contents for the pool 4 check
        // below.
        std::vector<uint8_t> copy = image;
        error.clear();
        EXPECT_FALSE(saveslot::ApplyItems(copy, {r.item}, -1, kTable, error)) << r.item.id;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    // A special item asked for pool 4 lands there.
    ASSERT_TRUE(saveslot::ApplyItems(image, {{102, 5, 4}}, -1, kTable, error)) << error;
    EXPECT_EQ(StackCount(image, CItemStorage::kPool4Offset, 0, &item), 5u);
    EXPECT_EQ(item, 102);
    // An image too short for the storage is refused even when there is money to set but no item.
    std::vector<uint8_t> small(100, 0);
    EXPECT_FALSE(saveslot::ApplyItems(small, {}, 5, kTable, error));
}

TEST(SlotItemsTest, ArgumentsAreCheckedWhole)
{
    ItemPatch item;
    EXPECT_TRUE(saveslot::ParseItem("2000,5,3", item));
    EXPECT_EQ(item.id, 2000);
    EXPECT_EQ(item.count, 5u);
    EXPECT_EQ(item.pools, 3u);
    // The highest id is 12,799: hundreds of 127, the most a signed byte holds, and a remainder of
    // 99. Pools end at 15, all four bits set.
    for (const char* bad : {"2000,5", "2000,0,2", "2000,5,16", "12800,1,2", "-1,1,2", "a,1,2", "1,1,2,"})
        EXPECT_FALSE(saveslot::ParseItem(bad, item)) << bad;
    int32_t money = -1;
    EXPECT_TRUE(saveslot::ParseMoney("999999", money));
    EXPECT_EQ(money, 999999);
    EXPECT_FALSE(saveslot::ParseMoney("1000000", money));
    EXPECT_FALSE(saveslot::ParseMoney("12x", money));
    int32_t music = -1;
    EXPECT_TRUE(saveslot::ParseMusic("4640", music));
    EXPECT_EQ(music, 4640);
    for (const char* bad : {"12800", "-1", "", "46x"})
        EXPECT_FALSE(saveslot::ParseMusic(bad, music)) << bad;
}

// The list's place in the image: 9,632 + 80,520 + 64 (k / 4) + 56 + 2 (k % 4).
TEST(SlotItemsTest, MusicFillsTheVillageListAndEndsIt)
{
    std::vector<uint8_t> image(saveslot::kImageSize, 0);
    std::string error;
    ASSERT_TRUE(saveslot::ApplyMusic(image, {4640, 4641, 4642, 4643, 4644}, error)) << error;
    // Entry 0 is at 9,632 + 80,520 + 56 = 90,208. Entry 4 opens the next group of 64 bytes, at
    // 90,272.
    EXPECT_EQ(LoadLe16(&image[90208]), 4640u);
    EXPECT_EQ(LoadLe16(&image[90214]), 4643u);
    EXPECT_EQ(LoadLe16(&image[90272]), 4644u);
    EXPECT_EQ(LoadLe16(&image[90274]), 0xFFFFu);
    // Entry 99, the last: group 24, place 3, so 56 + 2 * 3 = 62 bytes into the group. The unused
    // tail holds the end mark too.
    EXPECT_EQ(LoadLe16(&image[9632 + 80520 + 24 * 64 + 62]), 0xFFFFu);
    EXPECT_EQ(image[90208 + 8], 0);  // the next group's marks

    const std::vector<uint8_t> before = image;
    // The list has 100 entries; a longer one is refused whole, and the comparison with the earlier
    // copy shows that nothing was written.
    EXPECT_FALSE(saveslot::ApplyMusic(image, std::vector<int32_t>(101, 4640), error));
    std::vector<uint8_t> head(9632 + 80000, 0);
    EXPECT_FALSE(saveslot::ApplyMusic(head, {4640}, error));
    EXPECT_EQ(error, "the image holds no village");
    EXPECT_EQ(image, before);
}

}  // namespace

/*
 * Tests the sorted set of special item ids that a village keeps, both when it is read from a save
 * and when it takes ids from the item storage. The fixture attaches twelve items, 5500 to 5511, of
 * the set's kind, and the set holds at most ten.
 */
#include "gamedata/items/SpecialItemIdSet.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"

#include <array>

namespace {

constexpr uint8_t kKindB = 25;

class SpecialItemIdSetTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter items;
        for (uint32_t id = 5500; id < 5512; ++id)
            AddItem(items, id, 0, kKindB, 99);
        m_params.Attach(kItemKey, items);
        Boot();
    }
};

TEST_F(SpecialItemIdSetTest, AReadSetIsSortedAgainWithoutDuplicates)
{
    std::array<uint8_t, CSpecialItemSetB::kSaveSize> form{};
    // Reading rebuilds the set instead of copying it. The second 5507, the empty -1 and the five
    // ids without an item row drop out, which leaves 5501, 5503 and 5507; places past the count
    // read as -1.
    const int16_t entries[10] = {5507, 5501, 5507, 5503, -1, 5400, 5401, 5402, 5403, 5404};
    for (uint32_t i = 0; i < 10; ++i)
        StoreLe16(form.data() + 2 * i, static_cast<uint16_t>(entries[i]));
    CSpecialItemSetB set;
    set.ReadSave(form);
    EXPECT_EQ(set.GetCount(), 3u);
    EXPECT_EQ(set.At(0), 5501);
    EXPECT_EQ(set.At(1), 5503);
    EXPECT_EQ(set.At(2), 5507);
    EXPECT_EQ(set.At(3), -1);
    EXPECT_EQ(set.At(5), -1);
    EXPECT_TRUE(set.Contains(5501));
    EXPECT_TRUE(set.Contains(5507));
    EXPECT_FALSE(set.Contains(5400));
}

TEST_F(SpecialItemIdSetTest, AFullSetTakesNothingFromStorageAndSaysSo)
{
    CSpecialItemSetB& set = Village().GetSpecialSetB();
    for (int32_t id = 5500; id < 5510; ++id)
        ASSERT_TRUE(set.Add(id));
    // An id already present counts as success even in a full set.
    EXPECT_TRUE(set.Add(5505));
    EXPECT_FALSE(set.Add(5510));

    CItemStorage& storage = GetGameData()->GetItemStorage();
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(5511), 2, kItemPoolSpecial, false));
    EXPECT_EQ(set.TakeFromStorage(), -1);
    EXPECT_EQ(ItemStorageCount(storage, CItemId(5511), kItemPoolSpecial), 2u);

    set.Remove(5500);
    // One free place is enough: the id enters the set once and both stored units are used up.
    EXPECT_EQ(set.TakeFromStorage(), 5511);
    EXPECT_EQ(ItemStorageCount(storage, CItemId(5511), kItemPoolSpecial), 0u);
    EXPECT_TRUE(set.Contains(5511));
}

}  // namespace

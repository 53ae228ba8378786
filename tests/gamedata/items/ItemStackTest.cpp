/*
 * Tests item ids, stacks of one item, the byte form of a stack and a small fixed-capacity vector
 * of stacks. The fixture attaches an item table with one row of maximum 99 and one of maximum 0,
 * and the stacks under test find their limit there by item id. Add, remove and set cases share one
 * parameterized body, which turns each outcome into a number and then compares outcome, count and
 * item. The id, byte-form and vector tests attach no table.
 */
#include "gamedata/items/ItemStack.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStackVector.h"

#include <cstdint>

namespace {

constexpr int32_t kItem99 = 100;    // maximum 99
constexpr int32_t kItemMax0 = 101;  // maximum 0
constexpr int32_t kNoRow = 7777;

class ItemStackTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        // After the id come the start count, the kind and the maximum. An id that is not attached,
        // such as kNoRow, is a different case from a row whose maximum is 0.
        AddItem(items, kItem99, 0, 0, 99);
        AddItem(items, kItemMax0, 0, 1, 0);
        m_params.Attach(kItemKey, items);
    }
};

struct IdCase
{
    int32_t number;
    int8_t category;
    int8_t index;
    int16_t numberBack;
};

// Numbers are cut to 16 bits and divided toward zero; from 12,800 up the
// category byte overflows, so ItemParam ids stay below it.
TEST(ItemIdTest, NumbersSplitIntoCategoryAndIndex)
{
    // 70000 keeps its low 16 bits, 70000 - 65536 = 4464, and splits into 44 and 64. 12800 / 100 =
    // 128 does not fit a signed byte and becomes -128, so the number reads back as -128 * 100 + 0
    // = -12800.
    const IdCase cases[] = {
        {4801, 48, 1, 4801}, {905, 9, 5, 905},        {-1, 0, -1, -1},          {70000, 44, 64, 4464},
        {0, 0, 0, 0},        {12799, 127, 99, 12799}, {12800, -128, 0, -12800},
    };
    for (const IdCase& c : cases) {
        const CItemId id(c.number);
        EXPECT_EQ(id.GetCategory(), c.category) << c.number;
        EXPECT_EQ(id.GetIndex(), c.index) << c.number;
        EXPECT_EQ(id.GetNumber(), c.numberBack) << c.number;
    }
    EXPECT_EQ(CItemId(), CItemId(0));
    EXPECT_FALSE(CItemId(48, 1) == CItemId(48, 2));
}

enum class StackOp { kAdd, kRemove, kSetCount, kSetItem99 };

struct StackCase
{
    const char* name;
    int32_t item;
    uint8_t count;
    StackOp op;
    uint32_t n;
    uint32_t result;  // leftover, shortfall, or 1/0 for true/false
    uint32_t countAfter;
    int32_t itemAfter;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class ItemStackCaseTest : public ItemStackTest, public ::testing::WithParamInterface<StackCase>
{};

TEST_P(ItemStackCaseTest, CountsStayWithinTheItemsMaximum)
{
    const StackCase& c = GetParam();
    CItemStack stack(CItemId(c.item), c.count);
    uint32_t result = 0;
    switch (c.op) {
    case StackOp::kAdd:
        result = stack.Add(c.n);
        break;
    case StackOp::kRemove:
        result = stack.Remove(c.n);
        break;
    case StackOp::kSetCount:
        result = stack.SetCount(c.n) ? 1 : 0;
        break;
    case StackOp::kSetItem99:
        result = stack.Set(CItemId(kItem99), c.n) ? 1 : 0;
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stack.GetCount(), c.countAfter);
    EXPECT_EQ(stack.GetItem().GetNumber(), c.itemAfter);
}

// In 32 bits 98 + UINT32_MAX wraps to 97, which would pass a plain comparison with 99; the case
// expects one unit taken and the rest returned. An empty stack takes nothing through Add even
// though it has an item id, while Set can fill it. A refused Set changes neither the item nor the
// count.
INSTANTIATE_TEST_SUITE_P(
    Stacks, ItemStackCaseTest,
    ::testing::Values(StackCase{"AddToEmptyTakesNothing", kItem99, 0, StackOp::kAdd, 5, 5, 0, kItem99},
                      StackCase{"AddPastMaximum", kItem99, 98, StackOp::kAdd, 5, 4, 99, kItem99},
                      StackCase{"AddHugeDoesNotWrap", kItem99, 98, StackOp::kAdd, UINT32_MAX, UINT32_MAX - 1, 99,
                                kItem99},
                      StackCase{"NoRowHoldsUpTo255", kNoRow, 250, StackOp::kAdd, 10, 5, 255, kNoRow},
                      StackCase{"MaximumZeroTakesZero", kItemMax0, 0, StackOp::kSetCount, 0, 1, 0, kItemMax0},
                      StackCase{"MaximumZeroRefusesOne", kItemMax0, 0, StackOp::kSetCount, 1, 0, 0, kItemMax0},
                      StackCase{"RemoveMoreThanHeld", kItem99, 3, StackOp::kRemove, 10, 7, 0, kItem99},
                      StackCase{"RefusedSetKeepsOldItem", kItemMax0, 0, StackOp::kSetItem99, 120, 0, 0, kItemMax0},
                      StackCase{"SetTakesNewItem", kItemMax0, 0, StackOp::kSetItem99, 99, 1, 99, kItem99}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(ItemStackTest, MaximumIsTheRowsByteOr255WithoutARow)
{
    EXPECT_EQ(CItemStack(CItemId(kItem99), 1).GetMaxCount(), 99u);
    EXPECT_EQ(CItemStack(CItemId(kNoRow), 1).GetMaxCount(), 255u);
    EXPECT_EQ(CItemStack(CItemId(-1), 1).GetMaxCount(), 255u);
    // Zero units of a maximum of zero count as full.
    EXPECT_TRUE(CItemStack(CItemId(kItemMax0), 0).IsFull());
}

// Bytes 0 to 2 hold category, index and count, so category -3 is stored as 0xFD. The 0x5C in byte
// 3 has to survive the write, and a null target has to be ignored.
TEST(ItemStackCompactTest, RecordRoundTripsAndIgnoresItsFourthByte)
{
    uint8_t record[4] = {0xAA, 0xAA, 0xAA, 0x5C};
    CItemStack(CItemId(-3, 7), 200).WriteCompact(record);
    EXPECT_EQ(record[0], 0xFD);
    EXPECT_EQ(record[1], 7);
    EXPECT_EQ(record[2], 200);
    EXPECT_EQ(record[3], 0x5C);
    const CItemStack back(record);
    EXPECT_EQ(back.GetItem(), CItemId(-3, 7));
    EXPECT_EQ(back.GetCount(), 200u);
    CItemStack(CItemId(1, 1), 1).WriteCompact(nullptr);
}

TEST(ItemStackVectorTest, FullVectorTakesNoPushAndEraseOutsideReturnsTheEnd)
{
    CItemStackVector<2> vector;
    vector.PushBack(CItemStack(CItemId(1, 0), 1));
    vector.PushBack(CItemStack(CItemId(2, 0), 2));
    vector.PushBack(CItemStack(CItemId(3, 0), 3));
    ASSERT_EQ(vector.Count(), 2u);
    EXPECT_EQ(vector.Erase(2), 2u);
    EXPECT_EQ(vector.Erase(7), 2u);
    EXPECT_EQ(vector.Count(), 2u);
    // Erase returns the index at which the next element now stands, so a loop can go on from the
    // returned value.
    EXPECT_EQ(vector.Erase(0), 0u);
    ASSERT_EQ(vector.Count(), 1u);
    EXPECT_EQ(vector[0].GetItem(), CItemId(2, 0));
}

}  // namespace

#pragma once

#include <cstdint>

// The item sale of the village shop screen (a member of the village core
// without data: nothing of it is saved). Items without an ItemParam row or
// of a negative price (s32 at 44) cannot be sold.
class CItemSaleRecord
{
public:
    // The storage holds count of the item over pools.
    static bool CanSell(int32_t item, int32_t count, uint32_t pools);
    // The money takes count x price whole (it stops at 999,999).
    static bool CanBePaid(int32_t item, int32_t count);
    // When it can be sold and paid: the items taken from pools, count x
    // price added to the money and the sale flags marked. False, nothing
    // changed, otherwise (no item goes for money the player cannot hold).
    static bool Sell(int32_t item, int32_t count, uint32_t pools);
};

#pragma once

#include "foundation/memory/FixedVector.h"
#include "gamedata/items/ItemStack.h"

#include <cstdint>

// A fixed vector of up to N item stacks in inline storage, default stacks at
// construction.
template <uint32_t N>
class CItemStackVector : public CInlineFixedVector<CItemStack, N>
{
public:
    static constexpr uint32_t kCapacity = N;

    // Removes the stack at index, later stacks moving down; returns index, or
    // Count() (the end) with nothing changed for an index at or past the end.
    uint32_t Erase(uint32_t index) { return this->EraseAt(index) ? index : this->Count(); }
};

#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

// The numbers of the files a set of characters is built from, each list
// without repeats and without negative numbers, in the order first met.
struct CCastPartNumbers
{
    static constexpr uint32_t kCapacity = 100;

    CInlineFixedVector<int32_t, kCapacity> models;      // "c%04d" model binders
    CInlineFixedVector<int32_t, kCapacity> heads;       // "hp%04d" head parts
    CInlineFixedVector<int32_t, kCapacity> bodies;      // "bp%04d" body parts
    CInlineFixedVector<int32_t, kCapacity> animations;  // "c%04d_00" animation binders
    CInlineFixedVector<int32_t, kCapacity> actions;     // "%07d" action files
};

// For every Character row id (other than -1) that has a row: its model
// number (int16 at 4, the player's 0 taking the model variant); its head
// part (the imported cat's model, else the visited village's, else int16 at
// 30) and body part (int16 at 28, the imported cat's or the visited
// village's sub-model instead, plus the model variant); its animation binder
// (int16 at 44 resolved like the model, the model when that is not above 0);
// its action file (int16 at 16). A list that is full drops the rest.
void CollectCastPartNumbers(const int32_t* rowIds, uint32_t count, CCastPartNumbers& out);

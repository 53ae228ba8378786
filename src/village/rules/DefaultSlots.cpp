/*
 * Reads preset object ids by slot index and tests whether an id occurs in the presets. The three
 * lookups share one bounds-checked reader, and the membership test scans the same constant arrays,
 * so an edit to a table changes both answers.
 */
#include "village/rules/DefaultSlots.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kGroupA[4] = {1, 2, 3, -1};
constexpr int32_t kGroupB[27] = {1009, -1,   1008, 1010, 1013, -1,   1012, 1014, 1016, -1, 1015, 1017, 1011, 1018,
                                 1006, 1000, 1001, 1007, 1002, 1003, 1004, 1005, 1020, 0,  0,    0,    0};
constexpr int32_t kGroupC[27] = {2009, 2011, 2008, 2010, 2014, 2016, 2013, 2015, 2018, 2020, 2017, 2019, 2012, 2021,
                                 2006, 2000, 2001, 2007, 2002, 2003, 2004, 2005, 2023, 0,    0,    0,    0};

template <int32_t N>
int32_t At(const int32_t (&table)[N], int32_t index)
{
    return index >= 0 && index < N ? table[index] : -1;
}

template <int32_t N>
bool Holds(const int32_t (&table)[N], int32_t id)
{
    return std::find(std::begin(table), std::end(table), id) != std::end(table);
}

}  // namespace

int32_t DefaultSlotIdA(int32_t index) { return At(kGroupA, index); }
int32_t DefaultSlotIdB(int32_t index) { return At(kGroupB, index); }
int32_t DefaultSlotIdC(int32_t index) { return At(kGroupC, index); }

bool IsDefaultSlotId(int32_t id)
{
    // -1 has to be ruled out first: groups A and B contain it as an empty slot, so the search
    // alone would find it.
    return id != -1 && (Holds(kGroupA, id) || Holds(kGroupB, id) || Holds(kGroupC, id));
}

#pragma once

#include <cstdint>

// The object ids that the village decoration record's presets put in its
// slots: group A its house slots 0..3, groups B and C its 27 decoration
// slots. -1 and 0 name no object.
int32_t DefaultSlotIdA(int32_t index);  // -1 outside 0..3
int32_t DefaultSlotIdB(int32_t index);  // -1 outside 0..26
int32_t DefaultSlotIdC(int32_t index);  // -1 outside 0..26
// False for -1; true for an id of group A, B or C.
bool IsDefaultSlotId(int32_t id);

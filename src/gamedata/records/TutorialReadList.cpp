/*
 * Treats the saved bytes as little-endian s32 places, where the first 0 marks where the next id
 * goes.
 */
#include "gamedata/records/TutorialReadList.h"

#include "foundation/util/LittleEndian.h"

int32_t CTutorialReadList::GetId(int32_t index) const
{
    if (index < 0 || index >= kCapacity)
        return 0;
    return static_cast<int32_t>(LoadLe32(SavedBytes().data() + 4 * uint32_t(index)));
}

bool CTutorialReadList::Contains(int32_t id) const
{
    for (int32_t i = 0; i < kCapacity; ++i) {
        if (GetId(i) == id)
            return true;
    }
    return false;
}

void CTutorialReadList::Add(int32_t id)
{
    for (int32_t i = 0; i < kCapacity; ++i) {
        // An id of 0 would leave the place empty, and the next Add would take it again.
        if (GetId(i) == 0) {
            StoreLe32(SavedBytes().data() + 4 * uint32_t(i), static_cast<uint32_t>(id));
            return;
        }
    }
}

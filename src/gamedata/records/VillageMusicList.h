#pragma once

#include <cstdint>

// The music items the current village owns: up to 100 item ids, ending at
// the first negative id (a full list has no end mark). Each village core
// keeps one in its saved form (VillageCore.h says where).
struct CVillageMusicList
{
    static constexpr int32_t kCapacity = 100;
    int16_t ids[kCapacity];

    CVillageMusicList()
    {
        for (int16_t& id : ids)
            id = -1;
    }
    // Entries before the first negative id.
    int32_t Count() const
    {
        int32_t n = 0;
        while (n < kCapacity && ids[n] >= 0)
            ++n;
        return n;
    }
};

// The installed list, else the current village's; null (an empty list)
// without either.
const CVillageMusicList* GetVillageMusicList();
// Test seam: installs a list over the village's (null: the village's again).
void SetVillageMusicList(const CVillageMusicList* list);

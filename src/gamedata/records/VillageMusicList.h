#pragma once

#include <cstdint>

// The music items the current village owns: up to 100 item ids, ending at
// the first negative id (a full list has no end mark). No village record
// holds the list yet, so it reads as empty until one is installed.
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

// The current village's list; null (an empty list) while none is installed.
const CVillageMusicList* GetVillageMusicList();
void SetVillageMusicList(const CVillageMusicList* list);

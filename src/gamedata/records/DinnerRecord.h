#pragma once

#include "gamedata/records/PendingEntryRecord.h"

// The village dinners of Dinner.param (table 77): which are pending (state)
// and which were served (marked). A served dinner stays eligible when its
// row's u8 at 10 is 1. Priority: the row's s16 at 8.
class CDinnerRecord : public CPendingEntryRecord
{
public:
    static constexpr int32_t kTableKey = 77;
    static constexpr uint32_t kSystemSize = kSaveSize;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CDinnerRecord() : CPendingEntryRecord(kTableKey, 8, 10) {}

    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    // The eight saved entries merged by id: each one whose id the current
    // table gives an entry copies its id, state and marked flag there; the
    // others are ignored.
    void ReadSystem(SystemSource source)
    {
        const uint8_t* in = source.data();
        for (int32_t i = 0; i < kCapacity; ++i) {
            const uint8_t* saved = in + kEntrySize * uint32_t(i);
            if (CPendingEntry* entry = EntryAt(FindById(static_cast<int32_t>(LoadLe32(saved))))) {
                entry->state = saved[4];
                entry->marked = saved[5];
            }
        }
    }
};

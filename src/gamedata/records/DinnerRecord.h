#pragma once

#include "gamedata/SavedFormStandIn.h"

#include <cstdint>

// Stands in for the dinner record until its fields are built: its save form
// passes through, and each dinner that Dinner.param has a row for gets an
// entry (not saved) with its held and started bytes, so the day loop finds
// the story's fixed dinner. No dinner is ever pending.
class CDinnerRecord : public CSavedFormStandIn<64>
{
public:
    static constexpr int32_t kParamKey = 77;
    static constexpr int32_t kEntryCount = 16;

    struct Entry
    {
        int32_t id = -1;
        uint8_t held = 0;
        uint8_t started = 0;
    };

    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state: entries for the rows of ids 0..15.
    void Clear();
    // Null for an id without a row.
    Entry* FindById(int32_t id);
    // The first started dinner; null (none is ever started by the stand-in).
    Entry* FindTopPending();

private:
    Entry m_entries[kEntryCount];
};

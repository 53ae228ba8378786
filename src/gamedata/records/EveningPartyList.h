#pragma once

#include "gamedata/SavedFormStandIn.h"

#include <cstdint>

// Stands in for the evening party list until its fields are built: its save
// form passes through, and each party that EveningPartyParam.param has a row
// for gets an entry (not saved) with its held count and pending byte, so the
// day loop finds the story's first party. No party is ever pending.
class CEveningPartyList : public CSavedFormStandIn<64>
{
public:
    static constexpr int32_t kParamKey = 36;
    static constexpr int32_t kEntryCount = 16;

    struct Entry
    {
        int32_t id = -1;
        int32_t count = 0;
        uint8_t pending = 0;
    };

    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state: entries for the rows of ids 0..15.
    void ClearAll();
    // Null for an id without a row.
    Entry* FindById(int32_t id);
    // The entry whose pending byte is 1; null when none.
    Entry* GetPending();

private:
    Entry m_entries[kEntryCount];
};

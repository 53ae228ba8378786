#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>

// The village tutorial pages the player opened: 256 s32 ids, 0 an empty
// place, filled from the front. Saved as the 1,024 bytes; no system form.
class CTutorialReadList : public CSavedFormRecord<1024>
{
public:
    static constexpr int32_t kCapacity = 256;

    void BootInit() {}
    void Shutdown() {}
    void ClearAll() { ClearSavedForm(); }

    // A search for 0 finds an empty place.
    bool Contains(int32_t id) const;
    // Into the first empty place, without looking for the id first; nothing
    // when all 256 are used.
    void Add(int32_t id);
    int32_t GetId(int32_t index) const;
};

#pragma once

#include "foundation/util/LittleEndian.h"
#include "gamedata/SavedFormStandIn.h"

#include <cstdint>

// Stands in for the barter offer until its fields are built. The wanted item
// is read where the save form keeps it (s16 at 0, 0 = no offer), as the
// message tags print it.
class CBarterOfferRecord : public CSavedFormStandIn<20>
{
public:
    // The new-game state.
    void Clear() { ClearSavedForm(); }

    int32_t GetWantedItem() const { return static_cast<int16_t>(LoadLe16(SavedBytes().data())); }
};

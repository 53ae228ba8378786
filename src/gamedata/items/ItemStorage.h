#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the item storage (item pools and money) until its fields are built.
class CItemStorage : public CSavedFormStandIn<8616>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

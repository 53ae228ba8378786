#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the dinner record until its fields are built.
class CDinnerRecord : public CSavedFormStandIn<64>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

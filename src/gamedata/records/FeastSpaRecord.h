#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the feast-spa record until its fields are built.
class CFeastSpaRecord : public CSavedFormStandIn<64>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

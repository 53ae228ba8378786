#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the member selection grid until its fields are built.
class CMemberSelection : public CSavedFormStandIn<160>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

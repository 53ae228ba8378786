#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the gallery unlock record until its fields are built.
class CGalleryUnlockRecord : public CSavedFormStandIn<272>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void Reset() { ClearSavedForm(); }
};

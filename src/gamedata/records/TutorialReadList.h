#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the tutorial read list until its fields are built.
class CTutorialReadList : public CSavedFormStandIn<1024>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

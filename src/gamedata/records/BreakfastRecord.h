#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the breakfast record until its fields are built.
class CBreakfastRecord : public CSavedFormStandIn<512>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

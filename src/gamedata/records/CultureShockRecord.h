#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the culture-shock record until its fields are built.
class CCultureShockRecord : public CSavedFormStandIn<12156>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

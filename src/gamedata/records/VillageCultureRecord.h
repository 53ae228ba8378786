#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the village culture record until its fields are built.
class CVillageCultureRecord : public CSavedFormStandIn<32>
{
public:
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the visitor slots until its fields are built.
class CTripleSlotRecord : public CSavedFormStandIn<992>
{
public:
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

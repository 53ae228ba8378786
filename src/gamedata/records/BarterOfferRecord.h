#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the barter offer until its fields are built.
class CBarterOfferRecord : public CSavedFormStandIn<20>
{
public:
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

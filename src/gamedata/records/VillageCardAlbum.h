#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the village card album (100 cards and the own card) until its fields are built.
class CVillageCardAlbum : public CSavedFormStandIn<92120>
{
public:
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

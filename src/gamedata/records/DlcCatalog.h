#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the downloadable-content catalogue's saved flags until its fields are built.
class CDlcCatalog : public CSavedFormStandIn<256>
{
public:
    // The new-game state.
    void ClearAll() { ClearSavedForm(); }
};

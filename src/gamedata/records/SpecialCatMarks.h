#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the special-cat marks until its fields are built.
class CSpecialCatMarks : public CSavedFormStandIn<8>
{
public:
    // The new-game state.
    void Clear() { ClearSavedForm(); }
    // Its save calls are named Write and Read.
    void Write(SaveDest destination) const { WriteSave(destination); }
    void Read(SaveSource source) { ReadSave(source); }
};

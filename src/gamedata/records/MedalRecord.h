#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the medal record until its fields are built.
class CMedalRecord : public CSavedFormStandIn<2048>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
    // The new-game state.
    void Clear() { ClearSavedForm(); }
};

// The medal checks that the records built so far call; they test nothing
// until the medal conditions are built.
inline void CheckMedalResidents(CMedalRecord&) {}
inline void CheckMedalMoney(CMedalRecord&) {}
inline void CheckMedalNotedItems(CMedalRecord&) {}
inline void CheckMedalDecorations(CMedalRecord&) {}
// The facility medals: facilities 5..9 used often, all built, all at level
// 6; the special building at its level.
inline void CheckMedalFacilityUse(CMedalRecord&) {}
inline void CheckMedalFacilitiesBuilt(CMedalRecord&) {}
inline void CheckMedalFacilitiesMaxed(CMedalRecord&) {}
inline void CheckMedalSpecialLevel(CMedalRecord&) {}

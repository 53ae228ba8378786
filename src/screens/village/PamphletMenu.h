#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the pamphlet (UI flag 62) until it is built: it closes at
// once by clearing its flag in its first update.
class CPamphletMenu : public CScreenStandIn
{
public:
    CPamphletMenu() : CScreenStandIn(62, true) {}
};

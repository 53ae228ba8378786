#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the Village host (UI flag 1) until it is built; it lives while
// flag 1 is set.
class CVillageMenuTask : public CScreenStandIn
{
public:
    CVillageMenuTask() : CScreenStandIn(1, false) {}
};

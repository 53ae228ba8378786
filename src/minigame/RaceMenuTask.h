#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the Race host (UI flag 3) until it is built; it lives while
// flag 3 is set.
class CRaceMenuTask : public CScreenStandIn
{
public:
    CRaceMenuTask() : CScreenStandIn(3, false) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the race message task (UI flag 35) until it is built; it lives while
// flag 35 is set.
class CRaceMessageTask : public CScreenStandIn
{
public:
    CRaceMessageTask() : CScreenStandIn(35, false) {}
};

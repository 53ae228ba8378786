#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the save screen (UI flag 8) until it is built.
// It closes itself, so the stand-in clears flag 8 in its first update.
class CSaveTask : public CScreenStandIn
{
public:
    CSaveTask() : CScreenStandIn(8, true) {}
};

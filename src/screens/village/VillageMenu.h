#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the village menu (UI flag 63) until it is built: it closes at
// once by clearing its flag in its first update.
class CVillageMenu : public CScreenStandIn
{
public:
    CVillageMenu() : CScreenStandIn(63, true) {}
};

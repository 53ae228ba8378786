#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the village situation screen (UI flag 67) until it is built: it closes at
// once by clearing its flag in its first update.
class CVillageSituationMenu : public CScreenStandIn
{
public:
    CVillageSituationMenu() : CScreenStandIn(67, true) {}
};

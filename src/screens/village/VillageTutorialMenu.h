#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the village tutorial list (UI flag 68) until it is built: it closes at
// once by clearing its flag in its first update.
class CVillageTutorialMenu : public CScreenStandIn
{
public:
    CVillageTutorialMenu() : CScreenStandIn(68, true) {}
};

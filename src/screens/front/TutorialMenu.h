#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the tutorial pages (UI flag 6) until it is built.
// It closes itself, so the stand-in clears flag 6 in its first update.
class CTutorialMenu : public CScreenStandIn
{
public:
    CTutorialMenu() : CScreenStandIn(6, true) {}
};

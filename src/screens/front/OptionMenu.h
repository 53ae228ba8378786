#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the option screen (UI flag 5) until it is built.
// It closes itself, so the stand-in clears flag 5 in its first update.
class COptionMenu : public CScreenStandIn
{
public:
    COptionMenu() : CScreenStandIn(5, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the present screen (UI flag 37) until it is built: it closes at
// once by clearing its flag in its first update.
class CPresentMenu : public CScreenStandIn
{
public:
    CPresentMenu() : CScreenStandIn(37, true) {}
};

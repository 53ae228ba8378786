#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the warp menu (UI flag 41) until it is built: it closes at
// once by clearing its flag in its first update.
class CWarpMenu : public CScreenStandIn
{
public:
    CWarpMenu() : CScreenStandIn(41, true) {}
};

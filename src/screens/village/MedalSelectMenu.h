#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the medal select screen (UI flag 69) until it is built: it closes at
// once by clearing its flag in its first update.
class CMedalSelectMenu : public CScreenStandIn
{
public:
    CMedalSelectMenu() : CScreenStandIn(69, true) {}
};

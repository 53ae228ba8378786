#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the feast screen (UI flag 58) until it is built: it closes at
// once by clearing its flag in its first update.
class CFeastMenu : public CScreenStandIn
{
public:
    CFeastMenu() : CScreenStandIn(58, true) {}
};

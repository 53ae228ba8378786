#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the feast spa screen (UI flag 59) until it is built: it closes at
// once by clearing its flag in its first update.
class CFeastSpaMenu : public CScreenStandIn
{
public:
    CFeastSpaMenu() : CScreenStandIn(59, true) {}
};

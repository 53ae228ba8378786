#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the guild customise screen (UI flag 72) until it is built: it closes at
// once by clearing its flag in its first update.
class CGuildCustomMenu : public CScreenStandIn
{
public:
    CGuildCustomMenu() : CScreenStandIn(72, true) {}
};

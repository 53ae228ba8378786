#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the facility shop (UI flag 55) until it is built: it closes at
// once by clearing its flag in its first update.
class CFacilityShopMenu : public CScreenStandIn
{
public:
    CFacilityShopMenu() : CScreenStandIn(55, true) {}
};

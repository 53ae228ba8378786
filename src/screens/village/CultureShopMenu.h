#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the culture shop (UI flag 56) until it is built: it closes at
// once by clearing its flag in its first update.
class CCultureShopMenu : public CScreenStandIn
{
public:
    CCultureShopMenu() : CScreenStandIn(56, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the point shop (UI flag 54) until it is built: it closes at
// once by clearing its flag in its first update.
class CPointShopMenu : public CScreenStandIn
{
public:
    CPointShopMenu() : CScreenStandIn(54, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the item production shop (UI flag 70) until it is built: it closes at
// once by clearing its flag in its first update.
class CItemProductionShopMenu : public CScreenStandIn
{
public:
    CItemProductionShopMenu() : CScreenStandIn(70, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the explosive shop (UI flag 60) until it is built: it closes at
// once by clearing its flag in its first update.
class CExplosiveShopMenu : public CScreenStandIn
{
public:
    CExplosiveShopMenu() : CScreenStandIn(60, true) {}
};

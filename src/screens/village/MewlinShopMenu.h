#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the Mewlin shop (UI flag 53) until it is built: it closes at
// once by clearing its flag in its first update.
class CMewlinShopMenu : public CScreenStandIn
{
public:
    CMewlinShopMenu() : CScreenStandIn(53, true) {}
};

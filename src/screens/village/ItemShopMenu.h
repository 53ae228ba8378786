#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the item shop (UI flag 57) until it is built: it closes at
// once by clearing its flag in its first update.
class CItemShopMenu : public CScreenStandIn
{
public:
    CItemShopMenu() : CScreenStandIn(57, true) {}
};

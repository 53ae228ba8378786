#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the gift item list (UI flag 44) until it is built: it closes at
// once by clearing its flag in its first update.
class CGiftItemListMenu : public CScreenStandIn
{
public:
    CGiftItemListMenu() : CScreenStandIn(44, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the item view list (UI flag 44) until it is built: it closes at
// once by clearing its flag in its first update.
class CItemViewListMenu : public CScreenStandIn
{
public:
    CItemViewListMenu() : CScreenStandIn(44, true) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the item choose list (UI flag 44) until it is built: it closes at
// once by clearing its flag in its first update.
class CItemChooseListMenu : public CScreenStandIn
{
public:
    CItemChooseListMenu() : CScreenStandIn(44, true) {}
};

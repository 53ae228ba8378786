#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the product total screen (UI flag 74) until it is built: it closes at
// once by clearing its flag in its first update.
class CProductTotalMenu : public CScreenStandIn
{
public:
    CProductTotalMenu() : CScreenStandIn(74, true) {}
};

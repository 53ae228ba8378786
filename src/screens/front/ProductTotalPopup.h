#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the product-total popup (UI flag 16) until it is built.
// It closes itself, so the stand-in clears flag 16 in its first update.
class CProductTotalPopup : public CScreenStandIn
{
public:
    CProductTotalPopup() : CScreenStandIn(16, true) {}
};

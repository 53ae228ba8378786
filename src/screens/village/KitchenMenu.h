#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the kitchen screen (UI flag 51) until it is built: it closes at
// once by clearing its flag in its first update.
class CKitchenMenu : public CScreenStandIn
{
public:
    CKitchenMenu() : CScreenStandIn(51, true) {}
};

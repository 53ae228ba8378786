#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the trade screen (UI flag 50) until it is built: it closes at
// once by clearing its flag in its first update.
class CTradeMenu : public CScreenStandIn
{
public:
    CTradeMenu() : CScreenStandIn(50, true) {}
};

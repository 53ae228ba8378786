#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the multiplayer member-exchange details (UI flag 87) until it is built; it lives while
// flag 87 is set.
class CMultiplayExchangeScreen : public CScreenStandIn
{
public:
    CMultiplayExchangeScreen() : CScreenStandIn(87, false) {}
};

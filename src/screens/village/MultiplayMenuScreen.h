#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the multiplayer menu (UI flag 84) until it is built; it lives while
// flag 84 is set.
class CMultiplayMenuScreen : public CScreenStandIn
{
public:
    CMultiplayMenuScreen() : CScreenStandIn(84, false) {}
};

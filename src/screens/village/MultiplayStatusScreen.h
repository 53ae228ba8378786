#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the multiplayer status overlay (UI flag 83) until it is built; it lives while
// flag 83 is set.
class CMultiplayStatusScreen : public CScreenStandIn
{
public:
    CMultiplayStatusScreen() : CScreenStandIn(83, false) {}
};

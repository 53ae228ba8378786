#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the multiplayer background (UI flag 82) until it is built.
// It lives while flag 82 is set.
class CMultiplayBackground : public CScreenStandIn
{
public:
    CMultiplayBackground() : CScreenStandIn(82, false) {}
};

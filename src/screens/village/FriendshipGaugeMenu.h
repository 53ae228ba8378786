#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the friendship gauge (UI flag 40) until it is built: it closes at
// once by clearing its flag in its first update.
class CFriendshipGaugeMenu : public CScreenStandIn
{
public:
    CFriendshipGaugeMenu() : CScreenStandIn(40, true) {}
};

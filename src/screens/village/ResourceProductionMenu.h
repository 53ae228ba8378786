#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the resources production screen (UI flag 73) until it is built: it closes at
// once by clearing its flag in its first update.
class CResourceProductionMenu : public CScreenStandIn
{
public:
    CResourceProductionMenu() : CScreenStandIn(73, true) {}
};

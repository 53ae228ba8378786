#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the costume change screen (UI flag 71) until it is built: it closes at
// once by clearing its flag in its first update.
class CCostumeChangeMenu : public CScreenStandIn
{
public:
    CCostumeChangeMenu() : CScreenStandIn(71, true) {}
};

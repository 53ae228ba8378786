#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the member selection (UI flag 48) until it is built: it closes at
// once by clearing its flag in its first update.
class CMemberSelectMenu : public CScreenStandIn
{
public:
    CMemberSelectMenu() : CScreenStandIn(48, true) {}
};

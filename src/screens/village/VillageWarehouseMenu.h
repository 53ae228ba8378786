#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the village warehouse (UI flag 38) until it is built: it closes at
// once by clearing its flag in its first update.
class CVillageWarehouseMenu : public CScreenStandIn
{
public:
    CVillageWarehouseMenu() : CScreenStandIn(38, true) {}
};

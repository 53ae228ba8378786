#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the Title host (UI flag 4) until it is built.
// It lives while flag 4 is set.
class CTitleMenuTask : public CScreenStandIn
{
public:
    CTitleMenuTask() : CScreenStandIn(4, false) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the gallery (UI flag 91) until it is built.
// It lives while flag 91 is set.
class CGalleryMenu : public CScreenStandIn
{
public:
    CGalleryMenu() : CScreenStandIn(91, false) {}
};

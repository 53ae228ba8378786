#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the media install screen (UI flag 81) until it is built.
// It lives while flag 81 is set.
class CMediaInstallScreen : public CScreenStandIn
{
public:
    CMediaInstallScreen() : CScreenStandIn(81, false) {}
};

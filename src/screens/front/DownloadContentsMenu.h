#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the downloadable-content list (UI flag 90) until it is built.
// It lives while flag 90 is set.
class CDownloadContentsMenu : public CScreenStandIn
{
public:
    CDownloadContentsMenu() : CScreenStandIn(90, false) {}
};

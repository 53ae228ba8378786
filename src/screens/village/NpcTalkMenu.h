#pragma once

#include "menu/ScreenStandIn.h"

class CNpcTalkMenu : public CScreenStandIn
{
public:
    CNpcTalkMenu() : CScreenStandIn(64, false) {}
};

#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the skill kitchen (UI flag 52) until it is built: it closes at
// once by clearing its flag in its first update.
class CSkillKitchenMenu : public CScreenStandIn
{
public:
    CSkillKitchenMenu() : CScreenStandIn(52, true) {}
};

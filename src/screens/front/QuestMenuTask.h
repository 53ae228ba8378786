#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the Quest host (UI flag 2) until it is built.
// It lives while flag 2 is set.
class CQuestMenuTask : public CScreenStandIn
{
public:
    CQuestMenuTask() : CScreenStandIn(2, false) {}
};

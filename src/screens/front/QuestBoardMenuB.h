#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the second quest board (UI flag 47) until it is built: it closes at
// once by clearing its flag in its first update.
class CQuestBoardMenuB : public CScreenStandIn
{
public:
    CQuestBoardMenuB() : CScreenStandIn(47, true) {}
};

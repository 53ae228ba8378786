#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the quest board (UI flag 46) until it is built: it closes at
// once by clearing its flag in its first update.
class CQuestBoardMenu : public CScreenStandIn
{
public:
    CQuestBoardMenu() : CScreenStandIn(46, true) {}
};

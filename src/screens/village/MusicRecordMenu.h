#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the music record screen (UI flag 92) until it is built: it closes at
// once by clearing its flag in its first update.
class CMusicRecordMenu : public CScreenStandIn
{
public:
    CMusicRecordMenu() : CScreenStandIn(92, true) {}
};

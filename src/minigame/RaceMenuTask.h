#pragma once

#include "menu/ScreenStandIn.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceAiBrain.h"

// Stands in for the race menu task (UI flag 3) until the race screens are
// built: while flag 3 is set it answers each race screen's flag at once, as
// the screens would once they are done: the SET sign, count down and START
// sign clear their flags, the goal banner and the set result report done,
// the retry prompt answers "end". The HUD, the selection screens and the
// backdrop show nothing. The count down ends with the computer racers'
// start signal.
class CRaceMenuTask : public CScreenStandIn
{
public:
    CRaceMenuTask() : CScreenStandIn(3, false) {}

    void Update(float dt) override
    {
        CScreenStandIn::Update(dt);
        for (int32_t flag : {24, 25, 26})
            if (UiFlagGet(flag) != 0) {
                if (flag == 25 && g_raceAiBrainManager != nullptr)
                    g_raceAiBrainManager->NotifyStartSignal();
                UiFlagSet(flag, 0);
            }
        if (UiFlagGet(27) != 0)
            UiValueSet(26, 1);
        if (UiFlagGet(31) != 0)
            UiValueSet(27, 1);
        if (UiFlagGet(32) != 0)
            UiValueSet(25, 0);
    }
};

#pragma once

#include "menu/ScreenStandIn.h"
#include "multiplayer/NetSession.h"

// Stands in for the member selection (UI flag 48) until it is built: it
// closes at once in its first update, as a cancel does. Opened by the quest
// board (UI value 67 = 1) outside a session, it sets flag 46 so that the
// board comes back on the detail the player left.
class CMemberSelectMenu : public CScreenStandIn
{
public:
    static constexpr int32_t kFlag = 48;
    static constexpr int32_t kQuestBoardFlag = 46;
    static constexpr int32_t kFromBoardValue = 67;

    CMemberSelectMenu() : CScreenStandIn(kFlag, true) {}

    void Update(float dt) override
    {
        if (UiFlagGet(kFlag) != 0 && UiValueGet(kFromBoardValue) == 1 && !IsMultiplayerActive())
            UiFlagSet(kQuestBoardFlag, 1);
        CScreenStandIn::Update(dt);
    }
};

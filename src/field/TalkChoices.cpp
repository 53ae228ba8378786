#include "field/TalkChoices.h"

#include "app/flow/SceneRequests.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetHandle.h"

namespace {

constexpr int32_t kPigRace = 9777;

}  // namespace

void TalkChoiceProduction()
{
    UiFlagSet(51, 1);
    UiValueSet(71, 0);
}

void TalkChoicePigRace()
{
    if (IsMultiplayerActive()) {
        if (!NetPlayStateHasCountdown())
            SetAdhocTransferRequest(1, kPigRace);
        return;
    }
    g_sceneRequests.pigRaceRequest = kPigRace;
}

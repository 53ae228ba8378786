/*
 * Keeps one file-wide countdown that the ticks lower and that stays at -1 once it has run out,
 * until a reset refills it.
 */
#include "minigame/race/RaceSelectionTime.h"

#include "menu/MenuPad.h"
#include "multiplayer/NetSession.h"

namespace {
int32_t s_framesLeft = kRaceSelectionFrames;
constexpr int32_t kFramesPerSecond = 30;
}  // namespace

void ResetRaceSelectionTime() { s_framesLeft = kRaceSelectionFrames; }

void DecrementRaceSelectionTime()
{
    if (s_framesLeft <= 0) {
        // Over comes one tick after 0: at 0 the seconds already read 0, but
        // IsRaceSelectionTimeOver is still false.
        s_framesLeft = -1;
        return;
    }
    if (!menupad::IsLayerSet(menupad::kMessageLayer))
        --s_framesLeft;
}

int32_t GetRaceSelectionSeconds()
{
    return s_framesLeft > 0 ? (s_framesLeft + kFramesPerSecond - 1) / kFramesPerSecond : 0;
}

bool IsRaceSelectionTimeOver() { return IsMultiplayerActive() && s_framesLeft < 0; }

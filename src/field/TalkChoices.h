#pragma once

#include <cstdint>

// Village actions that the NPC talk menu's choices start.

// Choice 5 (call everyone): only on maps 110 and 130 with the field's
// regions in place. The first character of kind 3 picks event 255003500
// (and ends the scan); a character 1000 met before picks 255004000. The
// picked event is triggered; with none the kitchen opens (flag 51, UI value
// 71 := 0). Other maps: nothing.
void CallEveryoneAction();
// Choice 19: outside shared play, village value 897 (1..10) picks a special
// race event, which is triggered; otherwise the pig race 9777 is requested
// (in shared play through the transfer request, unless a countdown is
// pending).
void RaceAction();
// Motion 10 or 12 (no loop) on the board object 6000 when it exists.
void PlayBoardMotion10();
void PlayBoardMotion12();
// Choice 34: the warehouse opens at once (flag 38, UI value 58 := 0); the
// warehouse object's action comes with the talk layer.
void WarehouseOpenRequest();

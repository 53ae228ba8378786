#pragma once

#include <cstdint>

class CMsbMap;
struct CFieldCharacterView;

// The event regions of the village map that the field offers the player:
// exits (type 1) and facility counters (type 15). The other region types
// come with their own work.

// The counter activity a counter starts: the counter number, the region's
// position and rotation (radians about X, Y and Z). Installed by the game
// (fishing takes it); none: nothing starts.
using CounterActivityHook = void (*)(int32_t counter, const float position[3], const float rotation[3]);
void SetCounterActivityHook(CounterActivityHook hook);
CounterActivityHook GetCounterActivityHook();

// The first region holding the player that passes its tests decides the
// frame: true when it started something (a prompt alone starts nothing).
// Nothing while the talk manager is busy.
bool TrySpots(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed);
// A facility counter: facility 4 must exist; square prompt 7; on square,
// without bait the no-bait talk and sound 16, else the counter activity and
// facility 4's used flag. True on square.
bool CounterAction(int32_t counter, const float position[3], const float rotation[3], uint32_t pressed);
// The first exit holding the player: the circle prompt of its entry; on
// circle the map-area request of its target map and entry point. The target
// map when it was taken, else -1.
int32_t TryExit(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed);

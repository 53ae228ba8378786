#pragma once

#include <cstdint>

class CMsbMap;
struct CFieldCharacterView;

// The event regions of the village map that the field offers the player:
// exits (type 1), spots (type 3), flag regions (type 6), facility work spots
// (type 13), facility counters (type 15), display shelves (type 19) and event
// spots (type 21). A region whose parameter block is shorter than its type's
// fields is passed over.

// The counter activity a counter starts: the counter number, the region's
// position and rotation (radians about X, Y and Z). Installed at start-up
// (fishing takes it); none: nothing starts.
using CounterActivityHook = void (*)(int32_t counter, const float position[3], const float rotation[3]);
void SetCounterActivityHook(CounterActivityHook hook);
CounterActivityHook GetCounterActivityHook();

// What an exit's target holds; the game installs the disc's check
// (ExitTargetOnDisc). None: every target is taken. A missing map refuses the
// exit; a map without the entry point still takes the player there (to the
// map's start place) and says so on the console.
enum class ExitTarget : uint8_t { kFound, kNoEntryPoint, kNoMap };
using ExitTargetCheck = ExitTarget (*)(int32_t map, int32_t entry);
void SetExitTargetCheck(ExitTargetCheck check);
ExitTargetCheck GetExitTargetCheck();
// Reads the map's file and looks for a type-2 point of the entry's id.
ExitTarget ExitTargetOnDisc(int32_t map, int32_t entry);

// The first region holding the player that passes its tests decides the
// frame: true when it started something (a prompt alone starts nothing).
// Nothing while the talk manager is busy.
bool TrySpots(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed);
// A facility counter: facility 4 must exist; square prompt 7; on square,
// without bait the no-bait talk and sound 16, else the counter activity and
// facility 4's used flag. True on square.
bool CounterAction(int32_t counter, const float position[3], const float rotation[3], uint32_t pressed);
// The first open exit holding the player: the circle prompt of its entry; on
// circle the map-area request of its target map and entry point. The target
// map when it was taken, else -1. A target missing from the disc is refused
// with one line and the player stays.
int32_t TryExit(const CMsbMap* regions, const CFieldCharacterView& player, uint32_t pressed);
// Every presence region (type 6, role 1) tells the village whether the
// player stands inside, by its id.
void UpdatePresenceFlags(const CMsbMap* regions, const CFieldCharacterView& player);
// The player stands in a block region (type 6, role 2) whose id is negative
// or whose village block state is set.
bool IsInBlockRegion(const CMsbMap* regions, const CFieldCharacterView& player);
// How many of the positions stand in count regions (type 6, role 0), a
// position counted once for each region holding it.
int32_t CountInCountRegions(const CMsbMap* regions, const float (*positions)[3], int32_t count);
// The village's count-region total: the field's kind-3 characters counted
// by CountInCountRegions. The total, 0 without regions or village.
int32_t CountKind3InCountRegions(const CMsbMap* regions);
// The keepers (kind-4 characters 3000 to 3003, and 3720 while facility 8's
// slot is open) hand out facility 3's goods on square through the pickup
// sequence, facility 3 paying; without goods the no-stock talk. True when
// square started something.
bool KeeperAction(int32_t characterId, uint32_t pressed);
// The current village's event timer while it runs (a timed button game of a
// talk): a stopwatch shows circle prompt 3 and circle stops it by the
// player; a mash counter shows prompt 7 and each circle press counts one.
// True while it runs (the field's update ends there).
bool PendingActivityAction(uint32_t pressed);

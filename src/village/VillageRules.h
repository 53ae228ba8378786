#pragma once

#include <cstdint>

class CCharacterRow;
class CVillageDecorationRecord;

// Shared rule functions over the game data, the village services and the
// multiplayer state. "Current village" is block [current village index] of
// the game data; without game data (or that block) the tests answer false
// and the counts 0.

// Whether the current village's visited maps hold the map; for 110 and 130,
// whether they hold either of the two. False for ids below 1 (empty entries
// are 0).
bool IsMapOpenInCard(int32_t mapId);
// During shared play the village map of the type x 10 + 3, else 0.
int32_t VillageNetEntryForType(int32_t type);
// During shared play 5001, else 0.
int32_t NetEntryForMap500();

// The scene-kind record through the village services: the kind (0 map area,
// 1 quest field, 2 pig race, 3 none), the sound range of that kind (1000 for
// none) and the default range.
int32_t GetSceneKind();
float GetSceneSeRange();
float GetSceneSeRangeDefault();

// The distinct ids >= 0 among the house and decoration slots that no preset
// puts there (at most 31).
int32_t CountCustomSlots(const CVillageDecorationRecord& record);
// The same over the current village's decoration record.
int32_t CountCustomSlots();
// The day change's record of it: value 896 of the current village's flags
// becomes CountCustomSlots() when the village's applied stage is above 1.
// The caller skips it once shared play has started.
void RecordCustomSlotCount();

// Whether one of facility types 0..4 with a committed level above 0 has, at
// its workplace (type 0, 1, 2, 3, 4 -> workplace 1, 3, 0, 4, 2), a first
// resident by join order who did not join today.
bool HasSettledFacilityWorker();

// Outside shared play: flag 600; and flag 601, 602 or 603 for village quest
// 2050, 2051 or 2052 when that quest has an entry, is done, and the day
// counter has reached GameRule row 10, 11 or 12's threshold (s32 at 0; a
// missing row sets nothing).
void MarkSaleFlags();

// Pig-race tests over the current village's flags: 923 set and 890 clear;
// 924 set and 891 clear; outside shared play 390 set and 391 clear.
bool IsFlag923NotFlag890();
bool IsFlag924NotFlag891();
bool IsFlag390NotFlag391();
// Flag 892 set and id one of 1000..1004.
bool CheckFlag892Condition(int32_t id);

// A facility map just entered (301: facilities 0 and 4; 600: 5; 302: 3;
// 310: 1; 320: 2; 640: 7): the current village's building of that facility
// shows or hides its map objects by its open flag. Nothing on other maps.
void RefreshMapStock(int32_t mapId);

// Clears the game data to the new-game state when it exists.
void ClearGameData();

// Status flags of a character that decide whose voice it speaks with.
constexpr uint16_t kVoiceLocalPlayer = 0x0002;
constexpr uint16_t kVoiceNetworkCopy = 0x0008;
constexpr uint16_t kVoiceCombatant = 0x0040;
constexpr uint16_t kVoiceStoredPlayer = 0x0200 | 0x0400 | 0x0800;

// The voice type of a character with Character row row, status flags,
// network player index (a session member id) and stored player index. -1
// without a row. The local player (flag 2) speaks with the current player
// profile's voice type; another player's copy (flag 8) with the profile of
// its stored player index when one of flags 0x200, 0x400, 0x800 is set,
// with the row's when flag 0x40 is, else with the profile of the session
// member its network index names. Everyone else, and a player whose profile
// is not found, speaks with the row's (the guest card's when it links one).
int32_t GetCharacterVoiceType(const CCharacterRow* row, uint16_t flags, int32_t networkIndex,
                              int32_t storedPlayerIndex);

// An event object's target character: its first id when above 0, else its
// second when above 0, else the talk manager's partner (-1 without one).
int32_t EventTargetCharacterId(int32_t firstId, int32_t secondId);

// Whether imported cat index (a Character row's imported link - 1, 0..19)
// holds data and is immune to status gauge 0; false otherwise, also for a
// negative index.
bool ImportedCatImmuneToGauge0(int32_t index);
// The same for gauge 18, always false for a cat of the first kind (the
// first two of a player's five).
bool ImportedCatImmuneToGauge18(int32_t index);

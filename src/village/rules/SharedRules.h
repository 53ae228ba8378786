#pragma once

#include <cstdint>

// Small rule functions that many subsystems share: map ids, the player model
// variant, and enumerations between the game's numberings.

// 0 -> 100, 1 -> 110, 2 and 3 -> 130, anything else 110.
int32_t VillageMapIdForType(int32_t type);
// The build's item multiplier (how many units one stored quest item stands
// for): 1.
constexpr int32_t GetBuildOption() { return 1; }
// The event-script number of a map (0 for maps without one); +100 on a day
// played in network play.
int32_t MapEventScriptNumber(int32_t mapId, bool networkDay);

// The player model variant: 0 for the first character set, 1 for the second.
void SetPlayerModelVariant(bool second);
int32_t GetPlayerModelVariant();
// id + variant as a signed 16-bit value.
int32_t AddPlayerModelVariant(int32_t id);
// id + variant when id itself is 0, else id unchanged. (Only the value 0
// takes the variant, so 0x10000 keeps its value.)
int32_t ResolvePlayerCharacterId(int32_t id);
// "c0001" for variant 1, else "c0000".
const char* GetPlayerModelName();
// "c0001" for "c0000" while the variant is 1, else name.
const char* MapPlayerModelName(const char* name);

// 5800 when set, else 5810.
int32_t ChooseAltModelId(bool flag);
bool IsVoiceTypeGroupA(int32_t type);
int32_t CollectPointTypeGroup(int32_t kind);
int32_t LookupIndex6(int32_t i);
// The game data's enemy record: it keeps nothing of the counts a quest
// reports; 1.
int32_t RecordEnemyCount(int32_t enemyId, int32_t count);
int32_t MapKindToSlot(int32_t kind);
int32_t TitleKindToIndex(int32_t kind);
int32_t JobToTalkIndex(int32_t job);
int32_t QuestMarkId(int32_t i);
// Row 0..3 of the four-way table: the first i whose chance the draw u
// (0..1) falls below, u taking off each chance passed; 0 when none matched
// (u = 1) or for another row. ChooseOfFour draws u from the field
// generator (2).
int32_t ChooseOfFourFor(int32_t row, float u);
int32_t ChooseOfFour(int32_t row);
// Colour i (ABGR) of the 17 mark colours; colour 0 outside 0..16.
uint32_t GetMarkColor(int32_t i);

// (x, y) of in taken to the current map's origin: out.x = in.x - the origin's
// x, out.y = in.y. The origin's x is 0: no map record of the world gives
// another (SetMapOriginX is the tests' seam).
void OffsetFromMapOriginX(float out[2], const float in[2]);
void SetMapOriginX(float x);

// Progress / target of growth stage index 0 ... 4 of the village, clamped to
// 1; 0 for an invalid stage or no progress. The stages are the current
// village's five card places: how many exchanges each card's owner made of
// the set's target. The game data answers through the source the game
// installs at start-up; without one every stage answers 0.
float GetGrowthFraction(int32_t stageIndex);
using GrowthFractionSource = float (*)(int32_t stageIndex);
void SetGrowthFractionSource(GrowthFractionSource source);
GrowthFractionSource GetGrowthFractionSource();

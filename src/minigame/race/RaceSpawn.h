#pragma once

#include <cstdint>

class CActor;
class CCharacterManager;
struct Vector4;

// The race mode's spawn (installed as the character manager's mode spawn):
// pigs (pass 0) and riders (pass 1) at the map's type-4 parts, up to four
// each, each pig carrying its rider. Local, computer and, in shared play,
// remote racers by the race's entries.
void SpawnPigRace(CCharacterManager& manager, int32_t entryKey, int32_t startPlaceId);

// Standings along x, over the pigs: the leader below the goal line; the
// nearest racer to a player's within limit (squared, x and z), ahead of it
// only when asked; and, by handle-table slot, how many are ahead, whether
// the slot's racer finished and where it is.
CActor* FindLeadingRacer(const CCharacterManager& manager);
CActor* FindNearestRacer(const CCharacterManager& manager, int32_t playerNumber, bool aheadOnly, float limit);
int32_t CountRacersAhead(const CCharacterManager& manager, uint32_t slot);
bool HasRacerFinished(const CCharacterManager& manager, uint32_t slot);
void GetRacerPosition(const CCharacterManager& manager, uint32_t slot, Vector4* out);

// The local racer's position for the world (its race camera): the local
// player's pig in the pig race; false otherwise.
bool LocalRacerPosition(float* xyz);

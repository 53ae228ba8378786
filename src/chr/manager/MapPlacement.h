#pragma once

#include "chr/kinds/CharacterSpawnParams.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CMsbMap;

// A map part as the factories place a character: position, rotation
// (radians), scale, draw-layer mask, type and the first three words of its
// type data (0 past what the part stores).
CCharacterPlacement PlacementFromPart(const MsbPartEntry& part);
// A map point: position and rotation; scale 1, every layer, no type data.
CCharacterPlacement PlacementFromPoint(const MsbPointEntry& point);

// The first point of type 2 (in point order) whose type data starts with
// key; a null view when none.
MsbPointEntry FindEntryPoint(const CMsbMap& map, int32_t key);

// The name of the part's model entry; null without a model or a name.
const char* PartModelName(const CMsbMap& map, const MsbPartEntry& part);

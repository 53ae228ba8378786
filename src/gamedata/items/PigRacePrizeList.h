#pragma once

#include "gamedata/items/ItemStackVector.h"

// The prizes of the pig race's course: filled by the race, read and emptied
// by its result screen, emptied by CGameData::ResetHeader. Never saved.
class CPigRacePrizeList : public CItemStackVector<16>
{};

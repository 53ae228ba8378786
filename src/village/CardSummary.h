#pragma once

#include <cstdint>
#include <span>

class CVillageCard;

// Writes the summary fields of a village card from the live game data: the
// current player's profile, its village and their records. The full fill
// computes everything; the quick fill (the status display's) leaves the
// culture-shock count, the best cats per job slot and the costume target as
// they were. Identity, exchanges, comment and race results are never
// touched. Nothing without game data or a village.
void FillFromGameData(CVillageCard& card, bool full);

// The culture-shock count of the nine bit tables (1,250 bytes each, one bit
// per row id of tables 14..22): set bits whose row exists with a
// non-negative value at row offset 16.
constexpr uint32_t kCultureShockTableBytes = 1250;
constexpr int32_t kCultureShockTables = 9;
int32_t CountCultureShocks(std::span<const uint8_t, kCultureShockTableBytes * kCultureShockTables> bits);

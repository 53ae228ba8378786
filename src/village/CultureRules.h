#pragma once

#include "resource/CultureRow.h"

#include <cstdint>

class CCatRecord;
class CCatRoster;
class CVillageCultureRecord;

// Culture rows (table 68): s16 cost in culture-shock points at 2, u8 spread
// chance (percent) at 4, u8 duration in days at 5, s16 music at 42. Id 1 is
// the culture that removes cultures.
constexpr int32_t kRemovingCulture = 1;

// The culture screen's object: the cultures, whether each can be adopted
// and the adoption itself, on the current village.
class CCultureAdoption
{
public:
    static int32_t GetCultureCount();
    static CCultureRow GetCultureAt(int32_t index);
    // 0 without a row or with too few points, 1 while a culture runs (the
    // last entry holds one), 2 when it can be adopted.
    static int32_t GetAdoptState(const CCultureRow& culture);
    // Only in state 2: the cost is paid and the culture pushed; true.
    static bool Adopt(const CCultureRow& culture);
};

// A resident cat of the ordinary kinds that takes cultures (its Character
// row's susceptibility, u8 at 68, above 0); an imported cat only when it is
// one of the local player's five.
bool IsCultureEligible(const CCatRecord* cat);
// The day's spread of the record's running cultures over the eligible cats
// of the current village (draws from the game random source), then every
// running culture counts down a day and the record is compacted.
void SpreadCultures(CVillageCultureRecord& record);
// The culture id 0..7 the most eligible cats follow (the lowest among equal
// counts); 1 when no cat follows one.
int32_t FindDominantCulture();
// The dominant culture's music once any cat of the village is at stage 2;
// -1 otherwise or without its row.
int32_t GetCultureMusic();

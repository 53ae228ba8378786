#pragma once

#include <cstdint>

class CVillageCore;

// The village's development records, named by the development kind under
// which the development screen shows them (100, 200, 210, 220, 400, 500,
// 650), each two counters A and B. They are the core's small level records,
// A its changing level and B its committed copy:
//   100 the row houses' growth (0..12)
//   200 the event level (0..5)
//   210 the race course's requested and applied stage (0..2)
//   220 the village look's requested and applied stage (0..3)
//   400 the special building (0..1)
//   500 the day state and its pending state (0..1, pending -1..1)
// Record 650 has no record of its own in the save: it reads 0 and its
// raises do nothing.
enum class DevelopmentCounter : uint8_t { kA, kB };

// The counter as a signed byte; 0 for a record without a record.
int32_t GetDevelopmentCounter(const CVillageCore& village, int32_t record, DevelopmentCounter counter);
// Counter + 1, held at the record's highest value (never past it, so the
// signed byte never wraps). False when nothing changed.
bool RaiseDevelopmentCounter(CVillageCore& village, int32_t record, DevelopmentCounter counter);
// Counter = value when value lies in the record's range; false otherwise.
bool SetDevelopmentCounter(CVillageCore& village, int32_t record, DevelopmentCounter counter, int32_t value);
// The development score: one for each of the current levels of facility
// types 4, 0, 3, 2, 1 above 0, each counter B of 400, 100, 500 above 0 and
// each of six founding cats living in the village (0..14).
int32_t DevelopmentScore(const CVillageCore& village);

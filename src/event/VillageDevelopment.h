#pragma once

#include <cstdint>

class CVillageCore;

// The village's development records, named by the development kind under
// which the development screen shows them (100, 200, 210, 220, 400, 500,
// 650), each two signed counters A and B, A the level changed during the
// day and B the one the day's commit settles:
//   100 the village profile's requested and applied stage (0..3), the two
//       bytes that follow the profile's daily condition
//   200 the event level and its committed copy (0..5)
//   210 the race course's requested and applied stage (0..2)
//   220 the village look's requested and applied stage (0..3)
//   400 the special building and its committed copy (0..1)
//   500 the day state's pending state (-1..1) and its state (0..1)
//   650 the kitchen's two grades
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

#pragma once

#include <cstdint>

// The entry selection of the race scene.

// The time a session's console has to choose its racer, food and course:
// 110 s of frames, reset whenever a race progress is made. The selection
// screens count it down once a frame.
constexpr int32_t kRaceSelectionFrames = 3300;

void ResetRaceSelectionTime();
// One frame off while positive, except while the message layer is on;
// -1 once not positive.
void DecrementRaceSelectionTime();
// The seconds left, rounded up; 0 when not positive.
int32_t GetRaceSelectionSeconds();
// In a session only, once the counter is negative.
bool IsRaceSelectionTimeOver();

// A race-channel message handed to the race: entries and the course land
// in the race progress. False for another type or a short payload.
bool RaceReceiveSetupMessage(int32_t type, const uint8_t* data, uint32_t size);

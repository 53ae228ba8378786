#pragma once

#include <cstdint>

// The time a session gives its consoles to pick racer, food and course:
// 3300 frames (110 s). The selection screens tick it once a frame; it
// stands still while a message box holds the pad, and it never runs out
// outside a session.
constexpr int32_t kRaceSelectionFrames = 3300;

void ResetRaceSelectionTime();
// One frame off while frames are left (not while the message layer is on);
// -1 once none are.
void DecrementRaceSelectionTime();
// Whole seconds left, rounded up; 0 once none are.
int32_t GetRaceSelectionSeconds();
bool IsRaceSelectionTimeOver();

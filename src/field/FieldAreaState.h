#pragma once

#include <cstdint>

// The field interaction's area tracker: four ids (1 to 4 in record order)
// that the field code keeps; -1 while nothing is tracked.
struct CFieldAreaState
{
    int16_t trackedIds[4] = {-1, -1, -1, -1};

    // Tracked id n (1..4); -1 outside.
    int32_t GetTrackedId(int32_t n) const { return n >= 1 && n <= 4 ? trackedIds[n - 1] : -1; }
};

// Null while no field interaction exists (made and dropped with it).
CFieldAreaState* GetFieldAreaState();
void SetFieldAreaState(CFieldAreaState* state);

// The live-request counter: field requests that count themselves raise it
// while they live and lower it when they end (the event scripts' tasks do,
// from construction to destruction).
uint8_t& LiveRequestCount();

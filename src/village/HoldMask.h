#pragma once

#include <cstdint>

// The game's hold mask: a word of reason bits; while any is set the village
// clock stands still and every sound effect is muted. Reasons: 1 the clock's
// idle and pause handling, 4 the game-flow and pig-race scenes, 32 and 64
// event-script commands.
constexpr uint32_t kHoldPause = 1;
constexpr uint32_t kHoldScene = 4;

// Sets bits; the first bit set mutes the sound effects.
void SeHoldAdd(uint32_t bits);
// Clears bits; clearing the last one unmutes them.
void SeHoldRemove(uint32_t bits);
// Clears every bit (unmuting when any was set).
void SeHoldClear();
uint32_t GetSeHoldMask();

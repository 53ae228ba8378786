#pragma once

#include <cstdint>

// Fixed tuning values that several layers read.

// Most redraws a daily draw makes before it keeps what it has.
constexpr int32_t kRedrawLimit = 10;
// A count the game flow reads at start-up.
constexpr int32_t kStartUpCount = 15;
// Facility production never runs slower than this fraction of its time.
constexpr float kProductionTimeScaleFloor = 0.5f;
// The two values the game flow's next-day step reads.
constexpr float kDayStepValueA = 5.0f;
constexpr float kDayStepValueB = 0.5f;
// The view-cone test's near radius: 0, so the near case never holds.
constexpr float kViewConeNearRadius = 0.0f;
constexpr int32_t kBuildSwitch = 1;
// Switches read by the field interaction and by the collection points.
constexpr int32_t kFieldInteractionSwitch = 0;
constexpr int32_t kCollectPointSwitch = 0;
// The party request's flag word when the village step sequencer makes one.
constexpr int32_t kPartyRequestFlag = 1;
// The two values beside the choice of four, read by the daily selection.
constexpr int32_t kDailySelectionValueA = 10;
constexpr int32_t kDailySelectionValueB = 5;

// The four fixed values that four callers ask for by position: 100, 500,
// 1111 and 6000; 0 for any other position.
constexpr int32_t GetTuningValue(int32_t i)
{
    constexpr int32_t kValues[4] = {100, 500, 1111, 6000};
    return i >= 0 && i < 4 ? kValues[i] : 0;
}

#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The goal banner at the end of a set (UI flag 27): its animation and sound,
// then at least two seconds more, then hidden, and UI value 26 := 1 tells
// the race progress it has been shown. The hold is counted from the first
// frame without animation, so a banner whose animation never starts (or
// that is missing from the set) still answers and the race goes on.
class CRaceGoalBanner : public CStepSequence<CRaceGoalBanner>
{
public:
    static constexpr int32_t kFlag = 27;
    static constexpr int32_t kDoneValue = 26;
    static constexpr float kHold = 2.0f;
    static constexpr const char* kLayoutName = "Goal_Rayout";

    CRaceGoalBanner();
    void OnRemove() override;

    int32_t GetPhase() const { return m_phase; }
    float GetTimer() const { return m_timer; }

private:
    void Open(float dt);
    void Run(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_phase = 0;  // 0 idle, 1 waiting for the animation, 2 running or holding
    float m_timer = 0;
    float m_hold = kHold;
};

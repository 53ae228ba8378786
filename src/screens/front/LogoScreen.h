#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The two logos before the title (UI flag 76): each fades in over 1 s, holds
// 3 s and fades out over 1 s on fade layer 0. The first cannot be skipped;
// from the frame after the second has opened, START ends the screen at once.
// It ends by setting flag 77 (the title screen) and clearing 76, 78 and 6.
class CLogoScreen : public CStepSequence<CLogoScreen>
{
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr uint32_t kStart = 0x800;

    CLogoScreen();

    void OnAdd() override;
    void OnRemove() override;

private:
    void StepOpenFirst(float dt);
    void StepShowFirst(float dt);
    void StepHoldFirst(float dt);
    void StepOpenSecond(float dt);
    void StepShowSecond(float dt);
    void StepHoldSecond(float dt);
    void StepHideSecond(float dt);
    void StepEnd(float dt);
    void DrawNothing() {}
    static bool StartPressed();

    static const StepFn kSteps[8];
    static const DrawFn kDraws[1];

    float m_timer = 0;
};

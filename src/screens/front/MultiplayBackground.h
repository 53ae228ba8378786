#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The plain full-screen backdrop of UI flag 82, behind the shared-play
// flows' message boxes and screens.
class CMultiplayerBackground : public CStepSequence<CMultiplayerBackground>
{
public:
    static constexpr int32_t kFlag = 82;
    static constexpr const char* kLayoutName = "Layout_Multi_BG";

    CMultiplayerBackground();
    void OnRemove() override;

private:
    void StepOpen(float dt);
    void StepWait(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];
};

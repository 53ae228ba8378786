#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The plain backdrop behind the race's session screens (UI flag 33), the
// "System" set's "Layout_Multi_BG". It holds the pad's window layer so that
// the field below it reads nothing.
class CRaceMultiBackdrop : public CStepSequence<CRaceMultiBackdrop>
{
public:
    static constexpr int32_t kFlag = 33;
    static constexpr const char* kLayoutName = "Layout_Multi_BG";

    CRaceMultiBackdrop();
    void OnAdd() override;
    void OnRemove() override;

private:
    void Open(float dt);
    void Wait(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];
};

#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// Stands in for the title sequence until the title screens and the game
// master sequence are built: it opens no screen and starts no game, and
// waits at the title for ever; an end request closes it through the title's
// last step (the closing frames), after which it is finished.
class CTitleSequence : public CStepSequence<CTitleSequence>
{
public:
    static constexpr int32_t kStepRun = 1;
    static constexpr int32_t kStepClose = 6;

    CTitleSequence();

private:
    void StepPrepare(float dt);
    void StepRun(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[7];
    static const DrawFn kDraws[1];

    int32_t m_frameCounter = -1;
};

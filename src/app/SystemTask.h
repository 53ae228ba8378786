#pragma once

#include "app/StepSequence.h"

// The task that is always present: once a frame it updates the services every
// scene shares and draws the UI layer. Priority 128, so it runs after the
// game-flow sequences (127). Its one step never advances: it never finishes.
// Stands in, for now, for the scene holder, sound listener and screen-fade
// passes, which come with the world, sound and graphics subsystems.
class CSystemTask : public CStepSequence<CSystemTask>
{
public:
    CSystemTask();

private:
    void StepUpdate(float dt);
    void DrawUi();

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];
};

#pragma once

#include "app/task/StepSequence.h"

// The task that is always present: once a frame it updates the services every
// scene shares (the UI system, the scene holder while it exists, the sound
// listener, the screen fades) and draws the fades and the UI layer. Priority
// 128, so it runs after the game-flow sequences (127). Its one step never
// advances: it never finishes.
class CSystemTask : public CStepSequence<CSystemTask>
{
public:
    CSystemTask();

private:
    void StepUpdate(float dt);
    void DrawFadesAndUi();

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];
};

#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// Stand-in for the pig race scene until the race is built: a child of the
// in-game scene that ends at once, as a race does at its end: it asks for
// map area 500 (entry point 0) and runs past its table. Its map field is set
// by its creator before it is added. It keeps the race course frame as the
// race does: made with the scene, set up (it has no race map: the frame
// keeps its first markers) and updated in its one step, ended with it.
// Calls are reported to the call trace.
class CPigRaceScene : public CStepSequence<CPigRaceScene>
{
public:
    CPigRaceScene();
    ~CPigRaceScene() override;

    static constexpr int32_t kReturnMap = 500;

    // The map of the last map area; the race hands it to its race object.
    int32_t m_map = -1;

private:
    void StepEnd(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];
};

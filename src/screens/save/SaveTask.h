#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

// The top-level screen of UI flag 8: saves the game data through the
// save-data manager, whose utility and messages are all the player sees.
// UI value 98 holds the result: 1 while it runs (and after a failure the
// manager already told the player about), 0 after a save, otherwise the
// manager's failure code (−8500, −8600, −9300, ...). Clears flag 8 when done.
class CSaveTask : public CStepSequence<CSaveTask>
{
public:
    static constexpr int32_t kFlag = 8;
    static constexpr int32_t kResultValue = 98;
    static constexpr uint8_t kPriority = 127;

    CSaveTask();
    ~CSaveTask() override;

private:
    void StepStart(float dt);
    void StepSave(float dt);
    void Finish();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    uint8_t* m_buffer = nullptr;
};

// The overlay manager's maker of slot 16 (flag 8); null when out of memory.
CSequence* MakeSaveTask(int32_t argument);

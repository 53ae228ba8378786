#pragma once

#include "app/StepSequence.h"

#include <cstdint>

// Stands in for the boot sequence until the game flow is built: it waits its
// five frames, then switches the system screens on and the loading screen off
// as the boot does once the resident data is in, and then stays where the
// boot waits for the title sequence. The resident loads, the game data and
// the title sequence come with the game flow.
class CBootSequence : public CStepSequence<CBootSequence>
{
public:
    CBootSequence();

private:
    void StepWait(float dt);
    void StepLoadResident(float dt);
    void StepStartTitle(float dt);
    void StepWaitTitle(float dt);
    void StepEndTitle(float dt);
    void StepUnloadResident(float dt);

    static const StepFn kSteps[6];

    int32_t m_wait = 5;
};

#include "app/BootSequence.h"

#include "menu/UiSystem.h"

const CBootSequence::StepFn CBootSequence::kSteps[6] = {
    &CBootSequence::StepWait,         &CBootSequence::StepLoadResident, &CBootSequence::StepStartTitle,
    &CBootSequence::StepWaitTitle,    &CBootSequence::StepEndTitle,     &CBootSequence::StepUnloadResident,
};

CBootSequence::CBootSequence() : CStepSequence(127, kSteps) {}

void CBootSequence::StepWait(float)
{
    if (--m_wait < 0)
        NextStep();
}

void CBootSequence::StepLoadResident(float)
{
    NextStep();
}

void CBootSequence::StepStartTitle(float)
{
    UiFlagSet(0, 1);
    UiFlagSet(17, 0);
    NextStep();
}

void CBootSequence::StepWaitTitle(float)
{
    // The title sequence runs for the rest of the game; without one the boot
    // waits here as it does in the running game.
}

void CBootSequence::StepEndTitle(float)
{
    NextStep();
}

void CBootSequence::StepUnloadResident(float)
{
    UiFlagSet(0, 0);
    NextStep();
}

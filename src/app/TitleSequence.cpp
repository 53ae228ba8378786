#include "app/TitleSequence.h"

#include "menu/UiSystem.h"

#include <initializer_list>

const CTitleSequence::StepFn CTitleSequence::kSteps[7] = {
    &CTitleSequence::StepPrepare, &CTitleSequence::StepRun, nullptr, nullptr, nullptr, nullptr,
    &CTitleSequence::StepClose,
};
const CTitleSequence::DrawFn CTitleSequence::kDraws[1] = {&CTitleSequence::DrawNothing};

CTitleSequence::CTitleSequence() : CStepSequence(127, kSteps, kDraws) {}

void CTitleSequence::StepPrepare(float) { NextStep(); }

void CTitleSequence::StepRun(float)
{
    if (IsEndRequested())
        m_step = kStepClose;
}

void CTitleSequence::StepClose(float)
{
    if (--m_frameCounter < 0) {
        for (int32_t flag : {4, 6, 77, 78, 76})
            UiFlagSet(flag, 0);
        UiValueSet(99, 0);
        m_frameCounter = 3;
    } else if (m_frameCounter == 0) {
        NextStep();
    }
}

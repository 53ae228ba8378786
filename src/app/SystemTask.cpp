#include "app/SystemTask.h"

#include "menu/UiSystem.h"

const CSystemTask::StepFn CSystemTask::kSteps[1] = {&CSystemTask::StepUpdate};
const CSystemTask::DrawFn CSystemTask::kDraws[1] = {&CSystemTask::DrawUi};

CSystemTask::CSystemTask() : CStepSequence(128, kSteps, kDraws) {}

void CSystemTask::StepUpdate(float dt)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->Update(dt);
}

void CSystemTask::DrawUi()
{
    if (g_uiSystem != nullptr)
        g_uiSystem->Submit();
}

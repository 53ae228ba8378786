/*
 * Updates the services shared by the scenes in a fixed order, then draws the fades and submits the
 * UI. Services are looked up again each frame and skipped while absent, so the task may be running
 * before they exist or after they are gone.
 */
#include "app/SystemTask.h"

#include "graphics/Camera.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceProgress.h"
#include "sound/SePlayer.h"
#include "world/SceneHolder.h"

const CSystemTask::StepFn CSystemTask::kSteps[1] = {&CSystemTask::StepUpdate};
const CSystemTask::DrawFn CSystemTask::kDraws[1] = {&CSystemTask::DrawFadesAndUi};

CSystemTask::CSystemTask() : CStepSequence(128, kSteps, kDraws) {}

void CSystemTask::StepUpdate(float dt)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->Update(dt);

    // The scene goes before the listener, so a camera change made in this update is already in the
    // matrix read below.
    if (CSceneHolder* holder = GetSceneHolder())
        holder->Update(dt);

    // While a race runs its camera places the listener; otherwise the listener
    // follows the current camera, the identity without one.
    Matrix44 listener;
    if (g_raceProgress != nullptr)
        g_raceProgress->GetListenerMatrix(listener);
    else if (const CCamera* camera = g_graphicsSystem.GetCurrentCamera())
        listener = camera->view;
    UpdateSePlayer(listener);

    if (CFadeSet* fades = GetFadeSet())
        fades->Update(dt);
}

void CSystemTask::DrawFadesAndUi()
{
    if (CFadeSet* fades = GetFadeSet())
        fades->Draw();
    if (g_uiSystem != nullptr)
        g_uiSystem->Submit();
}

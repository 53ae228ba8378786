/*
 * Drives the race course frame through the scene's lifetime: the constructor calls the create
 * hook, the single step calls setup and update, then posts the scene request, and the destructor
 * calls destroy. Each hook may be null and is then skipped.
 */
#include "minigame/PigRaceScene.h"

#include "app/flow/SceneRequests.h"
#include "minigame/RaceCourseHooks.h"
#include "platform/host/CallTrace.h"

const CPigRaceScene::StepFn CPigRaceScene::kSteps[1] = {&CPigRaceScene::StepEnd};
const CPigRaceScene::DrawFn CPigRaceScene::kDraws[1] = {&CPigRaceScene::DrawNothing};

CPigRaceScene::CPigRaceScene() : CStepSequence(127, kSteps, kDraws)
{
    plat::TraceCall("CPigRaceScene::CPigRaceScene");
    if (const auto create = GetRaceCourseFrameHooks().create)
        create();
}

CPigRaceScene::~CPigRaceScene()
{
    plat::TraceCall("CPigRaceScene::~CPigRaceScene");
    if (const auto destroy = GetRaceCourseFrameHooks().destroy)
        destroy();
}

void CPigRaceScene::StepEnd(float dt)
{
    plat::TraceCall("CPigRaceScene::End");
    const RaceCourseFrameHooks& frame = GetRaceCourseFrameHooks();
    // Setup goes before update, so the update works on a prepared frame.
    if (frame.setup != nullptr)
        frame.setup(nullptr);
    if (frame.update != nullptr)
        frame.update(dt);
    // Single play: a session race would enter at 5001 (through the in-game
    // scene's entry-point rule), which the stand-in never runs.
    g_sceneRequests.mapAreaRequest = kReturnMap;
    g_sceneRequests.entryPoint = 0;
    // The table holds one step, so this leaves it.
    NextStep();
}

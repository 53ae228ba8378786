#include "minigame/PigRaceScene.h"

#include "app/flow/SceneRequests.h"
#include "platform/host/CallTrace.h"

const CPigRaceScene::StepFn CPigRaceScene::kSteps[1] = {&CPigRaceScene::StepEnd};
const CPigRaceScene::DrawFn CPigRaceScene::kDraws[1] = {&CPigRaceScene::DrawNothing};

CPigRaceScene::CPigRaceScene() : CStepSequence(127, kSteps, kDraws) { plat::TraceCall("CPigRaceScene::CPigRaceScene"); }

CPigRaceScene::~CPigRaceScene() { plat::TraceCall("CPigRaceScene::~CPigRaceScene"); }

void CPigRaceScene::StepEnd(float)
{
    plat::TraceCall("CPigRaceScene::End");
    // Single play: a session race would enter at 5001 (through the in-game
    // scene's entry-point rule), which the stand-in never runs.
    g_sceneRequests.mapAreaRequest = kReturnMap;
    g_sceneRequests.entryPoint = 0;
    NextStep();
}

#include "app/QuestScene.h"

#include "platform/host/CallTrace.h"

const CQuestScene::StepFn CQuestScene::kSteps[1] = {&CQuestScene::StepEnd};
const CQuestScene::DrawFn CQuestScene::kDraws[1] = {&CQuestScene::DrawNothing};

CQuestScene::CQuestScene() : CStepSequence(127, kSteps, kDraws) { plat::TraceCall("CQuestScene::CQuestScene"); }

CQuestScene::~CQuestScene() { plat::TraceCall("CQuestScene::~CQuestScene"); }

void CQuestScene::StepEnd(float)
{
    plat::TraceCall("CQuestScene::End");
    NextStep();
}

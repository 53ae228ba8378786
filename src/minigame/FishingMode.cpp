/*
 * A sequence with a single step that neither does anything nor moves on, so it stays there until
 * its owner takes it away. Construction, adding, removal and destruction each report to the call
 * trace.
 */
#include "minigame/FishingMode.h"

#include "platform/host/CallTrace.h"

const CFishingMode::StepFn CFishingMode::kSteps[1] = {&CFishingMode::StepWait};
const CFishingMode::DrawFn CFishingMode::kDraws[1] = {&CFishingMode::DrawNothing};

CFishingMode::CFishingMode(int32_t mapId) : CStepSequence(127, kSteps, kDraws), m_mapId(mapId)
{
    plat::TraceCall("CFishingMode::CFishingMode");
}

CFishingMode::~CFishingMode() { plat::TraceCall("CFishingMode::~CFishingMode"); }

void CFishingMode::OnAdd() { plat::TraceCall("CFishingMode::OnAdd"); }

void CFishingMode::OnRemove() { plat::TraceCall("CFishingMode::OnRemove"); }

void CFishingMode::StepWait(float) {}

/*
 * Manages the single race progress object and works out the two section limits that depend on a
 * parameter row. The limits are computed at each call, so they follow a moved start or goal line.
 */
#include "minigame/RaceProgress.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamRowHelpers.h"

namespace {

constexpr int32_t kPigRaceCommonKey = 57;
constexpr uint32_t kGoalApproachOffset = 60;
constexpr uint32_t kStartRunOffset = 64;

}  // namespace

CRaceProgress* g_raceProgress = nullptr;

bool CRaceProgress::Create()
{
    plat::TraceCall("CRaceProgress::Create");
    if (g_raceProgress == nullptr)
        g_raceProgress = NewInHeap<CRaceProgress>(kHeapGameResource);
    return g_raceProgress != nullptr;
}

void CRaceProgress::Destroy()
{
    plat::TraceCall("CRaceProgress::Destroy");
    DeleteInHeap(g_raceProgress);
    // Create tests this pointer; left set, it would keep a deleted object and report success.
    g_raceProgress = nullptr;
}

void CRaceProgress::GetListenerMatrix(Matrix44& out) const
{
    plat::TraceCall("CRaceProgress::GetListenerMatrix");
    out = m_listener;
}

// With the goal at 128 and a row value of 20 this gives 108.
float CRaceProgress::GetGoalApproachX() const
{
    return GetGoalX() - LookUpParamRow(kPigRaceCommonKey, 0).F32(kGoalApproachOffset);
}

float CRaceProgress::GetStartRunX() const
{
    return GetStartX() + LookUpParamRow(kPigRaceCommonKey, 0).F32(kStartRunOffset);
}

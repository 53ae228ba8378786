#include "minigame/RaceProgress.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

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
    g_raceProgress = nullptr;
}

void CRaceProgress::GetListenerMatrix(Matrix44& out) const
{
    plat::TraceCall("CRaceProgress::GetListenerMatrix");
    out = m_listener;
}

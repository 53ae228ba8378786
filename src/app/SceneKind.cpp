/*
 * Makes and deletes the single scene-kind record and picks the sound range for the kind it holds.
 */
#include "app/SceneKind.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CSceneKind* g_sceneKind = nullptr;

void CSceneKind::Create()
{
    plat::TraceCall("CSceneKind::Create");
    if (g_sceneKind == nullptr)
        g_sceneKind = NewInHeap<CSceneKind>(kHeapGameResource);
}

void CSceneKind::Destroy()
{
    plat::TraceCall("CSceneKind::Destroy");
    DeleteInHeap(g_sceneKind);
    g_sceneKind = nullptr;
}

float CSceneKind::GetRange() const
{
    // Higher bits are ignored here: 0x102 gives the pig race range, while GetKind still returns
    // 0x102.
    switch (m_kind & 0xFF) {
    case kMapArea:
        return m_mapAreaRange;
    case kQuestField:
        return m_questFieldRange;
    case kPigRace:
        return m_pigRaceRange;
    default:
        return 1000.0f;
    }
}

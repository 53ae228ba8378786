#include "world/SceneHolder.h"

#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CSceneHolder* g_sceneHolder = nullptr;

}  // namespace

bool CreateSceneHolder()
{
    plat::TraceCall("CreateSceneHolder");
    if (g_sceneHolder == nullptr)
        g_sceneHolder = NewInHeap<CSceneHolder>(kHeapGameResource);
    return g_sceneHolder != nullptr;
}

void DestroySceneHolder()
{
    plat::TraceCall("DestroySceneHolder");
    DeleteInHeap(g_sceneHolder);
    g_sceneHolder = nullptr;
}

CSceneHolder* GetSceneHolder() { return g_sceneHolder; }

CSceneHolder::CSceneHolder()
{
    ClearParams();
    ClearObjectParams();
}

void CSceneHolder::Update(float)
{
    plat::TraceCall("CSceneHolder::Update");
    if (m_pending.number < 0 || m_scenesAllowed == 0)
        return;
    // A start takes the request (the end fade stays as it was); the scene
    // then ends at once.
    m_lastPlayedScene = m_pending.number;
    ++m_playedCount;
    m_pending.number = -1;
    m_pending.startCut = -1;
    m_pending.point = -1;
    m_pending.loadFadeSeconds = 0.0f;
    ClearParams();
    ClearObjectParams();
    if (m_followingMovie >= 0) {
        g_sceneRequests.movieRequest = m_followingMovie;
        m_followingMovie = -1;
    }
}

void CSceneHolder::RequestScene(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds,
                                float endFadeSeconds)
{
    plat::TraceCall("CSceneHolder::RequestScene");
    m_pending = {number, startCut, point, loadFadeSeconds, endFadeSeconds};
}

void CSceneHolder::EndScene() { plat::TraceCall("CSceneHolder::EndScene"); }

void CSceneHolder::SetStartFlags(uint8_t value)
{
    m_scenesAllowed = value;
    m_mapAreaFlag = value;
}

void CSceneHolder::SetParam(int32_t index, int32_t value)
{
    if (index >= 0 && index < kParameterCount)
        m_parameters[index] = value;
}

int32_t CSceneHolder::GetParam(int32_t index) const
{
    return index >= 0 && index < kParameterCount ? m_parameters[index] : -1;
}

void CSceneHolder::ClearParams()
{
    for (int32_t& value : m_parameters)
        value = -1;
}

void CSceneHolder::SetObjectParam(int32_t index, int32_t value)
{
    if (index >= 0 && index < kObjectParameterCount)
        m_objectParameters[index] = value;
}

int32_t CSceneHolder::GetObjectParam(int32_t index) const
{
    return index >= 0 && index < kObjectParameterCount ? m_objectParameters[index] : -1;
}

void CSceneHolder::ClearObjectParams()
{
    for (int32_t& value : m_objectParameters)
        value = -1;
}

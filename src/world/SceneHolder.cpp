#include "world/SceneHolder.h"

namespace {

CSceneHolder g_sceneHolder;

}  // namespace

CSceneHolder& GetSceneHolder() { return g_sceneHolder; }

void CSceneHolder::RequestScene(int32_t number, float fadeSeconds)
{
    m_nextScene = number;
    m_words[0] = m_words[1] = m_words[2] = 0;
    m_fadeSeconds = fadeSeconds;
    ++m_requests;
}

void CSceneHolder::SetSceneParameter(int32_t index, int32_t value)
{
    if (index >= 0 && index < kParameterCount)
        m_parameters[index] = value;
}

int32_t CSceneHolder::GetSceneParameter(int32_t index) const
{
    return index >= 0 && index < kParameterCount ? m_parameters[index] : -1;
}

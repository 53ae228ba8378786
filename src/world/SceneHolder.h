#pragma once

#include <cstdint>

// Stands in for the scene holder until the scripted scenes are built: it
// keeps the requested scene (number, the three words after it, the fade
// time) and the 32 scene parameters, and reports every requested scene as
// played at once, so the evening steps that wait for one go on.
class CSceneHolder
{
public:
    static constexpr int32_t kParameterCount = 32;

    void RequestScene(int32_t number, float fadeSeconds);
    bool IsScenePlaying() const { return false; }
    bool IsIdle() const { return true; }
    int32_t GetNextScene() const { return m_nextScene; }
    float GetFadeTime() const { return m_fadeSeconds; }
    uint32_t GetRequestCount() const { return m_requests; }
    // Outside 0..31: ignored / -1.
    void SetSceneParameter(int32_t index, int32_t value);
    int32_t GetSceneParameter(int32_t index) const;
    void Reset() { *this = CSceneHolder{}; }

private:
    int32_t m_nextScene = -1;
    int32_t m_words[3] = {};
    float m_fadeSeconds = 0.0f;
    int32_t m_parameters[kParameterCount] = {};
    uint32_t m_requests = 0;
};

CSceneHolder& GetSceneHolder();

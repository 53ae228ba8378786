#pragma once

#include <cstdint>

// The scene's light sets, fog tracks and background colour. What the
// graphics system needs of it: creation with its table sizes, and the two
// remembered indices that every frame begin sets to −2 (nothing applied yet).
class CSceneLightSystem
{
public:
    CSceneLightSystem(int32_t lightSets, int32_t fogTracks) : m_lightSetCount(lightSets), m_fogTrackCount(fogTracks) {}

    void BeginFrame()
    {
        m_currentLightSet = -2;
        m_currentFog = -2;
    }
    int32_t GetLightSetCount() const { return m_lightSetCount; }
    int32_t GetFogTrackCount() const { return m_fogTrackCount; }
    // −1: an instance's own lights were applied last; −2: nothing this frame.
    int32_t GetCurrentLightSet() const { return m_currentLightSet; }
    void SetCurrentLightSet(int32_t id) { m_currentLightSet = id; }
    // −1: no fog.
    int32_t GetCurrentFog() const { return m_currentFog; }
    void SetCurrentFog(int32_t id) { m_currentFog = id; }

private:
    int32_t m_lightSetCount;
    int32_t m_fogTrackCount;
    int32_t m_currentLightSet = -1;
    int32_t m_currentFog = -1;
};

// The singleton (it may be absent).
extern CSceneLightSystem* g_sceneLightSystem;

// Made on the game-resource heap; returns the existing one when there is one,
// null when the allocation fails.
CSceneLightSystem* CreateSceneLightSystem(int32_t lightSets, int32_t fogTracks);
void DestroySceneLightSystem();

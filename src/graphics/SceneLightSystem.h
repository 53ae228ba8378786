#pragma once

#include "graphics/DirectionalLight.h"

#include <cstdint>

// The parameter rows the scene lights are keyed by: table 0
// "DirectionalLight.param", table 1 "Fog.Param". The source is installed at
// start-up by whoever owns the parameter tables.
struct SceneLightRow
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};
using SceneLightRowSource = SceneLightRow (*)(int32_t table, int32_t id);
void SetSceneLightRowSource(SceneLightRowSource source);
// Null when none is installed.
SceneLightRowSource GetSceneLightRowSource();
// The row, or none without a source, for an absent id or a row too short
// for its table (44 bytes for lights, 32 for fog).
SceneLightRow GetSceneLightRow(int32_t table, int32_t id);

constexpr int32_t kLightRowSize = 44;
constexpr int32_t kFogRowSize = 32;

// A set of up to four lights.
class CLightSet
{
public:
    virtual ~CLightSet() = default;
    virtual int32_t GetLightCount() const = 0;
    virtual CLight* GetLight(int32_t index) = 0;
    virtual const CLight* GetLightConst(int32_t index) const = 0;
    virtual void Update(float) {}
    virtual void SetTime(float) {}
};

// One directional light keyed over time by "DirectionalLight.param" rows.
class CParamLightSet final : public CLightSet
{
public:
    explicit CParamLightSet(int32_t rowId);
    int32_t GetLightCount() const override { return 1; }
    CLight* GetLight(int32_t index) override { return index == 0 ? &m_light : nullptr; }
    const CLight* GetLightConst(int32_t index) const override { return index == 0 ? &m_light : nullptr; }
    // Colours from the keyed rows at the set's time, the direction from its
    // own row's angles (through the camera's view while it is folded into
    // model matrices).
    void Update(float dt) override;
    void SetTime(float time) override { m_time = time; }
    float GetTime() const { return m_time; }

private:
    CDirectionalLight m_light;
    int32_t m_rowId;
    float m_time = 0;
};

// Fog near, far and colour keyed over time by "Fog.Param" rows.
class CFogTrack
{
public:
    explicit CFogTrack(int32_t rowId) : m_rowId(rowId) {}
    void Update(float dt);

    float nearZ = 0.1f;
    float farZ = 1000.0f;
    uint32_t colour = 0;
    float time = 0;

private:
    int32_t m_rowId;
};

class CLightSetTable
{
public:
    explicit CLightSetTable(int32_t count);
    ~CLightSetTable();
    CLightSetTable(const CLightSetTable&) = delete;
    CLightSetTable& operator=(const CLightSetTable&) = delete;

    // False for an index past the table or an occupied entry.
    bool Load(int32_t index, int32_t rowId);
    void Release(int32_t index);
    CLightSet* Get(int32_t index) const;
    void UpdateAll(float dt);
    void UpdateOne(int32_t index);
    CLight* GetLight(int32_t index, int32_t light) const;
    int32_t GetCount() const { return m_count; }

private:
    CLightSet** m_sets = nullptr;
    int32_t m_count = 0;
};

class CFogTrackTable
{
public:
    explicit CFogTrackTable(int32_t count);
    ~CFogTrackTable();
    CFogTrackTable(const CFogTrackTable&) = delete;
    CFogTrackTable& operator=(const CFogTrackTable&) = delete;

    // Replaces what the entry holds; false for an index past the table.
    bool Load(int32_t index, int32_t rowId);
    // True also for an empty entry; false past the table.
    bool Release(int32_t index);
    CFogTrack* Get(int32_t index) const;
    void UpdateAll(float dt);
    int32_t GetCount() const { return m_count; }

private:
    int32_t m_count = 0;
    CFogTrack** m_tracks = nullptr;
};

// The clear colour over time from a 24-byte key block: four RGB colours,
// then three key times (a time ≤ 0 ends the list).
class CBackgroundGradient
{
public:
    static constexpr uint32_t kKeyBlockSize = 24;
    // The colour at the time; colour 0 (opaque) at or before 0 and past
    // the last key.
    uint32_t Evaluate() const;
    // Writes the colour to the graphics system's clear colour; nothing
    // without a key block.
    void Update() const;

    const uint8_t* keys = nullptr;
    float time = 0;
};

// The scene's light sets, fog tracks and background colour, and the two
// remembered indices that every frame begin sets to −2 (nothing applied yet).
class CSceneLightSystem
{
public:
    CSceneLightSystem(int32_t lightSets, int32_t fogTracks) : m_lights(lightSets), m_fog(fogTracks) {}

    // The singleton, made on the game-resource heap with light slots and
    // colour-track slots (the middle argument is unused); the existing one,
    // sizes ignored, when there is one; null when the heap has no room.
    static CSceneLightSystem* Create(int32_t lightSlots, int32_t unused, int32_t trackSlots);
    static void Destroy();

    void BeginFrame()
    {
        m_currentLightSet = -2;
        m_currentFog = -2;
    }
    int32_t GetLightSetCount() const { return m_lights.GetCount(); }
    int32_t GetFogTrackCount() const { return m_fog.GetCount(); }
    // −1: an instance's own lights were applied last; −2: nothing this frame.
    int32_t GetCurrentLightSet() const { return m_currentLightSet; }
    void SetCurrentLightSet(int32_t id) { m_currentLightSet = id; }
    // −1: no fog.
    int32_t GetCurrentFog() const { return m_currentFog; }
    void SetCurrentFog(int32_t id) { m_currentFog = id; }

    // Light sets, fog tracks, then the background.
    void Update(float dt);
    // Releases every set and track and forgets the background keys.
    void Clear();
    // 1 when the row exists and the slot is in range and empty.
    int32_t LoadLight(int32_t slot, int32_t rowId);
    void ReleaseLight(int32_t slot) { m_lights.Release(slot); }
    // The time of every light set.
    void SetLightsValue(float time);
    // 1, or 0 for a slot out of range.
    int32_t LoadColourTrack(int32_t slot, int32_t rowId) { return m_fog.Load(slot, rowId) ? 1 : 0; }
    void ReleaseColourTrack(int32_t slot) { m_fog.Release(slot); }
    CFogTrack* GetColourTrack(int32_t slot) const { return m_fog.Get(slot); }
    void SetColourTrackValue(int32_t slot, float time);
    int32_t GetColourTrackCount() const { return m_fog.GetCount(); }
    // Null is ignored: only Clear removes the keys.
    void SetBackgroundKeys(const uint8_t* keys);
    void SetBackgroundTime(float time) { m_background.time = time; }

    CLightSetTable& GetLightSets() { return m_lights; }
    CFogTrackTable& GetFogTracks() { return m_fog; }
    CBackgroundGradient& GetBackground() { return m_background; }

private:
    CLightSetTable m_lights;
    CFogTrackTable m_fog;
    CBackgroundGradient m_background;
    int32_t m_currentLightSet = -1;
    int32_t m_currentFog = -1;
};

// The singleton (it may be absent).
extern CSceneLightSystem* g_sceneLightSystem;

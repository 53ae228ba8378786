#pragma once

#include <cstdint>

// Which kind of field scene runs, and the range that positional sound effects
// use for each kind. The in-game scene keeps it up to date; sound code reads it.
class CSceneKind
{
public:
    static constexpr int32_t kMapArea = 0;
    static constexpr int32_t kQuestField = 1;
    static constexpr int32_t kPigRace = 2;
    static constexpr int32_t kNone = 3;

    virtual ~CSceneKind() = default;

    // Makes the record on the game-resource heap (g_sceneKind; null when the
    // heap has no room). Nothing when one exists.
    static void Create();
    static void Destroy();
    // Called right after Create and right before Destroy; nothing to do.
    void Init() {}
    void Shutdown() {}

    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetKind() const { return m_kind; }
    // The range of the current kind, chosen by the kind's low byte; 1000
    // for any kind that is not a field scene.
    float GetRange() const;
    float GetDefaultRange() const { return m_defaultRange; }

private:
    int32_t m_kind = kNone;
    float m_mapAreaRange = 11.0f;
    float m_questFieldRange = 1000.0f;
    float m_pigRaceRange = 11.0f;
    float m_defaultRange = 1000.0f;
};

extern CSceneKind* g_sceneKind;

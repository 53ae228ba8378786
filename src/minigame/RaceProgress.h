#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// One racer place of the race: the racing cat (its PigRacePlayer row and the
// pig's character id), the rider's character id, its coat and food, and the
// costume kind that picks its motions and section limit.
struct RaceEntry
{
    int16_t catId = 2030;
    int16_t riderId = 0;
    int16_t coat = 0;
    int16_t food = 0;
    int32_t costumeKind = 0;
};

// Stand-in for the race progress until the pig race is built: it exists only
// while a race runs (the system task then takes the sound listener from it).
// It holds the race state the racers read: the phase, the race time, the
// start and goal lines, the search range and the four racer entries. The
// race's camera is not built, so the listener it answers is the matrix last
// given to SetListenerStandIn (identity at first). Calls are reported to the
// call trace.
class CRaceProgress
{
public:
    static constexpr int32_t kRacerCount = 4;
    // The race's phase; 8 while the heat runs. The stand-in never runs one.
    static constexpr int32_t kStateRunning = 8;
    static constexpr float kRaceTimeCap = 4096.0f;
    // How far the course limits stand outside the start and goal lines.
    static constexpr float kLineMargin = 8.0f;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing progress is kept.
    static bool Create();
    static void Destroy();

    void GetListenerMatrix(Matrix44& out) const;
    void SetListenerStandIn(const Matrix44& listener) { m_listener = listener; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    bool IsBeforeRace() const { return m_state < kStateRunning; }
    bool IsRacing() const { return m_state == kStateRunning; }

    // Seconds of the running race, counted while below the cap.
    float GetRaceTime() const { return m_raceTime; }
    void SetRaceTime(float seconds) { m_raceTime = seconds; }
    void AdvanceRaceTime(float dt)
    {
        if (m_raceTime < kRaceTimeCap)
            m_raceTime += dt;
    }

    float GetStartX() const { return m_startLine[0]; }
    float GetGoalX() const { return m_goalLine[0]; }
    void SetStartX(float x) { m_startLine[0] = x; }
    void SetGoalX(float x) { m_goalLine[0] = x; }
    // The squared distance within which a racer aims at the one ahead.
    float GetSearchRange() const { return m_searchRange; }

    // The course limits: the start line less 8, the goal line plus 8, and
    // the section limits of PigRaceCommon row 0 read as floats (the goal
    // less byte 60, the start plus byte 64; the lines alone without row).
    float GetStartLimitX() const { return GetStartX() - kLineMargin; }
    float GetGoalLimitX() const { return GetGoalX() + kLineMargin; }
    float GetGoalApproachX() const;
    float GetStartRunX() const;

    // Racer entry 0..3; null outside.
    RaceEntry* GetEntry(int32_t index) { return index >= 0 && index < kRacerCount ? &m_entries[index] : nullptr; }
    const RaceEntry* GetEntry(int32_t index) const
    {
        return index >= 0 && index < kRacerCount ? &m_entries[index] : nullptr;
    }

private:
    Matrix44 m_listener;
    int32_t m_state = 0;
    float m_raceTime = 0.0f;
    float m_searchRange = 49.0f;
    float m_startLine[3] = {0.0f, 0.0f, 0.0f};
    float m_goalLine[3] = {128.0f, 0.0f, 0.0f};
    RaceEntry m_entries[kRacerCount];
};

// The race progress is running its heat; false without one.
inline bool IsRaceRunning(const CRaceProgress* progress)
{
    return progress != nullptr && progress->GetState() == CRaceProgress::kStateRunning;
}

// Null outside a race.
extern CRaceProgress* g_raceProgress;

#pragma once

#include "graphics/MathTypes.h"

// Stand-in for the race progress until the pig race is built: it exists only
// while a race runs (the system task then takes the sound listener from it).
// The race's camera is not built, so the listener it answers is the matrix
// last given to SetListenerStandIn (identity at first). Calls are reported to
// the call trace.
class CRaceProgress
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing progress is kept.
    static bool Create();
    static void Destroy();

    void GetListenerMatrix(Matrix44& out) const;
    void SetListenerStandIn(const Matrix44& listener) { m_listener = listener; }
    // The race's state; 8 while the heat runs. The stand-in never runs one.
    static constexpr int32_t kStateRunning = 8;
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }

private:
    Matrix44 m_listener;
    int32_t m_state = 0;
};

// The race progress is running its heat; false without one.
inline bool IsRaceRunning(const CRaceProgress* progress)
{
    return progress != nullptr && progress->GetState() == CRaceProgress::kStateRunning;
}

// Null outside a race.
extern CRaceProgress* g_raceProgress;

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

private:
    Matrix44 m_listener;
};

// Null outside a race.
extern CRaceProgress* g_raceProgress;

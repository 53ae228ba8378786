#pragma once

#include <cstdint>

// Stand-in for the hit-point gauges shown over the characters of a quest
// field until they are built: a singleton that registers no gauge; at the
// quest's end it closes the six gauge layouts ("Gauge1" to "Gauge6") that
// the quest screens opened. Calls are reported to the call trace.
class CCharacterGaugeManager
{
public:
    static constexpr int32_t kGaugeCount = 6;

    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CCharacterGaugeManager* Get();

    void Update(float dt);
    // Closes the layouts that are open (nothing without a menu manager).
    void CloseLayouts();
};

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
    // The in-world gauge over a character that was hit, recorded; no gauge
    // is drawn yet, so the answer is false.
    bool ShowCharacterGauge(int32_t handle);
    int32_t GetShownCount() const { return m_shown; }
    int32_t GetLastShown() const { return m_lastShown; }
    // Closes the layouts that are open (nothing without a menu manager).
    void CloseLayouts();

private:
    int32_t m_shown = 0;
    int32_t m_lastShown = -1;
};

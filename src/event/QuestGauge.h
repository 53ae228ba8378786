#pragma once

#include <cstdint>

// Stand-in for the party's quest gauge until it is built: a value between
// 0 and a fixed maximum of 100 (no party spawn raises it yet), filled once
// the party stands and drained by Reset. Calls are reported to the call
// trace.
class CQuestGauge
{
public:
    static constexpr int32_t kStandInMaximum = 100;

    // Value 0, nothing locked.
    void ResetMaximum();
    // Value = maximum; thresholds at one third and two thirds of it.
    void Fill();
    // Unlocks and drains the value to 0 (the quest fails).
    void Reset();
    void Update(float dt);

    int32_t GetValue() const { return m_value; }
    int32_t GetMaximum() const { return m_maximum; }
    int32_t GetOneThird() const { return m_oneThird; }
    int32_t GetTwoThirds() const { return m_twoThirds; }

private:
    int32_t m_value = 0;
    int32_t m_maximum = kStandInMaximum;
    int32_t m_oneThird = 0;
    int32_t m_twoThirds = 0;
};

// g_questGauge on the game-resource heap (null when it has no room); an
// existing gauge is kept.
void CreateQuestGauge();
void DestroyQuestGauge();

extern CQuestGauge* g_questGauge;

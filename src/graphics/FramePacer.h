#pragma once

#include <cstdint>

// Holds the frame rate: locked to vertical blanks, and after a late frame
// timed by horizontal-line counts until frames have been on time more than
// the limit in a row.
class CFramePacer
{
public:
    static constexpr int32_t kOnTimeLimit = 10;

    // twoVblanks non-zero: 30 frames per second (period 580 horizontal counts),
    // else 60 (290). Restarts the count from now (as Reset).
    void SetInterval(int32_t twoVblanks);
    // Waits for the end of the frame's time.
    void Wait();
    // Back to vblank-locked mode with the target at the next frame, no wait.
    void Reset();
    // The next Wait stops after one vertical blank.
    void SetWaitOnce() { m_waitOnce = 1; }

    bool IsTimed() const { return m_active != 0; }
    int32_t GetOnTimeCount() const { return m_onTimeCount; }
    int32_t GetTarget() const { return m_target; }
    int32_t GetPeriod() const { return m_period; }
    int32_t GetTwoVblanks() const { return m_twoVblanks; }

private:
    uint8_t m_active = 0;
    uint8_t m_waitOnce = 0;
    int32_t m_onTimeCount = 0;
    int32_t m_target = 0;
    int32_t m_stamp = 0;
    int32_t m_onTimeLimit = kOnTimeLimit;
    int32_t m_period = 580;
    int32_t m_twoVblanks = 1;
};

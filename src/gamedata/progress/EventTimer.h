#pragma once

#include <cstdint>

// A stopwatch or mash counter that event scripts run inside talks: started
// and stopped by event commands, fed button presses by the talk prompt, and
// advanced by the village clock every frame while it runs. Not saved.
class CEventTimer
{
public:
    enum State : int32_t { kStopped = 0, kRunning = 1, kStoppedByPlayer = 2 };
    enum Mode : int32_t { kNoMode = -1, kStopwatch = 0, kMashCounter = 1 };

    // Mash counters drop one count per this many seconds.
    static constexpr float kMashStepSeconds = 0.3f;

    CEventTimer() { Clear(); }

    void Clear();
    void Start(int32_t startValue, int32_t mode, float initialSeconds);
    void Stop();
    void StopByPlayer();
    // 0 while stopped (the value itself is kept until the next start).
    float GetElapsed() const { return m_state != kStopped ? m_elapsed : 0.0f; }
    int32_t GetState() const { return m_state; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetCounter() const { return m_counter; }
    int32_t GetStartValue() const { return m_startValue; }
    void AddPress() { ++m_counter; }
    // Called by the clock only while running. A long frame drops one count at
    // most: the accumulator restarts at 0 and the excess is lost.
    void Tick(float seconds);

private:
    float m_elapsed = 0.0f;
    float m_accumulator = 0.0f;
    int32_t m_startValue = 0;
    int32_t m_state = kStopped;
    int32_t m_mode = kNoMode;
    int32_t m_counter = 0;
};

/*
 * Runs a timer in one of two modes: Tick either adds up elapsed time or lowers the press count
 * step by step, while Start resets the count and Stop drops the mode.
 */
#include "gamedata/progress/EventTimer.h"

void CEventTimer::Clear()
{
    m_elapsed = 0.0f;
    m_accumulator = 0.0f;
    m_startValue = 0;
    m_state = kStopped;
    m_mode = kNoMode;
    m_counter = 0;
}

void CEventTimer::Start(int32_t startValue, int32_t mode, float initialSeconds)
{
    m_counter = 0;
    m_startValue = startValue;
    m_mode = mode;
    m_elapsed = initialSeconds;
    m_state = kRunning;
}

void CEventTimer::Stop()
{
    if (m_state != kStopped) {
        m_state = kStopped;
        m_mode = kNoMode;
    }
}

void CEventTimer::StopByPlayer()
{
    // Unlike Stop, this keeps the mode, and GetElapsed still returns the time reached.
    if (m_state == kRunning)
        m_state = kStoppedByPlayer;
}

void CEventTimer::Tick(float seconds)
{
    if (m_mode == kStopwatch) {
        m_elapsed += seconds;
    } else if (m_mode == kMashCounter) {
        m_accumulator += seconds;
        if (m_accumulator >= kMashStepSeconds) {
            if (m_counter > 0)
                --m_counter;
            m_accumulator = 0.0f;
        }
    }
}

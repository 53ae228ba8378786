/*
 * Paces frames by waiting on vertical blanks or, after a late frame, for a delay worked out from
 * the horizontal count. Each Wait leaves m_target and m_stamp as the base for the next one.
 */
#include "graphics/FramePacer.h"

#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"

namespace {
int32_t Vcount() { return int32_t(plat::DisplayGetVcount()); }
int32_t Hcount() { return int32_t(plat::DisplayGetAccumulatedHcount()); }
}  // namespace

void CFramePacer::SetInterval(int32_t twoVblanks)
{
    m_twoVblanks = twoVblanks ? 1 : 0;
    m_period = m_twoVblanks ? 580 : 290;
    Reset();
}

void CFramePacer::Reset()
{
    m_active = 0;
    m_onTimeCount = 0;
    m_stamp = Hcount();
    m_target = Vcount() + 1 + (m_twoVblanks ? 1 : 0);
}

void CFramePacer::Wait()
{
    if (m_active == 0) {
        int32_t v = Vcount();
        if (m_target < v) {
            // Late: show at once and time the following frames.
            m_target = v;
            m_onTimeCount = 0;
            m_active = 1;
            plat::DelayThread(1);
        } else {
            // The loop ends one blank past the target. With one blank per frame and target 101 it
            // ends at 102, which becomes the new target, so the next frame ends at 103.
            do {
                plat::DisplayWaitVblankStart();
                v = Vcount();
            } while (v <= m_target && m_waitOnce == 0);
            m_onTimeCount = 0;
            m_waitOnce = 0;
            m_target = m_twoVblanks ? v + 1 : v;
        }
    } else {
        int32_t now = Hcount();
        int32_t elapsed = now - m_stamp;
        if (elapsed < 0 || elapsed >= m_period) {
            m_onTimeCount = 0;
            m_target = Vcount();
            plat::DelayThread(1);
        } else {
            // With period 290 and 100 counts elapsed, 190 remain: 190 * 1000000 / 17400 = 10919
            // microseconds.
            auto micros = uint32_t(int64_t(m_stamp + m_period - now) * 1000000 / 17400);
            plat::DelayThread(micros);
            ++m_onTimeCount;
            // With the limit at 10, the eleventh on-time frame in a row returns to vertical
            // blanks.
            if (m_onTimeCount > m_onTimeLimit) {
                m_active = 0;
                m_onTimeCount = 0;
            }
            m_target = Vcount() + 1 + (m_twoVblanks ? 1 : 0);
        }
    }
    m_stamp = Hcount();
}

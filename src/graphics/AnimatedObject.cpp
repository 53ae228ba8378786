/*
 * Turns the time a motion controller has just played into event callbacks. UpdateEvents picks one
 * or two intervals and FireEvents tests the event list against each, so it must run once the
 * controller has advanced.
 */
#include "graphics/AnimatedObject.h"

#include "graphics/MotionController.h"

void CAnimatedObject::UpdateEvents()
{
    if (m_controller == nullptr || !m_events.IsValid())
        return;
    float from = m_controller->GetPrevTime();
    const float to = m_controller->GetTime();
    // Events at time 0 fire on a motion's first frame.
    if (from == 0.0f)
        from = -1.0f;
    // Time that went backwards is taken as a loop: from 1.8 to 0.1 in a 2-second motion starting
    // at 0 plays 1.8 to 2, then 0 to 0.1.
    if (to < from) {
        FireEvents(from, m_controller->GetDuration());
        FireEvents(m_controller->GetStartTime(), to);
    } else {
        FireEvents(from, to);
    }
}

void CAnimatedObject::FireEvents(float from, float to)
{
    const int32_t count = m_events.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        TaeEvent event(nullptr, 0);
        if (!m_events.GetEvent(i, &event))
            continue;
        const float start = event.GetStart();
        const float end = event.GetEnd();
        if (!(start <= to && end > from))
            continue;
        AnimEventInfo info;
        info.type = event.GetType();
        info.params = event.GetParams();
        info.paramBytes = event.GetParamBytes();
        info.from = from;
        info.to = to;
        // With no time elapsed, an event under way is still reported, but with both flags left 0.
        if (from != to) {
            info.began = (from < start || (start == 0.0f && from == 0.0f)) ? 1 : 0;
            info.ended = end <= to ? 1 : 0;
        }
        // The event is a local of this loop, so a handler must not keep the pointer after OnEvent
        // returns.
        info.event = &event;
        info.list = &m_events;
        OnEvent(info);
    }
}

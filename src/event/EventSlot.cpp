/*
 * Runs each timer on a three-state machine where only the active state has an update, so a paused
 * timer keeps its value.
 */
#include "event/EventSlot.h"

CEventSlot::CEventSlot() : m_machine(this, 3)
{
    m_machine.AddState(kInactive, false);
    m_machine.AddState(kActive, false)->update = &CEventSlot::Tick;
    m_machine.AddState(kPaused, false);
    m_machine.SwitchTo(kInactive);
}

int32_t CEventSlot::Tick(void* owner, int32_t, float dt)
{
    CEventSlot& slot = *static_cast<CEventSlot*>(owner);
    // Returning -1 keeps the state, so a count-up timer runs until stopped or paused.
    if (slot.m_countUp != 0) {
        slot.m_value += dt;
        return -1;
    }
    slot.m_value -= dt;
    // Exactly zero is still active: from 1.0 with updates of 0.5 the value goes 0.5, 0, -0.5 and
    // ends on the third.
    return slot.m_value < 0.0f ? kInactive : -1;
}

bool CEventSlot::Start(bool countUp, float value)
{
    if (GetState() != kInactive)
        return false;
    m_countUp = countUp ? 1 : 0;
    m_value = value;
    m_machine.SwitchTo(kActive);
    return true;
}

void CEventSlot::Stop()
{
    if (GetState() != kInactive)
        m_machine.SwitchTo(kInactive);
}

void CEventSlot::Pause()
{
    if (GetState() == kActive)
        m_machine.SwitchTo(kPaused);
}

void CEventSlot::Resume()
{
    if (GetState() == kPaused)
        m_machine.SwitchTo(kActive);
}

void CEventSlot::Reset()
{
    // Unlike Stop, this also wipes the stored value and direction.
    m_value = 0.0f;
    m_countUp = 0;
    m_machine.SwitchTo(kInactive);
}

void CEventSlotPool::Update(float dt)
{
    for (CEventSlot& slot : m_slots)
        slot.Update(dt);
}

void CEventSlotPool::ResetAll()
{
    for (CEventSlot& slot : m_slots)
        slot.Reset();
}

#pragma once

#include "event/StateMachine.h"

#include <cstdint>

// One event timer: counts seconds up or down while active; a count-down
// timer goes inactive once it runs below zero (the negative value stays
// stored, GetValue reads 0 while inactive). States: 0 inactive, 1 active,
// 2 paused.
class CEventSlot
{
public:
    enum State : int32_t { kInactive = 0, kActive = 1, kPaused = 2 };

    CEventSlot();
    CEventSlot(const CEventSlot&) = delete;
    CEventSlot& operator=(const CEventSlot&) = delete;

    // Only from inactive: stores direction and value, goes active, true.
    bool Start(bool countUp, float value);
    void Stop();
    void Pause();
    void Resume();
    int32_t GetState() const { return m_machine.GetCurrentId(); }
    float GetValue() const { return GetState() > kInactive ? m_value : 0.0f; }
    float GetStoredValue() const { return m_value; }
    bool CountsUp() const { return m_countUp != 0; }
    void Reset();
    void Update(float dt) { m_machine.Update(dt); }

private:
    static int32_t Tick(void* owner, int32_t id, float dt);

    float m_value = 0.0f;
    uint8_t m_countUp = 0;
    CStateMachine m_machine;
};

// The 16 timers of an event player.
class CEventSlotPool
{
public:
    static constexpr uint32_t kCount = 16;

    CEventSlotPool() { ResetAll(); }
    void Update(float dt);
    // Null for index >= 16.
    CEventSlot* Get(uint32_t index) { return index < kCount ? &m_slots[index] : nullptr; }
    uint32_t GetCount() const { return kCount; }
    void ResetAll();

private:
    CEventSlot m_slots[kCount];
};

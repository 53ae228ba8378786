#pragma once

#include <cstdint>

// The task header every per-frame task shares. The task manager orders tasks
// by priority (lower first), keeps the finished byte up to date and calls the
// virtual operations; the task itself decides what Update and Draw do.
//
// Tasks that are not step-table sequences derive from CSequence directly and
// implement Update; step-table sequences derive from CStepSequence.
class CSequence
{
public:
    // Game-flow sequences use 127, the system task 128.
    explicit CSequence(uint8_t priority) : m_priority(priority) {}
    virtual ~CSequence() = default;

    CSequence(const CSequence&) = delete;
    CSequence& operator=(const CSequence&) = delete;

    // One frame's work; dt is the frame's fixed step in seconds.
    virtual void Update(float dt) = 0;
    // Called when the task enters the task list.
    virtual void OnAdd() {}
    // Called when the task leaves the task list.
    virtual void OnRemove() {}
    virtual void Draw() {}
    // Read after every Update: true asks the task list to remove the task.
    virtual bool IsFinished() { return true; }

    uint8_t Priority() const { return m_priority; }

    // 1 while the task is not in a task list (constructed, or removed again);
    // a parent polls it to see its child has run out.
    bool IsDone() const { return m_finished != 0; }
    void SetDone(bool done) { m_finished = done ? 1 : 0; }

    // A parent asks its child to wind up; only the child's own steps read it.
    bool IsEndRequested() const { return m_endRequest != 0; }
    void RequestEnd() { m_endRequest = 1; }

    // A hidden task is updated but not drawn.
    bool IsHidden() const { return m_hidden != 0; }
    void SetHidden(bool hidden) { m_hidden = hidden ? 1 : 0; }

    int8_t Step() const { return m_step; }
    int8_t DrawStep() const { return m_drawStep; }

protected:
    uint8_t m_priority;
    uint8_t m_finished = 1;
    uint8_t m_endRequest = 0;
    uint8_t m_hidden = 0;
    int8_t m_step = 0;
    int8_t m_drawStep = 0;
    uint8_t m_rerun = 0;
};

#pragma once

#include "app/task/Sequence.h"

#include <cstddef>
#include <cstdint>

// A sequence driven by fixed tables of member operations of the concrete
// class T (which derives from CStepSequence<T>). Update calls the step at
// the current step index, Draw the draw operation at the draw step index; the
// sequence is finished once its step index lies outside the step table.
// Steps move the sequence by writing m_step; a step that sets m_rerun has
// the update run again at once with the same dt. An empty (null) entry does
// nothing. The tables are static and owned by the class. Base is CSequence
// or a class derived from it that is constructed from the priority.
template <typename T, typename Base = CSequence>
class CStepSequence : public Base
{
public:
    using StepFn = void (T::*)(float dt);
    using DrawFn = void (T::*)();

    void Update(float dt) override
    {
        m_rerun = 0;
        if (m_steps != nullptr && m_step >= 0 && m_step < m_stepCount) {
            const StepFn step = m_steps[m_step];
            if (step != nullptr)
                (static_cast<T*>(this)->*step)(dt);
        }
        if (m_rerun != 0)
            Update(dt);
    }

    void Draw() override
    {
        if (m_draws != nullptr && m_drawStep >= 0 && m_drawStep < m_drawStepCount) {
            const DrawFn draw = m_draws[m_drawStep];
            if (draw != nullptr)
                (static_cast<T*>(this)->*draw)();
        }
    }

    bool IsFinished() override { return m_step < 0 || m_step >= m_stepCount; }

    uint8_t StepCount() const { return m_stepCount; }
    uint8_t DrawStepCount() const { return m_drawStepCount; }

protected:
    using Base::m_drawStep;
    using Base::m_rerun;
    using Base::m_step;

    // Step indices are signed bytes, so a table holds at most 127 entries.
    template <size_t N, size_t M>
    CStepSequence(uint8_t priority, const StepFn (&steps)[N], const DrawFn (&draws)[M])
        : Base(priority), m_steps(steps), m_draws(draws), m_stepCount(N), m_drawStepCount(M)
    {
        static_assert(N <= 127 && M <= 127);
    }

    template <size_t N>
    CStepSequence(uint8_t priority, const StepFn (&steps)[N]) : Base(priority), m_steps(steps), m_stepCount(N)
    {
        static_assert(N <= 127);
    }

    // Advances to the next step.
    void NextStep() { ++m_step; }

private:
    const StepFn* m_steps = nullptr;
    const DrawFn* m_draws = nullptr;
    uint8_t m_stepCount = 0;
    uint8_t m_drawStepCount = 0;
};

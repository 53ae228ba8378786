#pragma once

#include "app/task/Sequence.h"

#include <cstdint>

// Stands in for the staff roll until the front-end screens are built: it
// keeps its kind (1 after the final party, 2 after the final feast) and ends
// at its first update.
class CStaffRollSequence : public CSequence
{
public:
    CStaffRollSequence(int32_t kind, int32_t mode) : CSequence(127), m_kind(kind), m_mode(mode) {}

    void Update(float) override { m_ended = 1; }
    bool IsFinished() override { return m_ended != 0; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetMode() const { return m_mode; }

private:
    int32_t m_kind;
    int32_t m_mode;
    uint8_t m_ended = 0;
};

#pragma once

#include <cstdint>

// Stands in for the pig race's prize list (16 item stacks) until item stacks
// are built: it keeps only a count, 0 when empty. Never saved.
class CPigRacePrizeList
{
public:
    static constexpr int32_t kCapacity = 16;

    void Clear() { m_count = 0; }
    int32_t GetCount() const { return m_count; }

private:
    int32_t m_count = 0;
};

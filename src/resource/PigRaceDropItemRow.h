#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CRandomGenerator;

// A row of PigRaceDropItem.param (table key 61): sixteen int16 item ids at
// 0..31 and their sixteen byte weights at 32..47.
class CPigRaceDropItemRow
{
public:
    static constexpr int32_t kTableKey = 61;
    static constexpr int32_t kItemCount = 16;

    explicit CPigRaceDropItemRow(int32_t id);
    explicit CPigRaceDropItemRow(const CParamRowView& row, int32_t id = -1) : m_row(row), m_id(id) {}

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    int32_t GetId() const { return m_id; }

    // A weighted pick from the pig race's random source (or the given one):
    // r in 0..sum of the weights as unsigned bytes; the first listed item
    // (id not -1, weight above 0 as a signed byte) at which the running
    // total reaches r. -1 without row, for a sum of 0 or when none does.
    int32_t PickDropItem() const;
    int32_t PickDropItem(CRandomGenerator& source) const;

private:
    CParamRowView m_row;
    int32_t m_id;
};

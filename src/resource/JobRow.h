#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of JobParam.param (table key 82).
class CJobRow
{
public:
    static constexpr int32_t kTableKey = 82;

    CJobRow() = default;
    explicit CJobRow(const CParamRowView& row) : m_row(row) {}
    explicit CJobRow(uint32_t id);

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }

private:
    CParamRowView m_row;
};

// True when some JobParam row, walked by index, holds key in its int16 at 10
// or at 124.
bool IsJobKey(int32_t key);

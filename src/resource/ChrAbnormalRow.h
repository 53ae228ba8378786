#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// The column of a ChrAbnormalParam row's u16 columns (from offset 12) that
// status type 0..18 uses; -1 for none or another type.
int32_t ChrAbnormalColumnOfType(int32_t type);

// A row of ChrAbnormalParam.param (table key 65), built from a row the caller
// holds.
class CChrAbnormalRow
{
public:
    static constexpr int32_t kTableKey = 65;
    static constexpr uint32_t kColumnsOffset = 12;

    explicit CChrAbnormalRow(const CParamRowView& row) : m_row(row) {}

    bool IsValid() const { return m_row.IsValid(); }
    // The u16 columns.
    CParamRowView GetColumns() const { return m_row.Sub(kColumnsOffset, 0xFFFFFFFFu); }
    int32_t GetColumn(int32_t column) const
    {
        return column < 0 ? 0 : m_row.U16(kColumnsOffset + 2u * static_cast<uint32_t>(column));
    }
    // u16 at 108, 110, 112 for types 0..2; 114 for 7..9; 116 for 11; 118 for
    // 12; 120 for 18; 0 for the others.
    int32_t GetValueByType(int32_t type) const;

private:
    CParamRowView m_row;
};

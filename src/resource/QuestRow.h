#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of Quest.param (table key 31).
class CQuestRow
{
public:
    static constexpr int32_t kTableKey = 31;

    explicit CQuestRow(uint32_t id);

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    // The id of the n-th Quest row in stored order; 0 outside the table.
    static uint32_t GetIdAt(int32_t n);

private:
    CParamRowView m_row;
};

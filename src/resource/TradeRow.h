#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of Trade.param (table key 35).
class CTradeRow
{
public:
    static constexpr int32_t kTableKey = 35;

    // Keeps id as int16 and looks the row up by that value unless a row is
    // given.
    explicit CTradeRow(int32_t id, const CParamRowView& row = {});

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    int32_t GetId() const { return m_id; }
    // The handle's second word, always 1.
    int32_t GetCount() const { return m_count; }

private:
    CParamRowView m_row;
    int16_t m_id;
    int16_t m_count = 1;
};

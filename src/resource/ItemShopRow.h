#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of ItemShop.param (table key 74).
class CItemShopRow
{
public:
    static constexpr int32_t kTableKey = 74;

    // Keeps id as int16 and looks the row up by that value unless a row is
    // given.
    explicit CItemShopRow(int32_t id, const CParamRowView& row = {});

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    int32_t GetId() const { return m_id; }
    int32_t GetValue0() const { return m_row.S32(0); }  // the item id
    int32_t GetValue4() const { return m_row.S32(4); }
    int32_t GetByte8() const { return m_row.U8(8); }

private:
    CParamRowView m_row;
    int16_t m_id;
};

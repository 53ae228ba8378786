#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of MewlinShop.param (table key 56).
class CMewlinShopRow
{
public:
    static constexpr int32_t kTableKey = 56;

    // Keeps id as int16 and looks the row up by that value unless a row is
    // given.
    explicit CMewlinShopRow(int32_t id, const CParamRowView& row = {});

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    int32_t GetId() const { return m_id; }
    int32_t GetValue0() const { return m_row.S16(0); }  // a character id
    int32_t GetSlotCount() const { return 5; }
    // int16 at 2 + 2i; -1 outside 0..4.
    int32_t GetSlotId(int32_t i) const { return (i < 0 || i > 4) ? -1 : m_row.S16(static_cast<uint32_t>(2 + 2 * i)); }
    // u8 at 12 + i; 0 outside 0..4.
    int32_t GetSlotByte(int32_t i) const { return (i < 0 || i > 4) ? 0 : m_row.U8(static_cast<uint32_t>(12 + i)); }
    int32_t GetByte17() const { return m_row.U8(17); }
    int32_t GetValue20() const { return m_row.S32(20); }
    int32_t GetValue24() const { return m_row.S16(24); }
    int32_t GetValue26() const { return m_row.S16(26); }
    int32_t GetValue44() const { return m_row.S16(44); }

private:
    CParamRowView m_row;
    int16_t m_id;
};

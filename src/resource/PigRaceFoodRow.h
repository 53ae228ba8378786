#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of PigRaceFood.param (table key 62); every field reads 0 without row.
class CPigRaceFoodRow
{
public:
    static constexpr int32_t kTableKey = 62;

    explicit CPigRaceFoodRow(const CParamRowView& row) : m_row(row) {}

    bool IsValid() const { return m_row.IsValid(); }
    int32_t GetFood() const { return m_row.S32(0); }
    // The food's text id: the food + 10000 (0 without row).
    int32_t GetTextId() const { return m_row.IsValid() ? GetFood() + 10000 : 0; }
    int32_t GetByte4() const { return m_row.U8(4); }
    float GetFloat8() const { return m_row.F32(8); }
    float GetFloat12() const { return m_row.F32(12); }
    float GetFloat16() const { return m_row.F32(16); }

private:
    CParamRowView m_row;
};

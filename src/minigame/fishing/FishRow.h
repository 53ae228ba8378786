#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// One FishingParam2 row (one fish kind): its object, item, swim profile,
// flutter, bite and depth settings. An empty view reads 0 everywhere.
class CFishRow
{
public:
    static constexpr int32_t kTableKey = 71;

    CFishRow() = default;
    explicit CFishRow(CParamRowView row) : m_row(row) {}
    // The row of id in table 71; empty without the table or the row.
    static CFishRow ById(int32_t rowId);

    bool IsValid() const { return m_row.IsValid(); }
    int32_t ObjectRowId() const { return m_row.S32(0); }
    int32_t ItemId() const { return m_row.S32(4); }
    float Acceleration() const { return m_row.F32(8); }
    float AccelerationTime() const { return m_row.F32(12); }
    float TurnRange() const { return m_row.F32(16); }
    float CruiseTime() const { return m_row.F32(20); }
    float Deceleration() const { return m_row.F32(24); }
    float DecelerationTime() const { return m_row.F32(28); }
    float IdleTime() const { return m_row.F32(32); }
    float FlutterAmplitude() const { return m_row.F32(36); }
    uint8_t FlutterDecay() const { return m_row.U8(40); }
    uint8_t BiteChance() const { return m_row.U8(41); }
    uint8_t DepthOrder() const { return m_row.U8(42); }
    uint8_t HoldFrames() const { return m_row.U8(43); }
    float ApproachTime() const { return m_row.F32(44); }
    int32_t CatchMotion() const { return m_row.S32(48); }

private:
    CParamRowView m_row;
};

#pragma once

#include <cstdint>

class CLotteryTable;

// Stand-in for the pre-drawn lottery pool until its ring of 100 ids and the
// spreading of rare ids are built: it keeps the lottery of a facility's
// collect-point row and draws once from it on each Next.
class CDrawPool
{
public:
    CDrawPool() = default;
    ~CDrawPool();
    CDrawPool(const CDrawPool&) = delete;
    CDrawPool& operator=(const CDrawPool&) = delete;

    // The lottery of facility 4's slot value facilitySlot (when game data
    // exists and facilitySlot >= 0), else of FacilityLotteryRowId(type,
    // step), in table 23 + tableKind. Does not delete an earlier lottery:
    // for a new or reset pool.
    void Init(int32_t facilitySlot, int32_t facilityType, int32_t step, int32_t tableKind, bool wide,
              uint8_t thresholdPercent);
    // Drops the lottery.
    void Reset();
    // One id drawn by weight; -1 without a lottery, a row or any weight.
    int16_t Next();

    bool HasLottery() const { return m_lottery != nullptr; }
    // The lottery's row id; -1 without a lottery.
    int32_t GetRowId() const;
    int32_t GetTableKind() const;

private:
    CLotteryTable* m_lottery = nullptr;
    uint8_t m_threshold = 0;
    uint8_t m_wide = 0;
};

#pragma once

#include "foundation/memory/HeapBuffer.h"
#include "save/DayNumber.h"

#include <cstdint>

// One loaded fortune-telling data file: a header and nine tables of rows,
// and the three fortunes read from them for calendar days. The image stays
// as loaded: tables are found through their offsets on access (the file's
// relocated mark is not used), each checked against the file on load, and
// every row, column and entry a query reads is checked against its table.
class CDivineData
{
public:
    static constexpr uint32_t kTableCount = 9;
    static constexpr uint32_t kFirstTableOffset = 12;
    static constexpr uint32_t kHeaderSize = kFirstTableOffset + 4 * kTableCount;
    static constexpr uint32_t kTableHeaderSize = 12;
    // Message slots of the daily and pair texts and of the resident texts.
    static constexpr int32_t kDailySlot = 108;
    static constexpr int32_t kResidentSlot = 109;

    enum TableIndex : uint32_t {
        kMonthStarts,
        kCycleDays,
        kDateRanges,
        kDayRows,
        kValueRows,
        kSigns,
        kResidentTexts,
        kDailyTexts,
        kPairTexts,
    };

    struct Table
    {
        const uint8_t* rows;
        uint32_t rowCount;
        uint32_t rowSize;

        // Row n, or null past the table or when the row is shorter than need.
        const uint8_t* Row(int64_t n, uint32_t need) const
        {
            return n >= 0 && n < rowCount && need <= rowSize ? rows + uint64_t(n) * rowSize : nullptr;
        }
    };

    // Drops any previous image, loads the file and checks every table
    // {data offset from the table, row count, row size} against its size.
    // False (nothing held) when the file is missing or a table leaves it.
    bool Load(const char* path);
    // Takes an image already in memory (copied); the same checks.
    bool LoadImage(const uint8_t* data, uint32_t size);
    void Unload() { m_image.Release(); }
    bool IsLoaded() const { return m_image.GetData() != nullptr; }
    // Table index below kTableCount; all zero when nothing is loaded.
    Table GetTable(uint32_t index) const;

    // The day's place 1..60 in the sixty-day cycle; -1 when its year has no
    // month-start row (or nothing is loaded).
    int32_t GetCycleNumber(CDayNumber day) const;
    // The day's sign 0..11; -1 when none.
    int32_t GetSign(CDayNumber day) const;

    // The daily text id of the day's sign on the given today; -1 when none.
    int32_t GetDailyTextId(CDayNumber day, CDayNumber today) const;
    // The resident text id t (texts t and t + 1); -1 when none.
    int32_t GetResidentTextId(CDayNumber day) const;
    // The pair text id of two days; -1 when no row matches.
    int32_t GetPairTextId(CDayNumber a, CDayNumber b) const;

    // The texts themselves, from the message bank ("" for a text the bank
    // lacks). The daily text changes with today's date; the resident query
    // also keeps t in the player's village card as the last one shown.
    bool GetDailyText(CDayNumber day, const char** text) const;
    bool GetResidentText(CDayNumber day, const char** first, const char** second) const;
    bool GetPairText(CDayNumber a, CDayNumber b, const char** text) const;

private:
    bool Check() const;
    // Table B's row of a cycle number: group (byte 3) and sub-value (byte 1).
    bool GetCycleRow(int32_t cycle, int32_t* group, int32_t* sub) const;
    bool GetGroup(CDayNumber day, int32_t* group) const;

    CGameResourceHeapBuffer m_image;
};

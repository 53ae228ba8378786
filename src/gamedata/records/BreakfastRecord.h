#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>
#include <optional>
#include <span>

// The breakfasts of Breakfast.param (table 78): entry i stands for row i
// (at most 64). Each entry's 8 bytes are its save form: s16 row id (-1
// free), u8 available, u8 served, s16 serving day (-1 never), 2 reserved.
class CBreakfastRecord : public CSavedFormRecord<512>
{
public:
    static constexpr int32_t kTableKey = 78;
    static constexpr int32_t kCapacity = 64;
    static constexpr int32_t kSystemCount = 32;
    static constexpr uint32_t kSystemSize = kSystemCount * 8;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    // A view of one entry inside the record.
    class CBreakfastEntry
    {
    public:
        explicit CBreakfastEntry(uint8_t* bytes) : m_bytes(bytes) {}
        int32_t GetRowId() const;
        bool IsAvailable() const { return m_bytes[2] != 0; }
        void SetAvailable(bool on) { m_bytes[2] = on ? 1 : 0; }
        bool IsServed() const { return m_bytes[3] != 0; }
        void SetServed(bool on) { m_bytes[3] = on ? 1 : 0; }
        int32_t GetServingDay() const;
        void SetServingDay(int32_t day);

    private:
        friend class CBreakfastRecord;
        uint8_t* m_bytes;
    };

    CBreakfastRecord() { Reset(); }

    void BootInit() { Reset(); }
    void Shutdown() {}
    // Every entry reset, then entry i takes the id of the table's row i.
    void ClearAll();
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    // Each of the 32 system records with a row id of 0 or more whose entry
    // index is below the count is copied into that entry.
    void ReadSystem(SystemSource source);

    // min(table rows, 64); 0 without the table.
    int32_t GetCount() const;
    // The first entry in use with that row id; empty when none.
    std::optional<CBreakfastEntry> FindById(int32_t rowId);
    std::optional<CBreakfastEntry> EntryAt(int32_t index);
    // The available entry of highest row priority, served ones only when
    // their row repeats; ties keep the lower index.
    std::optional<CBreakfastEntry> FindBest();
    // The first of the 64 entries served on today's day counter; none
    // without game data (never-served entries hold day -1).
    std::optional<CBreakfastEntry> FindServedToday();
    // Serves the best breakfast (else the row-id-0 one): stamps today, marks
    // it served and the others that do not keep their availability. The
    // event number of the row to start; -1 when nothing was served.
    int32_t Serve();

private:
    void Reset();
    CBreakfastEntry Entry(int32_t index) { return CBreakfastEntry(SavedBytes().data() + 8 * uint32_t(index)); }
};

#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>
#include <span>

// The cultures running in one village: eight entries {culture id (-1
// empty), days left}. Running entries (an id and days left above 0) stand
// at the end, the newest at index 7.
//
// Save and system form (32 bytes): per entry s16 culture id, s16 days left.
class CVillageCultureRecord
{
public:
    static constexpr int32_t kEntryCount = 8;
    static constexpr int32_t kCultureTableKey = 68;
    static constexpr uint32_t kDurationOffset = 5;
    static constexpr uint32_t kSaveSize = 4 * kEntryCount;
    static constexpr uint32_t kSystemSize = kSaveSize;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    struct Entry
    {
        int16_t cultureId = -1;
        int16_t daysLeft = 0;
    };

    CVillageCultureRecord() { Clear(); }
    virtual ~CVillageCultureRecord() { Clear(); }
    CVillageCultureRecord(const CVillageCultureRecord&) = delete;
    CVillageCultureRecord& operator=(const CVillageCultureRecord&) = delete;

    // Every entry {-1, 0}.
    void Clear();
    static bool IsRunning(const Entry& entry) { return entry.cultureId != -1 && entry.daysLeft > 0; }
    Entry& LastEntry() { return m_entries[kEntryCount - 1]; }
    const Entry& LastEntry() const { return m_entries[kEntryCount - 1]; }
    // Null outside 0..7.
    Entry* At(int32_t index) { return index >= 0 && index < kEntryCount ? &m_entries[index] : nullptr; }
    const Entry* At(int32_t index) const { return index >= 0 && index < kEntryCount ? &m_entries[index] : nullptr; }
    // False without a row; else the entries turn left by one and entry 7
    // becomes {id, the row's duration (u8 at 5)}. Callers push only while
    // entry 7 is empty, so no running culture is lost.
    bool Push(int32_t cultureId, const CParamRowView& row);
    // Every running entry behind every other, each group keeping its order.
    void Compact();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SaveSource source) { ReadSave(source); }

private:
    Entry m_entries[kEntryCount];
};

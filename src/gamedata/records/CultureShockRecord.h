#pragma once

#include <cstdint>
#include <span>

// Which culture shocks the village's cats have met: one bit per row id
// 0..9,999 of each of the nine culture-shock tables (parameter tables 14..22),
// the points the shocks earned, and the list screen's two short lists (the
// entries viewed since the last commit, and the committed ones).
//
// Save form (12,156 bytes, the record's own layout): bit tables at 0 (table t
// at t * 1,250), 2 reserved, s32 points at 11,252, u8 viewed tables at
// 11,256, u8 committed tables at 11,406, u16 viewed ids at 11,556, u16
// committed ids at 11,856. System form (7,504 bytes): tables 0..5, points.
class CCultureShockRecord
{
public:
    static constexpr int32_t kTableCount = 9;
    static constexpr int32_t kFirstTableKey = 14;
    static constexpr int32_t kIdLimit = 10000;
    static constexpr uint32_t kTableBytes = 1250;
    static constexpr int32_t kListLength = 150;
    static constexpr int32_t kPointsMax = 999999;
    static constexpr uint32_t kPointsOffset = kTableCount * kTableBytes + 2;
    static constexpr uint32_t kViewedTableOffset = kPointsOffset + 4;
    static constexpr uint32_t kCommittedTableOffset = kViewedTableOffset + kListLength;
    static constexpr uint32_t kViewedIdOffset = kCommittedTableOffset + kListLength;
    static constexpr uint32_t kCommittedIdOffset = kViewedIdOffset + 2 * kListLength;
    static constexpr uint32_t kSaveSize = kCommittedIdOffset + 2 * kListLength;
    static constexpr uint32_t kSystemTables = 6;
    static constexpr uint32_t kSystemSize = kSystemTables * kTableBytes + 4;
    static_assert(kPointsOffset == 11252 && kViewedIdOffset == 11556 && kCommittedIdOffset == 11856);
    static_assert(kSaveSize == 12156 && kSystemSize == 7504);

    // Row fields every culture-shock table shares.
    static constexpr uint32_t kRowPointsOffset = 0;
    static constexpr uint32_t kRowListOrderOffset = 16;
    static constexpr uint32_t kRowAtStartOffset = 25;
    static constexpr uint32_t kRowRepeatableOffset = 26;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CCultureShockRecord() { Zero(); }
    virtual ~CCultureShockRecord() { Zero(); }
    CCultureShockRecord(const CCultureShockRecord&) = delete;
    CCultureShockRecord& operator=(const CCultureShockRecord&) = delete;

    void BootInit() {}
    void Shutdown() {}
    // All zero, then the start-of-game rows (byte 25 = 1) of the tables in
    // order, stopping at the first table that is not loaded.
    void ClearAll();

    // False for a table outside 0..8 or an id outside 0..9,999.
    bool IsSet(int32_t table, int32_t id) const;
    // Nothing out of range or when the bit already has the value; else the
    // bit, and with runMedalCheck the complete-set medal check.
    void Set(int32_t table, int32_t id, bool value, bool runMedalCheck);
    // Byte index 0..1,249 of a table; 0 outside.
    uint8_t GetByte(int32_t table, int32_t index) const;
    void CopyTableIn(int32_t table, const uint8_t* source);
    void CopyTableOut(int32_t table, uint8_t* destination) const;
    // Every listed row (list order >= 0) of the loaded tables is set.
    bool IsComplete() const;

    // A shock that the field met: a repeatable row or one not yet set earns
    // its points and is set (with the medal check); true when it was taken.
    // False for a table above 8 or a missing row.
    bool Record(int32_t table, int32_t id);

    void MarkViewed(int32_t table, int32_t id);
    bool IsViewed(int32_t table, int32_t id) const;
    bool WasViewedBefore(int32_t table, int32_t id) const;
    void CommitViewed();

    int32_t GetPoints() const;
    // Clamped to 0..999,999.
    void SetPoints(int64_t points);

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // Tables 0..5 as stored, the start-of-game rows again, then the points;
    // runs on a cleared record.
    void ReadSystem(SystemSource source);

private:
    void Zero();
    void SetStartRows();
    static bool InRange(int32_t table, int32_t id)
    {
        return table >= 0 && table < kTableCount && id >= 0 && id < kIdLimit;
    }
    bool ListHas(uint32_t tableOffset, uint32_t idOffset, int32_t table, int32_t id) const;

    uint8_t m_bytes[kSaveSize];
};

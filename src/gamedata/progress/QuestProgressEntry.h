#pragma once

#include <cstdint>
#include <span>

// The progress of one quest or village quest: open, kept open, done and the
// village day it was done. Its first 32 bytes are its saved form, read and
// written as they lie:
//   s32 0 id (0 when cleared), s32 4 a carried value, u8 8 open, u8 9 kept
//   open, u8 10 done, u8 11 reported, u16 12 done day, 18 zero bytes.
// The four marks in order are also the village quest's accepted, opened,
// completed and reported marks; a quest's reported mark says its
// availability was announced.
// Two run-time words follow; they are neither saved nor cleared.
class CQuestProgressEntry
{
public:
    static constexpr uint32_t kSaveSize = 32;
    static constexpr uint32_t kSystemSize = 32;
    enum Offset : uint32_t {
        kIdOffset = 0,
        kValueOffset = 4,
        kOpenOffset = 8,
        kKeptOpenOffset = 9,
        kDoneOffset = 10,
        kReportedOffset = 11,
        kDoneDayOffset = 12,
        kZeroOffset = 14,
    };
    static_assert(kZeroOffset + 18 == kSaveSize);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CQuestProgressEntry() { Clear(); }
    ~CQuestProgressEntry() { Clear(); }

    // The 32 saved bytes 0.
    void Clear();
    void ClearWithId(int32_t id);

    int32_t GetId() const;
    bool IsOpen() const { return m_saved[kOpenOffset] != 0; }
    void SetOpen(bool on) { m_saved[kOpenOffset] = on ? 1 : 0; }
    bool IsKeptOpen() const { return m_saved[kKeptOpenOffset] != 0; }
    void SetKeptOpen(bool on) { m_saved[kKeptOpenOffset] = on ? 1 : 0; }
    bool IsDone() const { return m_saved[kDoneOffset] != 0; }
    bool IsReported() const { return m_saved[kReportedOffset] != 0; }
    void SetReported(bool on) { m_saved[kReportedOffset] = on ? 1 : 0; }
    int32_t GetDoneDay() const;

    // Done = flag. Setting it stamps the current village's day (without a
    // game-data root the day stays); clearing it makes the day 0.
    void SetDone(bool flag);
    // False when not done or without a root; else today - done day >= n,
    // taken in 32 bits and compared unsigned (a done day after today counts
    // as long ago).
    bool DoneAtLeastDaysAgo(uint32_t n) const;
    bool IsDoneToday() const;

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    // Id, the carried value, the four flag bytes and the done day of a
    // system-image record; bytes 14..31 and the run-time words stay.
    void ApplySystem(SaveSource record);

    std::span<const uint8_t, kSaveSize> SavedBytes() const { return m_saved; }

private:
    uint8_t m_saved[kSaveSize];
    [[maybe_unused]] int32_t m_runtime[2] = {};
};

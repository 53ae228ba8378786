#pragma once

#include "gamedata/SavedBytes.h"
#include "gamedata/progress/EventTimer.h"
#include "gamedata/progress/FlagBits.h"
#include "gamedata/progress/QuestProgress.h"

#include <cstdint>
#include <span>

// A village's calendar: the day counter, the time of day and its phase, the
// day on which each of 128 milestones first happened, the story flags and
// values, the quest progress and the event timer. The clock advances the day
// time; the game flow advances the day and the phase.
//
// Save form (27,168 bytes): the 288-byte head as it lies (reserved bytes
// included), the flags (4,288), the quest progress (22,592).
// System form (24,992 bytes, read only): a 160-byte head (day counter, phase,
// stamps 0..63, day time), the flags, the quest progress's system form.
class CVillageProgress
{
public:
    static constexpr int32_t kDayLengthMs = 1800000;
    static constexpr int32_t kHalfDayMs = 900000;
    static constexpr int32_t kStampCount = 128;
    static constexpr int32_t kSystemStampCount = 64;
    static constexpr int32_t kMaxDay = 32767;

    // Offsets in the saved head.
    enum Offset : uint32_t {
        kDayCounterOffset = 0,
        kPhaseOffset = 2,
        kStoryClearedOffset = 3,
        kStampsOffset = 4,
        kDayTimeOffset = 260,
        kMarkedTimeOffset = 264,
        kEndingDaysOverOffset = 268,
        kReservedOffset = 269,
        kHeadSize = 288,
    };
    static_assert(kStampsOffset + 2 * kStampCount == kDayTimeOffset);

    static constexpr uint32_t kQuestSaveSize = CQuestProgress::kSaveSize;
    static constexpr uint32_t kQuestSystemSize = CQuestProgress::kSystemSize;
    static constexpr uint32_t kFlagsOffset = kHeadSize;
    static constexpr uint32_t kQuestOffset = kFlagsOffset + CFlagBits::kSaveSize;
    static constexpr uint32_t kSaveSize = kQuestOffset + kQuestSaveSize;
    static constexpr uint32_t kSystemHeadSize = 160;
    static constexpr uint32_t kSystemDayTimeOffset = 132;
    static constexpr uint32_t kSystemQuestOffset = kSystemHeadSize + CFlagBits::kSaveSize;
    static constexpr uint32_t kSystemSize = kSystemQuestOffset + kQuestSystemSize;
    static_assert(kQuestOffset == 4576 && kSaveSize == 27168);
    static_assert(kSystemQuestOffset == 4448 && kSystemSize == 24992);

    // Milestones marked by code.
    static constexpr int32_t kStampNewGame = 0;
    static constexpr int32_t kStampResidents30 = 4;
    static constexpr int32_t kStampQuest = 53;
    static constexpr int32_t kStampSharedVillage = 54;
    static constexpr int32_t kStampDinner5 = 55;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CVillageProgress();
    virtual ~CVillageProgress();
    CVillageProgress(const CVillageProgress&) = delete;
    CVillageProgress& operator=(const CVillageProgress&) = delete;

    // The new game: day 1, phase 3 (day over), stamp 0 = 1, everything else 0.
    void Clear();

    int32_t GetDayCounter() const;
    int32_t GetPhase() const { return m_head[kPhaseOffset]; }
    void SetPhase(int32_t phase) { m_head[kPhaseOffset] = static_cast<uint8_t>(phase); }
    bool IsStoryCleared() const { return m_head[kStoryClearedOffset] != 0; }
    void SetStoryCleared() { m_head[kStoryClearedOffset] = 1; }
    bool IsEndingDaysOver() const { return m_head[kEndingDaysOverOffset] != 0; }
    void SetEndingDaysOver() { m_head[kEndingDaysOverOffset] = 1; }
    // 0 for an index outside 0..127.
    int32_t GetStamp(int32_t index) const;
    int32_t GetDayTime() const;
    int32_t GetMarkedTime() const;

    // Day counter - stamp; -1 for an index outside 0..127 or an unmarked one.
    int32_t DaysSince(int32_t index) const;
    // The first day counts: only an unmarked stamp 0..127 takes the day.
    void MarkDay(int32_t index);
    // Day + 1, staying at 32,767.
    void AdvanceDay();
    // Day time + ms, kept within 0..day length.
    void AddDayTime(int32_t ms);
    // The day change's reset (day and marked time 0).
    void ResetDayTime();
    void SetMarkedTime(int32_t ms);
    bool IsDayTimeUp() const { return GetDayTime() >= kDayLengthMs; }
    bool IsInEndingDays() const { return IsStoryCleared() && !IsEndingDaysOver(); }
    // Marks the stamp of the current village's resident count: 7 from 100,
    // 6 from 75, 5 from 50, 4 from 30; lower ones passed the same day stay
    // unmarked.
    void MarkResidentMilestone();
    // Stamp 53 for the first clear of quest 401-410 or 450-456.
    void MarkQuestMilestone(int32_t questId);

    CFlagBits& GetFlags() { return m_flags; }
    const CFlagBits& GetFlags() const { return m_flags; }
    CQuestProgress& GetQuestProgress() { return m_quests; }
    const CQuestProgress& GetQuestProgress() const { return m_quests; }
    CEventTimer& GetEventTimer() { return m_eventTimer; }
    const CEventTimer& GetEventTimer() const { return m_eventTimer; }

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // Day counter, phase, stamps 0..63 and day time, the flags, the quests'
    // system form; stamps 64..127, story cleared, marked time and ending days
    // over stay.
    void ReadSystem(SystemSource source);

private:
    void SetS16(uint32_t offset, int32_t v);
    void SetS32(uint32_t offset, int32_t v);
    int32_t GetS32(uint32_t offset) const;

    uint8_t m_head[kHeadSize] = {};
    CFlagBits m_flags;
    CQuestProgress m_quests;
    CEventTimer m_eventTimer;
};

// With a game-data root: sets or clears flag n of the current village's flag
// bits (nothing for n >= 1024).
void SetVillageFlagBit(uint32_t n, bool on);

#pragma once

#include <cstdint>
#include <span>

// Which cats were chosen to bring the player a gift (a list for single play
// and one for multiplayer play), how many gifts came, and the six GameRule
// tuning values of the choice (rows 30..35, taken at the new-game clear).
//
// Save form (64 bytes): s32 counter, s16[10] single-play list, s16[10]
// multiplayer list, 20 reserved bytes.
class CCatGiftRecord
{
public:
    static constexpr int32_t kListSize = 10;
    static constexpr int32_t kCandidateCount = 300;
    static constexpr int32_t kMaxCounter = 999999;
    static constexpr uint32_t kSaveSize = 64;
    static constexpr int32_t kFirstRuleRow = 30;
    static_assert(4 + 2 * 2 * kListSize + 20 == kSaveSize);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    enum Tuning : int32_t {
        kMinExperience = 0,
        kSingleCount,
        kMultiCount,
        kSingleChance,
        kMultiChance,
        kDayGap,
        kTuningCount,
    };

    // Tuning values -1, then Reset.
    CCatGiftRecord();
    // Last-stored byte 0, every candidate -1, counter 0, both lists -1.
    void Reset();
    // The new game: Reset, then the tuning values from GameRule rows 30..35
    // (a missing row leaves -1).
    void Clear();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    static bool IsValidSaved(SaveSource) { return true; }

    int32_t GetCounter() const { return m_counter; }
    void SetCounter(int32_t value) { m_counter = value; }
    // The list of play kind, entry i (0..9); -1 outside.
    int32_t GetChosen(bool multiplayer, int32_t i) const;
    void SetChosen(bool multiplayer, int32_t i, int32_t id);
    void ClearChosen(bool multiplayer);
    int32_t GetTuning(Tuning which) const { return m_tuning[which]; }
    void SetTuning(Tuning which, int32_t value) { m_tuning[which] = static_cast<int16_t>(value); }
    bool WasLastGiftStored() const { return m_lastStored != 0; }
    void SetLastGiftStored(bool stored) { m_lastStored = stored ? 1 : 0; }
    int32_t* Candidates() { return m_candidates; }

private:
    int32_t m_counter = 0;
    int16_t m_single[kListSize] = {};
    int16_t m_multi[kListSize] = {};
    uint8_t m_reserved[20] = {};
    int16_t m_tuning[kTuningCount] = {};
    uint8_t m_lastStored = 0;
    int32_t m_candidates[kCandidateCount] = {};
};

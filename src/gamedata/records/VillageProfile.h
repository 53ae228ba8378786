#pragma once

#include <cstdint>
#include <span>

class CCatRoster;
#include "gamedata/items/SpecialItemIdSet.h"
class CVillageDecorationRecord;

// The identity of a village: its name (Shift-JIS), the stage it has grown
// to and the one an event asked for, the day's condition, the guide and the
// four cats that represent it in shared play.
//
// Save form (64 bytes): name 0..16 (byte 16 always 0), daily condition 17,
// requested stage 18, applied stage 19, event flag 20, guide id u16 at 24,
// representative cats 4 x s16 at 28, zero elsewhere.
class CVillageProfile
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr uint32_t kSystemSize = 64;
    static constexpr uint32_t kSystemReadSize = 21;
    static constexpr uint32_t kNameSize = 17;
    static constexpr int32_t kMaxStage = 3;
    static constexpr int32_t kRepresentativeCount = 4;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CVillageProfile();

    // The new-game state: stage 0 (its action run on decoration), a guide
    // drawn from the game's random source, the default name or message 964
    // of message file 0.
    void Clear(CVillageDecorationRecord& decoration, CDecorationItemSet& decorations);

    // At most 16 bytes of text, zero after them; byte 16 is 0.
    void SetName(const char* text);
    const char* GetName() const { return reinterpret_cast<const char*>(m_bytes); }

    int32_t GetDailyCondition() const { return m_bytes[17]; }
    void SetDailyCondition(int32_t value);
    // 0..4 by the weights 10, 20, 40, 20, 10.
    void RollDailyCondition();

    int32_t GetRequestedStage() const { return static_cast<int8_t>(m_bytes[18]); }
    int32_t GetAppliedStage() const { return static_cast<int8_t>(m_bytes[19]); }
    // The event command's raise: one stage more, never past 3 (a stage past
    // 3 has no action and fails the saved check).
    void RaiseRequestedStage();
    // The facility shop's stage purchase: stored as it is.
    void SetRequestedStage(int32_t stage) { m_bytes[18] = static_cast<uint8_t>(stage); }
    // When the applied stage differs: takes the requested one and runs its
    // action on decoration.
    void ApplyStage(CVillageDecorationRecord& decoration, CDecorationItemSet& decorations);

    bool GetEventFlag() const { return m_bytes[20] != 0; }
    void SetEventFlag(bool on) { m_bytes[20] = on ? 1 : 0; }

    int32_t GetGuideId() const;
    // Entry 0..3; -1 outside.
    int32_t GetRepresentativeCat(int32_t index) const;
    // Up to four of roster's used records (Character row present, not the
    // guide, state 3, effective kind 3) in random order (generator 2); the
    // other entries -1.
    void PickRepresentativeCats(CCatRoster& roster);

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // Name, daily condition, both stages and the event flag.
    void ReadSystem(SaveSource source);
    // A named, terminated name, a condition below 5 and stages 0..3.
    static bool IsValidSaved(SaveSource source);

private:
    void SetRepresentativeCat(int32_t index, int32_t catId);
    void RunStageAction(int32_t stage, CVillageDecorationRecord& decoration, CDecorationItemSet& decorations);

    uint8_t m_bytes[kSaveSize] = {};
};

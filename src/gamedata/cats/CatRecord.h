#pragma once

#include "gamedata/cats/CatTalkMemory.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CCharacterRow;
class CCatRoster;

// Village states of a cat.
enum CatState : int8_t {
    kCatOutside = 0,
    kCatApplicant = 1,
    kCatJoining = 2,  // resident at the next day change
    kCatResident = 3,
    kCatArriving = 4,  // hired; comes at the next day change
};

// What the village remembers of one cat (or of the player's own character,
// id 0). Its first 172 bytes are saved as they lie, so they are kept as one
// byte block with named little-endian accessors at fixed offsets; the rest is
// run-time state. Records live in their roster and are never copied.
//
// Full form (192 bytes): the saved block, then the talk memory's 20 bytes.
// Compact form (144 bytes, read only): the block's first 128 bytes' layout,
// then the 16-byte compact talk memory.
class CCatRecord
{
public:
    static constexpr uint32_t kBlockSize = 172;
    static constexpr uint32_t kSaveSize = kBlockSize + CCatTalkMemory::kSaveSize;
    static constexpr uint32_t kCompactBlockSize = 128;
    static constexpr uint32_t kCompactSize = kCompactBlockSize + CCatTalkMemory::kCompactSize;
    static_assert(kSaveSize == 192 && kCompactSize == 144);

    static constexpr int32_t kJobCount = 15;
    static constexpr int32_t kRecencyCount = 11;
    static constexpr int32_t kEventTalkCount = 5;
    static constexpr int32_t kKeptByteCount = 10;
    static constexpr int32_t kBehaviourByteCount = 4;
    static constexpr int32_t kFreeSpot = 999999;
    static constexpr int32_t kMaxCatId = 10000;

    // Offsets in the saved block.
    enum Offset : uint32_t {
        kIdOffset = 0,
        kSpotOffset = 4,
        kCastRowOffset = 8,
        kCastFileSlotOffset = 12,
        kMapIdOffset = 14,
        kMoodOffset = 16,
        kRoleGroupKeyOffset = 20,
        kRecencyOffset = 24,
        kFatigueOffset = 36,
        kExperienceOffset = 40,
        kStateOffset = 44,
        kUnmetOffset = 45,
        kTalkStepOffset = 46,
        kWorkplaceOffset = 47,
        kJoinDayOffset = 48,
        kWorkplaceOrderOffset = 50,
        kCertifiedOffset = 52,
        kKeptBytesOffset = 53,
        kChiefOffset = 63,
        kMasterOffset = 64,
        kCastTodayOffset = 65,
        kByte66Offset = 66,
        kByte67Offset = 67,
        kHeldItemIdOffset = 68,
        kHeldItemValueOffset = 70,
        kHeldItemDayOffset = 72,
        kRequestByteOffset = 74,
        kTalkCursorOffset = 75,
        kEventTalksOffset = 76,
        kCultureIdOffset = 96,
        kInteractFlagAOffset = 98,
        kInteractFlagBOffset = 99,
        kPositionOffset = 100,
        kFacingOffset = 112,
        kPresenceOffset = 116,
        kAskLockOffset = 117,
        kCarriedOffset = 118,
        kTalkTopicValueOffset = 120,
        kJoinOrderOffset = 122,
        kTalkOffOffset = 124,
        kCultureStageOffset = 125,
        kQuestsJoinedOffset = 126,
        kJobPointsOffset = 128,
        kCertPendingOffset = 158,
        kGiftReadyOffset = 159,
        kLastGiftDayOffset = 160,
        kPreviousMasterOffset = 162,
        kBodyModeOffset = 163,
        kOutfitFlagOffset = 164,
    };
    static_assert(kRecencyOffset + kRecencyCount + 1 == kFatigueOffset);
    static_assert(kEventTalksOffset + 4 * kEventTalkCount == kCultureIdOffset);
    static_assert(kJobPointsOffset + 2 * kJobCount == kCertPendingOffset);
    static_assert(kOutfitFlagOffset + 1 + 7 == kBlockSize);

    CCatRecord();
    ~CCatRecord() { Clear(); }
    CCatRecord(const CCatRecord&) = delete;
    CCatRecord& operator=(const CCatRecord&) = delete;

    // The saved block at its Clear values, the run-time state reset (culture
    // bits and mood, swapped-out, in-role-group, saved mood and emotion stay).
    void Clear();
    // A fresh record for Character row id; a missing row leaves it cleared.
    void InitFromRow(int32_t id, const CCharacterRow& row);

    // The day change's refresh of a cat that stands for an imported cat:
    // false without a row, an import link or a cat holding data; a swapped-
    // out record goes outside. A new import rebuilds the record at the
    // import's workplace, after the cats already listed there. True when the
    // cat is (again) a resident.
    bool RefreshImported(CCatRoster& roster);
    // A card guest is rebuilt while its guest-card slot holds a card (true)
    // and is never resident; false without a row or a card link.
    bool RefreshCardGuest();
    // Row id exists, has a card link and that guest-card slot is empty.
    static bool IsCardGuestAbsent(int32_t id);
    // The other record's saved block but the cat id, and its talk memory's
    // saved bytes.
    void CopySavedFrom(const CCatRecord& other);
    bool IsSwappedOut() const { return m_swappedOut != 0; }
    void SetSwappedOut(bool on) { m_swappedOut = on ? 1 : 0; }

    // The cat's effective Character kind: the row's kind byte, or 2 for a row
    // whose imported cat or guest card is missing; -1 without a row.
    static int32_t EffectiveKind(const CCharacterRow& row);
    int32_t GetEffectiveKind() const;

    // Stores state; the first entry into state 3 also stamps join order and
    // join day (from the current village) once.
    void SetState(int32_t state);
    // Outside multiplayer: stores the flag and passes it along the partner
    // chain of kind-2 cats, stopping at a cat already visited.
    void SetUnmet(bool unmet);
    bool IsPresent() const;
    void SetPresence(bool present) { SetS8(kPresenceOffset, present ? 1 : -1); }
    bool CanBeAsked() const;
    bool IsTalkable() const;

    // Stores the map and the spot (see SetSpot); with countVisit the current
    // village counts a visit of the map.
    void SetLocation(int32_t mapId, int32_t spot, bool countVisit);
    // A spot other than 999999 is also the last spot and clears the body mode.
    void SetSpot(int32_t spot);
    // All five event talk ids -1, cursor 0.
    void ClearEventTalks();
    // Index 0..4 (others ignored); moves the cursor to a held entry when the
    // one at the cursor is empty.
    void SetEventTalk(int32_t index, int32_t talkId);
    // From the entry after the cursor round to the cursor's own: the first
    // index holding a talk id; -1 when none.
    int32_t FindNextTalkSlot() const;
    int32_t GetCurrentTalkId() const;
    // Moves the cursor to FindNextTalkSlot when there is one.
    void AdvanceTalkCursor();

    // The talk step through the talk ids of the cast row (row offsets 4, 8,
    // .., 24 for steps 1..6): the step moves on while the next step's id is
    // not -1; 0 without a cast row, a negative or an above-4 step as it is.
    int32_t PeekNextTalkStep() const;
    int32_t AdvanceTalkStep();
    // The cast row's talk id of step 1..6; -1 for other steps or without a
    // cast row.
    int32_t GetCastTalkId(int32_t step) const;

    // The culture display: bit 0 armed, bit 1 playing, bits 2-4 blocked
    // (set and cleared together by event actions and requests). In the
    // ending days no culture is armed and every culture is blocked.
    void SetCultureArmed(bool on);
    void SetCulturePlaying(bool on);
    void SetCultureBlocked(bool on);
    bool IsCultureArmed() const;
    bool IsCulturePlaying() const;
    bool IsCultureBlocked() const;
    // A cast row, no event talk waiting, the day phase and not blocked.
    bool CanShowCulture() const;
    // The mood drawn from the culture's entry of the cat's stage; -1 none.
    int32_t GetCultureMood() const { return m_cultureMood; }
    // Shows the culture's mood on the character and arms its motion (or the
    // cast row's mood when the culture cannot show); true when armed.
    bool ArmCulture();
    // An armed culture plays its entry's start emotion; true when it did.
    bool StartCultureMotion();
    // After a talk, an event step or a scene change: the character in line
    // with the record (a playing culture armed again with its loop
    // emotion); true when that re-arming happened.
    bool ApplyFieldAction();
    // The character's mood and emotion kept across a scene, and put back.
    void SaveMood();
    void RestoreMood();

    // The four Character row bytes at 70-73 when the row exists.
    void ResetParamBytes();
    // Flag 1 sets behaviour byte 0 to 51.
    void OverrideBehaviourByte(int32_t flag);
    void ReleaseBodyMode();
    // The item and value, and the current village's day as the item day.
    void SetHeldItem(int32_t itemId, uint16_t value);
    bool IsImportedKindA() const;
    bool IsImportedKindB() const;
    // The workplace's JobParam title base, else the row's, + 80,000; -1.
    int32_t GetJobTitleMessageId() const;

    // Experience and job points. Adding experience caps it at 999 (9,999
    // once the current village's story is cleared) and, with checkMedals,
    // runs the experience medal checks. Job points stay within 0..9,999.
    // Jobs outside 0..14 are ignored.
    void AddExperience(int32_t amount, bool checkMedals);
    // 0..9 of the experience read as a signed 16-bit value.
    int32_t GetLevel() const;
    // The level's title: message 900 + level (at most 909) of message slot
    // 0; null when the bank does not hold it.
    const char* GetLevelTitle() const;
    void AddJobPoints(int32_t job, int32_t delta);
    // The job level of the cat's points in job / of a points value; 0 for 0
    // points or less.
    int32_t GetJobLevel(int32_t job) const;
    static int32_t JobLevelOfPoints(int32_t points);
    static bool IsJobLevelAbove1(int32_t points);
    bool IsJobLevelAbove1ForJob(int32_t job) const;
    // 0..100 from the job level's threshold to the next.
    int32_t GetJobProgressPercent(int32_t job) const;
    // The 15 job scores: points first, then the row's starting points, then
    // the cat's own order of its jobs, then the row's s16 at 50 (smaller is
    // better); 0 for jobs without points. All 0 without a row.
    void ComputeJobScores(int64_t out[kJobCount]) const;
    void UpdateJobScores() { ComputeJobScores(m_jobScores); }
    // The job of the greatest score, the lowest among equals; -1 when all
    // scores are 0.
    int32_t GetBestJob() const;
    // The last UpdateJobScores value; 0 outside 0..14.
    int64_t GetJobScore(int32_t job) const { return InRange(job, kJobCount) ? m_jobScores[job] : 0; }
    // Makes the cat the most recent of its roster at the job's recency slot
    // (or the experience's): the ranks of one slot form a block ending at
    // 255, the oldest holding 255. When 255 other cats are ranked already,
    // the oldest loses its rank (0) to make room.
    void TouchJobRecency(int32_t job);
    void TouchExperienceRecency();
    // The work stat: for a workplace 0..14 with a JobParam row the partner
    // stat (not the alternative), else the Character row's s16 at 26 (the
    // imported cat's value for an imported row); -1 without a row.
    int32_t GetWorkStatValue() const;

    void Write(uint8_t* out) const;
    void Read(const uint8_t* in);
    void ReadCompact(const uint8_t* in);
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetCompactSize() { return kCompactSize; }
    // Range checks of one full form; false at the first that fails.
    static bool IsValidSaved(const uint8_t* in);

    // Saved fields.
    int32_t GetId() const { return GetS32(kIdOffset); }
    int32_t GetSpot() const { return GetS32(kSpotOffset); }
    int32_t GetCastRowId() const { return GetS32(kCastRowOffset); }
    void SetCastRowId(int32_t v) { SetS32(kCastRowOffset, v); }
    int32_t GetCastFileSlot() const { return GetS16(kCastFileSlotOffset); }
    void SetCastFileSlot(int32_t v) { SetS16(kCastFileSlotOffset, v); }
    int32_t GetMapId() const { return GetS16(kMapIdOffset); }
    int32_t GetMood() const { return GetS32(kMoodOffset); }
    void SetMood(int32_t v) { SetS32(kMoodOffset, v); }
    int32_t GetRoleGroupKey() const { return GetS32(kRoleGroupKeyOffset); }
    void SetRoleGroupKey(int32_t v) { SetS32(kRoleGroupKeyOffset, v); }
    // i 0..10; 0 outside.
    uint8_t GetRecencyRank(int32_t i) const { return InRange(i, kRecencyCount) ? m_block[kRecencyOffset + i] : 0; }
    void SetRecencyRank(int32_t i, uint8_t v)
    {
        if (InRange(i, kRecencyCount))
            m_block[kRecencyOffset + i] = v;
    }
    int32_t GetFatigue() const { return GetS32(kFatigueOffset); }
    void SetFatigue(int32_t v) { SetS32(kFatigueOffset, v); }
    int32_t GetExperience() const { return GetS32(kExperienceOffset); }
    void SetExperience(int32_t v) { SetS32(kExperienceOffset, v); }
    int32_t GetState() const { return GetS8(kStateOffset); }
    bool IsResident() const { return GetState() == kCatResident; }
    bool IsUnmet() const { return m_block[kUnmetOffset] != 0; }
    int32_t GetTalkStep() const { return GetS8(kTalkStepOffset); }
    void SetTalkStep(int32_t v) { SetS8(kTalkStepOffset, v); }
    // As stored: -1..14 when valid, anything after a malformed load.
    int32_t GetWorkplace() const { return GetS8(kWorkplaceOffset); }
    void SetWorkplace(int32_t v) { SetS8(kWorkplaceOffset, v); }
    int32_t GetJoinDay() const { return GetS16(kJoinDayOffset); }
    int32_t GetWorkplaceOrder() const { return GetS16(kWorkplaceOrderOffset); }
    void SetWorkplaceOrder(int32_t v) { SetS16(kWorkplaceOrderOffset, v); }
    bool IsCertified() const { return m_block[kCertifiedOffset] != 0; }
    void SetCertified(bool v) { m_block[kCertifiedOffset] = v ? 1 : 0; }
    // The ten bytes at 53-62 that are kept and saved; i 0..9.
    uint8_t GetKeptByte(int32_t i) const { return InRange(i, kKeptByteCount) ? m_block[kKeptBytesOffset + i] : 0; }
    void SetKeptByte(int32_t i, uint8_t v)
    {
        if (InRange(i, kKeptByteCount))
            m_block[kKeptBytesOffset + i] = v;
    }
    bool IsChief() const { return m_block[kChiefOffset] != 0; }
    void SetChief(bool v) { m_block[kChiefOffset] = v ? 1 : 0; }
    bool IsMaster() const { return m_block[kMasterOffset] != 0; }
    void SetMaster(bool v) { m_block[kMasterOffset] = v ? 1 : 0; }
    bool IsCastToday() const { return m_block[kCastTodayOffset] != 0; }
    void SetCastToday(bool v) { m_block[kCastTodayOffset] = v ? 1 : 0; }
    uint8_t GetByte66() const { return m_block[kByte66Offset]; }
    void SetByte66(uint8_t v) { m_block[kByte66Offset] = v; }
    uint8_t GetByte67() const { return m_block[kByte67Offset]; }
    void SetByte67(uint8_t v) { m_block[kByte67Offset] = v; }
    int32_t GetHeldItemId() const { return GetS16(kHeldItemIdOffset); }
    uint16_t GetHeldItemValue() const { return GetU16(kHeldItemValueOffset); }
    int32_t GetHeldItemDay() const { return GetS16(kHeldItemDayOffset); }
    // The held item, its value and day are also the feeding record (last
    // item fed, fed mark, day last fed): a kind-2 cat and its partner copy
    // it to each other as it stands.
    void SetFeedingRecord(int32_t itemId, uint16_t value, int32_t day);
    uint8_t GetRequestByte() const { return m_block[kRequestByteOffset]; }
    void SetRequestByte(uint8_t v) { m_block[kRequestByteOffset] = v; }
    // As stored: 0..4 when valid; users bound it.
    int32_t GetTalkCursor() const { return GetS8(kTalkCursorOffset); }
    // i 0..4; -1 outside.
    int32_t GetEventTalkId(int32_t i) const
    {
        return InRange(i, kEventTalkCount) ? GetS32(kEventTalksOffset + 4 * static_cast<uint32_t>(i)) : -1;
    }
    int32_t GetCultureId() const { return GetS16(kCultureIdOffset); }
    // Both culture setters also drop the culture mood and every culture bit:
    // the display starts again from the new culture or stage.
    void SetCultureId(int32_t v)
    {
        ResetCultureDisplay();
        SetS16(kCultureIdOffset, v);
    }
    bool GetInteractFlagA() const { return m_block[kInteractFlagAOffset] != 0; }
    void SetInteractFlagA(bool v) { m_block[kInteractFlagAOffset] = v ? 1 : 0; }
    bool GetInteractFlagB() const { return m_block[kInteractFlagBOffset] != 0; }
    void SetInteractFlagB(bool v) { m_block[kInteractFlagBOffset] = v ? 1 : 0; }
    // Axis 0..2 (x, y, z); 0 outside.
    float GetPosition(int32_t axis) const;
    void SetPosition(float x, float y, float z);
    float GetFacing() const { return GetF32(kFacingOffset); }
    void SetFacing(float v) { SetF32(kFacingOffset, v); }
    int32_t GetPresenceOverride() const { return GetS8(kPresenceOffset); }
    bool GetAskLock() const { return m_block[kAskLockOffset] != 0; }
    void SetAskLock(bool v) { m_block[kAskLockOffset] = v ? 1 : 0; }
    int32_t GetCarriedCharacter() const { return GetS16(kCarriedOffset); }
    void SetCarriedCharacter(int32_t v) { SetS16(kCarriedOffset, v); }
    int32_t GetTalkTopicValue() const { return GetS16(kTalkTopicValueOffset); }
    void SetTalkTopicValue(int32_t v) { SetS16(kTalkTopicValueOffset, v); }
    int32_t GetJoinOrder() const { return GetS16(kJoinOrderOffset); }
    bool GetTalkOff() const { return m_block[kTalkOffOffset] != 0; }
    void SetTalkOff(bool v) { m_block[kTalkOffOffset] = v ? 1 : 0; }
    // As stored: 0..2 when valid; users bound it.
    int32_t GetCultureStage() const { return m_block[kCultureStageOffset]; }
    // The unsigned byte value, capped at 2.
    void SetCultureStage(int32_t v)
    {
        ResetCultureDisplay();
        const uint8_t stage = static_cast<uint8_t>(v);
        m_block[kCultureStageOffset] = stage < 2 ? stage : uint8_t{2};
    }
    int32_t GetQuestsJoined() const { return GetS16(kQuestsJoinedOffset); }
    void SetQuestsJoined(int32_t v) { SetS16(kQuestsJoinedOffset, v); }
    // Job 0..14; 0 outside.
    int32_t GetJobPoints(int32_t job) const
    {
        return InRange(job, kJobCount) ? GetS16(kJobPointsOffset + 2 * static_cast<uint32_t>(job)) : 0;
    }
    void SetJobPoints(int32_t job, int32_t v)
    {
        if (InRange(job, kJobCount))
            SetS16(kJobPointsOffset + 2 * static_cast<uint32_t>(job), v);
    }
    bool IsCertificationPending() const { return m_block[kCertPendingOffset] != 0; }
    void SetCertificationPending(bool v) { m_block[kCertPendingOffset] = v ? 1 : 0; }
    bool IsGiftReady() const { return m_block[kGiftReadyOffset] != 0; }
    void SetGiftReady() { m_block[kGiftReadyOffset] = 1; }
    void ClearGiftReady() { m_block[kGiftReadyOffset] = 0; }
    int32_t GetLastGiftDay() const { return GetS16(kLastGiftDayOffset); }
    void SetLastGiftDay(int32_t v) { SetS16(kLastGiftDayOffset, v); }
    bool GetPreviousMaster() const { return m_block[kPreviousMasterOffset] != 0; }
    void SetPreviousMaster(bool v) { m_block[kPreviousMasterOffset] = v ? 1 : 0; }
    uint8_t GetBodyModeFlag() const { return m_block[kBodyModeOffset]; }
    void SetBodyModeFlag(uint8_t v) { m_block[kBodyModeOffset] = v; }
    // Set by an event: the map of the cat's job shows it in its work
    // costume.
    uint8_t GetOutfitFlag() const { return m_block[kOutfitFlagOffset]; }
    void SetOutfitFlag(uint8_t v) { m_block[kOutfitFlagOffset] = v; }

    // Run-time fields.
    bool GetTalkMark() const { return m_talkMark != 0; }
    void SetTalkMark(bool v) { m_talkMark = v ? 1 : 0; }
    // 1 while the cat's character lies where it was thrown; its next spawn
    // gives the mark back to the character's hit body.
    uint8_t GetThrownByte() const { return m_thrown; }
    void SetThrownByte(uint8_t v) { m_thrown = v; }
    // A cat the event scripts hold keeps its thrown byte.
    void ResetHitFlagUnlessHeld()
    {
        if (m_holdFlags == 0)
            m_thrown = 0;
    }
    // What the event scripts set on a cat for the day: two hold flags, the
    // not-carryable flag (the Character row's lift and carry bytes stay as
    // they are) and the work-assigned byte; the ceremony byte a ceremony
    // sets on its cat, which keeps it out of the meal and reading scenes.
    // None is saved.
    bool IsInCeremony() const { return m_ceremony != 0; }
    void SetInCeremony(bool v) { m_ceremony = v ? 1 : 0; }
    bool GetHoldFlag(int32_t which) const { return (m_holdFlags & (which == 0 ? 1 : 2)) != 0; }
    void SetHoldFlag(int32_t which, bool v)
    {
        const uint8_t bit = which == 0 ? 1 : 2;
        m_holdFlags = static_cast<uint8_t>(v ? (m_holdFlags | bit) : (m_holdFlags & ~bit));
    }
    bool IsNotCarryable() const { return m_notCarryable != 0; }
    void SetNotCarryable(bool v) { m_notCarryable = v ? 1 : 0; }
    bool IsWorkAssigned() const { return m_workAssigned != 0; }
    void SetWorkAssigned(bool v) { m_workAssigned = v ? 1 : 0; }
    bool IsOrdinaryKind() const { return m_ordinaryKind != 0; }
    bool IsInRoleGroup() const { return m_inRoleGroup != 0; }
    void SetInRoleGroup(bool v) { m_inRoleGroup = v ? 1 : 0; }
    int32_t GetLastSpot() const { return m_lastSpot; }
    int32_t GetSavedMood() const { return m_savedMood; }
    int32_t GetSavedEmotion() const { return m_savedEmotion; }
    // i 0..3; 255 outside.
    uint8_t GetBehaviourByte(int32_t i) const { return InRange(i, kBehaviourByteCount) ? m_behaviour[i] : 255; }
    int32_t GetPreviousWorkplace() const { return m_previousWorkplace; }
    void SetPreviousWorkplace(int32_t v) { m_previousWorkplace = v; }
    CCatTalkMemory& GetTalkMemory() { return m_talk; }
    const CCatTalkMemory& GetTalkMemory() const { return m_talk; }

private:
    friend class CCatRoster;

    static bool InRange(int32_t i, int32_t count) { return i >= 0 && i < count; }
    int32_t GetS8(uint32_t offset) const { return static_cast<int8_t>(m_block[offset]); }
    int32_t GetS16(uint32_t offset) const;
    uint16_t GetU16(uint32_t offset) const;
    int32_t GetS32(uint32_t offset) const;
    float GetF32(uint32_t offset) const;
    void SetS8(uint32_t offset, int32_t v) { m_block[offset] = static_cast<uint8_t>(v); }
    void SetS16(uint32_t offset, int32_t v);
    void SetS32(uint32_t offset, int32_t v);
    void SetF32(uint32_t offset, float v);
    // The cast row of the cast file slot and row id; empty without one.
    CParamRowView CastRow() const;
    void ShowCastMood() const;
    void ResetCultureDisplay()
    {
        m_cultureMood = -1;
        m_cultureBits = 0;
    }
    // The cursor as an index 0..4 (0 for a malformed stored value).
    int32_t BoundedCursor() const;
    void SetJoinData();
    void TouchRecency(int32_t index);
    void SetImportedWork(const CCharacterRow& row);

    uint8_t m_block[kBlockSize] = {};
    uint8_t m_talkMark = 0;
    uint8_t m_thrown = 0;
    uint8_t m_holdFlags = 0;
    uint8_t m_notCarryable = 0;
    uint8_t m_workAssigned = 0;
    uint8_t m_ceremony = 0;
    uint8_t m_ordinaryKind = 0;
    uint8_t m_cultureBits = 0;
    int16_t m_cultureMood = -1;
    uint8_t m_swappedOut = 0;
    uint8_t m_inRoleGroup = 0;
    int32_t m_lastSpot = -1;
    int32_t m_savedMood = -1;
    int32_t m_savedEmotion = -1;
    int64_t m_jobScores[kJobCount] = {};
    uint8_t m_behaviour[kBehaviourByteCount] = {255, 255, 255, 255};
    int32_t m_previousWorkplace = -1;
    CCatTalkMemory m_talk;
};

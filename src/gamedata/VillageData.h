#pragma once

#include "gamedata/VillageCore.h"
#include "gamedata/progress/VillageProgress.h"
#include "gamedata/records/VillageCultureRecord.h"

#include <cstdint>
#include <span>

// One whole village: its core (cats, facilities, village records, keyed
// maps), its progress (calendar and flags) and its culture record.
//
// Save form (111,428 bytes): core form (84,228) at 0, progress form (27,168)
// at 84,228, culture record form (32) at 111,396.
class CVillageData : public CVillageCore
{
public:
    static constexpr uint32_t kCoreSaveSize = CVillageCore::kSaveSize;
    static constexpr uint32_t kCoreHeadSize = 64;  // the visited maps
    static constexpr uint32_t kProgressSaveSize = CVillageProgress::kSaveSize;
    static constexpr uint32_t kCoreOffset = 0;
    static constexpr uint32_t kProgressOffset = kCoreOffset + kCoreSaveSize;
    static constexpr uint32_t kCultureOffset = kProgressOffset + kProgressSaveSize;
    static constexpr uint32_t kSaveSize = kCultureOffset + CVillageCultureRecord::kSaveSize;
    static_assert(kProgressOffset == 84228 && kCultureOffset == 111396 && kSaveSize == 111428);

    // The older form: core, progress and culture record, then 128 bytes
    // nothing reads.
    static constexpr uint32_t kSystemProgressOffset = CVillageCore::kSystemSize;
    static constexpr uint32_t kSystemCultureOffset = kSystemProgressOffset + CVillageProgress::kSystemSize;
    static constexpr uint32_t kSystemSize = kSystemCultureOffset + CVillageCultureRecord::kSystemSize + 128;
    static_assert(kSystemCultureOffset == 59844 && kSystemSize == 60004);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }

    // Init hooks of the block's records (CGameData::InitVillage).
    void Init() { CVillageCore::Init(); }
    // Release hooks, before the block is destroyed (CGameData::ReleaseVillage).
    void Release() { CVillageCore::Release(); }
    // The clear hooks: the block's new-game state. The growth record's day
    // stamp of level 0 is marked once the progress is cleared (marked before,
    // the progress's clear would wipe it).
    void Clear();

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SystemSource source);
    // Copies other's visited maps over this block's: the one part of the
    // host's own village that shared play keeps.
    void CopyCoreHeadFrom(const CVillageData& other);

    // Range checks of a received village's save form: every member form of
    // the core (the progress and culture forms are not checked).
    static bool IsValidSaved(SaveSource source);

    // The day's commit of the profile's requested stage: its action on the
    // decoration record, and the day stamp of stage 1, 2 or 3.
    void ApplyProfileStage();
    // The day's commit of every pending level, in this order: the ten
    // facilities, the growth record, the look and race-course records, the
    // profile's stage, the day-state, event-level and special-building
    // records, the kitchen's grades.
    void CommitPendingLevels();

    CVillageProgress& GetProgress() { return m_progress; }
    const CVillageProgress& GetProgress() const { return m_progress; }
    int32_t GetDayCounter() const { return m_progress.GetDayCounter(); }
    int32_t GetPhase() const { return m_progress.GetPhase(); }
    CVillageCultureRecord& GetCultureRecord() { return m_culture; }
    const CVillageCultureRecord& GetCultureRecord() const { return m_culture; }

private:
    CVillageProgress m_progress;
    CVillageCultureRecord m_culture;
};

// The current village's item holder of a collection-point group: group 0
// the event boxes (32), 3 the collection points (64), 4 the village item
// slots (32); null for groups 1, 2 and others, an index out of range or no
// current village.
CItemHolder* GetVillageHolder(int32_t group, int32_t index);

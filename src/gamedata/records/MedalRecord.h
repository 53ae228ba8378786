#pragma once

#include "gamedata/records/PendingEntryRecord.h"

using CMedalEntry = CPendingEntry;

// The medals of GMedal.param (table 87), one entry per row (at most 256):
// pending once their condition is met, marked once awarded. Row fields: s16
// reward item at 2, u8 kind (0 or 1) at 4, u8 condition key at 5, s16
// reward count at 6, s32 announcement entry at 8, s16 priority at 12, u16
// announcement talk file at 14 (cats 100 and 1150 announce kinds 0 and 1).
class CMedalRecord : public CPendingEntries<256>
{
public:
    static constexpr int32_t kTableKey = 87;
    static constexpr uint32_t kRewardItemOffset = 2;
    static constexpr uint32_t kKindOffset = 4;
    static constexpr uint32_t kConditionKeyOffset = 5;
    static constexpr uint32_t kRewardCountOffset = 6;
    static constexpr uint32_t kAnnouncementOffset = 8;
    static constexpr uint32_t kPriorityOffset = 12;
    static constexpr uint32_t kTalkFileOffset = 14;
    static_assert(kSaveSize == 2048);

    CMedalRecord() : CPendingEntries<256>(kTableKey, kPriorityOffset, -1, kKindOffset) {}

    // The record's head word: the cat the medal select screen picked last.
    // It is kept beside the entries, never over entry 0, and not saved.
    int32_t GetHeadWord() const { return m_headWord; }
    void SetHeadWord(int32_t catId) { m_headWord = catId; }

    // The pending, unmarked medal of that kind with the highest priority;
    // null when none.
    CMedalEntry* FindTopPendingKind0() { return EntryAt(FindTop(0)); }
    CMedalEntry* FindTopPendingKind1() { return EntryAt(FindTop(1)); }
    // Every entry whose row has this condition key becomes pending (its
    // marked flag stays). Rows are found by the entry's own id, as the clear
    // gave it; the walk stops at the first entry without a row.
    void SetByConditionKey(int32_t key)
    {
        const int32_t count = GetCount();
        for (int32_t i = 0; i < count; ++i) {
            const CParamRowView row = GetRow(i);
            if (!row)
                return;
            if (row.U8(kConditionKeyOffset) == key)
                SetState(i, 1);
        }
    }

private:
    int32_t m_headWord = 0;
};

// The medal checks: each measures one goal of the current village (or of the
// game data) and, once it is reached, makes the medals of its key pending. A
// check never clears a medal. Each does nothing without game data.
void CheckMedalResidents(CMedalRecord& medals);
void CheckMedalExperience(CMedalRecord& medals);
void CheckMedalNativeLevels(CMedalRecord& medals);
void CheckMedalCultureShocks(CMedalRecord& medals);
// Quest 418 done; then the main and group-2 quest checks.
void CheckMedalQuestLine(CMedalRecord& medals);
void CheckMedalQuestsMain(CMedalRecord& medals);
void CheckMedalQuestsKind2(CMedalRecord& medals);
void CheckMedalVillageQuests(CMedalRecord& medals);
void CheckMedalNotedItems(CMedalRecord& medals);
// The facility medals: facilities 5..9 used often, all built, all at level
// 6; the special building at its level.
void CheckMedalFacilityUse(CMedalRecord& medals);
void CheckMedalFacilitiesBuilt(CMedalRecord& medals);
void CheckMedalFacilitiesMaxed(CMedalRecord& medals);
void CheckMedalGifts(CMedalRecord& medals);
void CheckMedalAlbum(CMedalRecord& medals);
void CheckMedalMoney(CMedalRecord& medals);
void CheckMedalDecorations(CMedalRecord& medals);
void CheckMedalRaceResults(CMedalRecord& medals);
void CheckMedalSpecialLevel(CMedalRecord& medals);

#pragma once

#include "gamedata/progress/QuestProgressEntry.h"

#include <cstdint>
#include <span>

// The village's quest progress: one entry for every row of Quest.param (key
// 31) and of VillageQuest.param (key 55), in table order, as of the last
// clear; the five tagged quests; and the village quests opened today by kind.
// It opens the next quests of a group when one is done.
//
// Save form (22,592 bytes): the 64-byte header (five s32 tagged ids, -1
// free; s16 20 the village-quest row count and s16 22 the quest row count at
// the last clear, not capped; zero), then 192 quest slots and 512 village-
// quest slots of 32 bytes. Slots at or beyond the entry counts are neither
// written nor read: the counts come from the tables at the clear, not from
// the save.
// System form (20,544 bytes, read only): the tagged ids, then 77 quest and
// 182 village-quest records applied by id.
class CQuestProgress
{
public:
    static constexpr uint32_t kHeaderSize = 64;
    static constexpr uint32_t kEntrySize = CQuestProgressEntry::kSaveSize;
    static constexpr uint32_t kQuestCapacity = 192;
    static constexpr uint32_t kVillageQuestCapacity = 512;
    static constexpr uint32_t kTagCount = 5;
    static constexpr uint32_t kVillageQuestRowCountOffset = 20;
    static constexpr uint32_t kQuestRowCountOffset = 22;
    static constexpr uint32_t kQuestsOffset = kHeaderSize;
    static constexpr uint32_t kVillageQuestsOffset = kQuestsOffset + kQuestCapacity * kEntrySize;
    static constexpr uint32_t kSaveSize = kVillageQuestsOffset + kVillageQuestCapacity * kEntrySize;
    static constexpr uint32_t kSystemQuestSlots = 128;
    static constexpr uint32_t kSystemSize = kHeaderSize + (kSystemQuestSlots + kVillageQuestCapacity) * kEntrySize;
    static constexpr uint32_t kSystemQuestRecords = 77;
    static constexpr uint32_t kSystemVillageQuestRecords = 182;
    static_assert(kSaveSize == 22592 && kSystemSize == 20544);
    static_assert(kHeaderSize + (kSystemQuestRecords + kSystemVillageQuestRecords) * kEntrySize <= kSystemSize);
    static constexpr int32_t kVillageQuestKinds = 4;

    static constexpr int32_t kQuestTableKey = 31;
    static constexpr int32_t kVillageQuestTableKey = 55;
    // Quest.param row bytes the rules read.
    static constexpr uint32_t kGroupOffset = 37;
    static constexpr uint32_t kOrderOffset = 38;
    static constexpr uint32_t kKindOffset = 39;
    // VillageQuest.param's kind byte.
    static constexpr uint32_t kVillageQuestKindOffset = 6;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CQuestProgress();
    ~CQuestProgress();
    CQuestProgress(const CQuestProgress&) = delete;
    CQuestProgress& operator=(const CQuestProgress&) = delete;

    // The new game: the header zero, no tags; with the tables loaded, one
    // cleared entry per row (at most 192 and 512) holding the row's id. A
    // table that is not loaded leaves its list (and the later one) as it was.
    void Clear();

    // The first entry in use with that id; null when none.
    CQuestProgressEntry* FindQuest(int32_t id);
    const CQuestProgressEntry* FindQuest(int32_t id) const;
    CQuestProgressEntry* FindVillageQuest(int32_t id);
    const CQuestProgressEntry* FindVillageQuest(int32_t id) const;
    // Entry i; null for i outside the entries in use.
    CQuestProgressEntry* QuestAt(int32_t i);
    const CQuestProgressEntry* QuestAt(int32_t i) const;
    CQuestProgressEntry* VillageQuestAt(int32_t i);
    const CQuestProgressEntry* VillageQuestAt(int32_t i) const;
    uint32_t QuestCount() const { return m_questCount; }
    uint32_t VillageQuestCount() const { return m_villageQuestCount; }
    int32_t CountDoneQuests() const;
    int32_t CountDoneVillageQuests() const;

    // Keeps the id in the first free tag slot unless already tagged; a full
    // list drops it.
    void TagQuest(int32_t id);
    bool IsQuestTagged(int32_t id) const;
    int32_t GetTaggedQuest(uint32_t slot) const;

    // Opens the village quest: false when its row is missing or of a kind
    // above 3, when its kind's daily limit is reached, or without its entry.
    bool OpenVillageQuest(int32_t id);
    // Kinds 0..3 against their fixed limits (all at or below 0, so true for
    // every count); false for other kinds.
    bool IsVillageQuestKindAtLimit(int32_t kind) const;
    int32_t GetOpenedToday(int32_t kind) const;
    // The four per-kind counts of today to 0 (at every day start).
    void ClearDailyCounts();

    bool IsQuest412Done() const;
    // Opens at most one quest of the group: the not-open, not-done entry of
    // a sequenced row (order above 0) of kind 0 or 3 (4 once quest 412 is
    // done) with the lowest order, the first among equals; nothing while a
    // kind-3 or kind-4 quest of the group is open.
    void OpenNextInGroup(int32_t group);
    // Open, not-done entries of sequenced rows of the group of kind 0, 3, 4.
    int32_t CountOpenInGroup(int32_t group) const;
    // After a quest of this row kind and group is done: kind 0 opens the
    // next one; kinds 3 and 4 top the group up to its target of open quests
    // (one attempt per missing quest, whether it opens one or not).
    void RefillGroup(int32_t kind, int32_t group);
    // Done entries of sequenced rows of the group.
    int32_t CountDoneInGroup(int32_t group) const;

    // True when no row of the set has an entry that is not done (rows
    // without an entry are passed over); false without Quest.param.
    // Sequenced rows of groups 0, 1, 3 and kind other than 2.
    bool AreMainQuestsDone() const;
    // Sequenced rows of group 2, kind other than 2.
    bool AreGroup2QuestsDone() const;
    // None of fourteen fixed quests open and not done, then the other
    // sequenced rows of group 1, kind other than 2.
    bool AreGroup1QuestsDone() const;

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    // The header, then the slots below each count; other slots of the
    // destination keep their bytes.
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    void ReadSystem(SystemSource source);

private:
    void ClearHeader();
    void SetRowCount(uint32_t offset, uint32_t rows);
    template <typename Keep>
    bool NoOpenUndoneRow(Keep keep) const;

    uint8_t m_header[kHeaderSize] = {};
    CQuestProgressEntry m_quests[kQuestCapacity];
    CQuestProgressEntry m_villageQuests[kVillageQuestCapacity];
    uint32_t m_questCount = 0;
    uint32_t m_villageQuestCount = 0;
    int32_t m_openedToday[kVillageQuestKinds] = {};
};

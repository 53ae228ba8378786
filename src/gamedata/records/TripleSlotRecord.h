#pragma once

#include "gamedata/records/VillageCard.h"
#include "resource/ParamRowView.h"

#include <cstdint>
#include <span>

// The three visitor slots of the day: which album cards send a visitor
// (characters 8100..8102, one a slot), the topic kinds already used in
// today's talks, and who visited on the last ten days; with a copy of each
// visitor's card and the Character row of its owner.
//
// Save form (992 bytes): 3 slots {s16 album index (-1 none), 2 bytes, s32}
// at 0, 3 used-topic bytes (255 free) at 24, the history at 32: 10 rows
// (row 0 today, row r r days ago) x 3 entries x the visiting card's first
// 32 bytes; an entry whose creation tick is 0 is empty.
class CTripleSlotRecord
{
public:
    static constexpr int32_t kSlotCount = 3;
    static constexpr int32_t kHistoryRows = 10;
    static constexpr uint32_t kEntrySize = CVillageCard::kHeadSize;
    static constexpr uint32_t kUsedTopicsOffset = 24;
    static constexpr uint32_t kHistoryOffset = 32;
    static constexpr uint32_t kHistorySize = kHistoryRows * kSlotCount * kEntrySize;
    static constexpr uint32_t kSaveSize = kHistoryOffset + kHistorySize;
    static constexpr int32_t kFirstVisitorId = 8100;
    static_assert(kHistorySize == 960 && kSaveSize == 992);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    // The talk rules the topic entry points pass to (installed by the
    // village rules; without them every talk is -1).
    struct TalkRules
    {
        int32_t (*topic)(uint8_t usedTopics[kSlotCount], const CVillageCard& card, int32_t slot);
        int32_t (*gift)(const CVillageCard& card, int32_t slot);
    };
    static void SetTalkRules(const TalkRules* rules);
    static const TalkRules* GetTalkRules();

    CTripleSlotRecord();

    // No visitor in any slot, every topic free; the history stays.
    void Clear();
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);

    // The visitor's card copy of slot k; null in shared play, outside 0..2
    // or without a visitor.
    const CVillageCard* SlotAt(int32_t k) const;
    // The Character row of slot k's card owner; null without one.
    const CParamRowView* OwnerRowAt(int32_t k) const;
    int32_t TopicTalkFor(int32_t characterId);
    int32_t GiftTalkFor(int32_t characterId) const;

    // The saved fields, for the visitor rules.
    int32_t GetAlbumIndex(int32_t k) const;
    void SetAlbumIndex(int32_t k, int32_t index);
    uint8_t* UsedTopics() { return m_saved + kUsedTopicsOffset; }
    const uint8_t* UsedTopics() const { return m_saved + kUsedTopicsOffset; }
    // Entry k of history row r (32 bytes); null outside.
    uint8_t* HistoryEntry(int32_t r, int32_t k);
    const uint8_t* HistoryEntry(int32_t r, int32_t k) const;
    static bool IsHistoryEntryEmpty(const uint8_t* entry);
    CVillageCard& CardCopy(int32_t k) { return m_cards[k]; }
    void SetOwnerRow(int32_t k, const CParamRowView& row);

private:
    uint8_t m_saved[kSaveSize] = {};
    CVillageCard m_cards[kSlotCount];
    CParamRowView m_ownerRows[kSlotCount];
};

#pragma once

#include <cstdint>

// One cat of the departing party, the 6-byte unit the party table is copied
// in: the cat id (-1 no cat), its job points in bits 0-13 with the master
// flag in bit 14 and the certified flag in bit 15, its level and its
// workplace (255 none).
struct PartyEntry
{
    int16_t catId = -1;
    uint16_t pointBits = 0;
    uint8_t level = 0;
    uint8_t workplace = 255;

    bool operator==(const PartyEntry&) const = default;
};
static_assert(sizeof(PartyEntry) == 6);

// The outing being prepared: the party table of 24 entries (player x 6 +
// slot), the taken quest (a Quest.param row id, -1 none) and the two quest
// values drawn when it was taken. Never saved. Still to come: the items
// prepared for the outing.
class CPartyStock
{
public:
    static constexpr int32_t kEntryCount = 24;

    CPartyStock() { ClearPartyEntries(); }
    virtual ~CPartyStock() { ClearPartyEntries(); }

    // No quest, both values 0, every entry without a cat.
    void ClearPartyEntries();

    // False, nothing stored, for an index outside 0..23.
    bool SetPartyEntry(int32_t index, const PartyEntry& entry);
    // Null outside 0..23.
    const PartyEntry* PartyEntryAt(int32_t index) const;

    int32_t GetQuestId() const { return m_questId; }
    void SetQuestId(int32_t id) { m_questId = id; }
    int32_t GetQuestValueA() const { return m_questValueA; }
    int32_t GetQuestValueB() const { return m_questValueB; }
    void SetQuestValues(int32_t a, int32_t b)
    {
        m_questValueA = a;
        m_questValueB = b;
    }

private:
    PartyEntry m_entries[kEntryCount];
    int32_t m_questId = -1;
    int32_t m_questValueA = 0;
    int32_t m_questValueB = 0;
};

// Everything that belongs to the current outing; the game data clears it and
// it is never saved. Still to come: the bag the party carries in the field.
class CPartyRecord
{
public:
    CPartyRecord() { Clear(); }
    virtual ~CPartyRecord() { Clear(); }

    void Clear() { m_stock.ClearPartyEntries(); }

    CPartyStock& GetStock() { return m_stock; }
    const CPartyStock& GetStock() const { return m_stock; }

private:
    CPartyStock m_stock;
};

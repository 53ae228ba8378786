/*
 * Keeps the visitor slots and their history as one block of saved bytes, read and written in
 * place, so saving and loading are plain copies. The visitor card copies and owner rows live
 * beside that block and are not saved. The slot's album index decides whether SlotAt and
 * OwnerRowAt hand them out. Talks go through one rule table shared by the whole program.
 */
#include "gamedata/records/TripleSlotRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"

#include <cstring>

namespace {

// Only the pointer is kept, so the rules must outlive their use; null makes both talk methods
// return -1.
const CTripleSlotRecord::TalkRules* g_talkRules = nullptr;

}  // namespace

void CTripleSlotRecord::SetTalkRules(const TalkRules* rules) { g_talkRules = rules; }

const CTripleSlotRecord::TalkRules* CTripleSlotRecord::GetTalkRules() { return g_talkRules; }

CTripleSlotRecord::CTripleSlotRecord()
{
    for (CVillageCard& card : m_cards)
        card.Init();
}

void CTripleSlotRecord::Clear()
{
    for (int32_t k = 0; k < kSlotCount; ++k) {
        SetAlbumIndex(k, -1);
        // The two bytes between index and s32 stay as they were.
        StoreLe32(m_saved + 8 * k + 4, 0);
    }
    std::memset(UsedTopics(), 0xff, kSlotCount);
}

void CTripleSlotRecord::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_saved, kSaveSize); }

void CTripleSlotRecord::ReadSave(SaveSource source) { std::memcpy(m_saved, source.data(), kSaveSize); }

int32_t CTripleSlotRecord::GetAlbumIndex(int32_t k) const
{
    return k >= 0 && k < kSlotCount ? static_cast<int16_t>(LoadLe16(m_saved + 8 * k)) : -1;
}

void CTripleSlotRecord::SetAlbumIndex(int32_t k, int32_t index)
{
    if (k >= 0 && k < kSlotCount)
        StoreLe16(m_saved + 8 * k, static_cast<uint16_t>(index));
}

const CVillageCard* CTripleSlotRecord::SlotAt(int32_t k) const
{
    // GetAlbumIndex gives -1 for k outside 0..2, so this test also guards the array access below.
    if (IsSharedPlayActive() || GetAlbumIndex(k) < 0)
        return nullptr;
    return &m_cards[k];
}

const CParamRowView* CTripleSlotRecord::OwnerRowAt(int32_t k) const
{
    if (GetAlbumIndex(k) < 0 || !m_ownerRows[k].IsValid())
        return nullptr;
    return &m_ownerRows[k];
}

void CTripleSlotRecord::SetOwnerRow(int32_t k, const CParamRowView& row)
{
    if (k >= 0 && k < kSlotCount)
        m_ownerRows[k] = row;
}

int32_t CTripleSlotRecord::TopicTalkFor(int32_t characterId)
{
    // 8101 gives slot 1; 8103 gives 3 and is refused.
    const int32_t k = characterId - kFirstVisitorId;
    if (k < 0 || k >= kSlotCount || g_talkRules == nullptr)
        return -1;
    return g_talkRules->topic(UsedTopics(), m_cards[k], k);
}

int32_t CTripleSlotRecord::GiftTalkFor(int32_t characterId) const
{
    const int32_t k = characterId - kFirstVisitorId;
    if (k < 0 || k >= kSlotCount || g_talkRules == nullptr)
        return -1;
    return g_talkRules->gift(m_cards[k], k);
}

uint8_t* CTripleSlotRecord::HistoryEntry(int32_t r, int32_t k)
{
    return const_cast<uint8_t*>(static_cast<const CTripleSlotRecord*>(this)->HistoryEntry(r, k));
}

const uint8_t* CTripleSlotRecord::HistoryEntry(int32_t r, int32_t k) const
{
    if (r < 0 || r >= kHistoryRows || k < 0 || k >= kSlotCount)
        return nullptr;
    // Row 2, entry 1 is entry 7, at 32 + 32 * 7 = 256.
    return m_saved + kHistoryOffset + kEntrySize * static_cast<uint32_t>(r * kSlotCount + k);
}

bool CTripleSlotRecord::IsHistoryEntryEmpty(const uint8_t* entry)
{
    return LoadLe32(entry + 16) == 0 && LoadLe32(entry + 20) == 0;
}

#include "gamedata/records/PartyRecord.h"

#include "platform/host/CallTrace.h"

#include <algorithm>

void CPartyStock::ClearPartyEntries()
{
    for (PartyEntry& entry : m_entries)
        entry = PartyEntry{};
    m_questId = -1;
    m_questValueA = 0;
    m_questValueB = 0;
    m_itemCount = 0;
}

bool CPartyStock::AddItem(const CItemId& item, uint32_t count)
{
    if (m_itemCount >= kItemRoom || count == 0 || count > 255)
        return false;
    m_items[m_itemCount++] = CItemStack(item, static_cast<uint8_t>(count));
    return true;
}

void CPartyBag::Reset()
{
    m_count = 0;
    m_capacity = kBaseCapacity;
}

bool CPartyBag::AddStack(const CItemStack& stack, uint32_t count)
{
    if (m_count >= std::min(m_capacity, kStackRoom) || count > 255)
        return false;
    m_stacks[m_count++] = CItemStack(stack.GetItem(), static_cast<uint8_t>(count));
    return true;
}

void CPartyBag::PrepareForQuest()
{
    plat::TraceCall("CPartyBag::PrepareForQuest");
    ++m_prepared;
}

void CPartyBag::ApplyQuestResult()
{
    plat::TraceCall("CPartyBag::ApplyQuestResult");
    ++m_results;
}

void CPartyBag::FinishQuest()
{
    plat::TraceCall("CPartyBag::FinishQuest");
    ++m_finished;
}

bool CPartyStock::SetPartyEntry(int32_t index, const PartyEntry& entry)
{
    if (index < 0 || index >= kEntryCount)
        return false;
    m_entries[index] = entry;
    return true;
}

const PartyEntry* CPartyStock::PartyEntryAt(int32_t index) const
{
    return index >= 0 && index < kEntryCount ? &m_entries[index] : nullptr;
}

/*
 * Holds four member ids, a separately set member count and a slot table owned on the game-resource
 * heap; CreateSlotTable makes the table on demand, and Reset or the destructor frees it.
 */
#include "gamedata/records/SessionBlock.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/records/SessionSlotTable.h"

CSessionBlock::CSessionBlock()
{
    for (int32_t& id : m_memberIds)
        id = -1;
}

CSessionBlock::~CSessionBlock() { Reset(); }

void CSessionBlock::Reset()
{
    m_memberCount = 0;
    for (int32_t& id : m_memberIds)
        id = -1;
    DeleteInHeap(m_slotTable);
    m_slotTable = nullptr;
}

bool CSessionBlock::CreateSlotTable()
{
    if (m_slotTable != nullptr)
        return false;
    m_slotTable = NewInHeap<CSessionSlotTable>(kHeapGameResource);
    return m_slotTable != nullptr;
}

bool CSessionBlock::SetMemberId(int32_t k, int32_t id)
{
    if (k < 0 || k >= kMemberCount)
        return false;
    m_memberIds[k] = id;
    return true;
}

int32_t CSessionBlock::GetMemberId(int32_t k) const { return k >= 0 && k < kMemberCount ? m_memberIds[k] : -1; }

int32_t CSessionBlock::FindMember(int32_t id) const
{
    // Empty places hold -1, so a search for -1 gives the first free place.
    for (int32_t k = 0; k < kMemberCount; ++k) {
        if (m_memberIds[k] == id)
            return k;
    }
    return -1;
}

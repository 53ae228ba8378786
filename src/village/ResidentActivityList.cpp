#include "village/ResidentActivityList.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CResidentActivityList* g_residentActivityList = nullptr;

void CreateResidentActivityList()
{
    plat::TraceCall("CreateResidentActivityList");
    if (g_residentActivityList == nullptr)
        g_residentActivityList = NewInHeap<CResidentActivityList>(kHeapGameResource);
}

void DestroyResidentActivityList()
{
    plat::TraceCall("DestroyResidentActivityList");
    DeleteInHeap(g_residentActivityList);
    g_residentActivityList = nullptr;
}

int32_t CResidentActivityList::FindCharacterByPlace(int32_t place) const
{
    for (uint32_t i = 0; i < m_placeCount; ++i) {
        if (m_places[i].place == place)
            return m_places[i].characterId;
    }
    return -1;
}

bool CResidentActivityList::SetCharacterAtPlace(int32_t place, int32_t characterId)
{
    for (uint32_t i = 0; i < m_placeCount; ++i) {
        if (m_places[i].place == place) {
            m_places[i].characterId = characterId;
            return true;
        }
    }
    if (m_placeCount >= kPlaceCapacity)
        return false;
    m_places[m_placeCount++] = {place, characterId};
    return true;
}

#include "village/ResidentActivityList.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRoster.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamFileBank.h"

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

namespace {

constexpr int32_t kApplicantMap = 110;
constexpr int32_t kApplicantSpot = 110052;
constexpr int32_t kApplicantMood = 200;
constexpr uint32_t kCastRowByte17Offset = 58;

int8_t CastRowByte58(int32_t slot, int32_t rowId)
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr || rowId < 0)
        return -1;
    const CParamRowView row = bank->GetRowView(slot, static_cast<uint32_t>(rowId));
    return row.IsValid() ? row.Read<int8_t>(kCastRowByte17Offset, -1) : int8_t{-1};
}

}  // namespace

void CResidentActivityList::ClearLists()
{
    m_castList.Clear();
    m_applicantList.Clear();
}

void CResidentActivityList::RebuildCastList(CResidentEntryList& list)
{
    list.Clear();
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
        const CCatRecord* record = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (record == nullptr || record->GetId() == 0 || !record->IsCastToday())
            continue;
        CResidentEntry entry;
        entry.catId = static_cast<int16_t>(record->GetId());
        entry.castFileSlot = static_cast<int16_t>(record->GetCastFileSlot());
        entry.castRowId = static_cast<int16_t>(record->GetCastRowId());
        entry.mapId = static_cast<int16_t>(record->GetMapId());
        entry.spot = record->GetSpot();
        entry.mood = record->GetMood();
        entry.castByte95 = 0;
        entry.castByte58 = CastRowByte58(record->GetCastFileSlot(), record->GetCastRowId());
        list.Push(entry);
    }
}

void CResidentActivityList::FillApplicants()
{
    m_applicantList.Clear();
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
        const CCatRecord* record = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (record == nullptr || record->GetState() != kCatApplicant)
            continue;
        CResidentEntry entry;
        entry.catId = static_cast<int16_t>(record->GetId());
        entry.mapId = kApplicantMap;
        entry.spot = kApplicantSpot;
        entry.mood = kApplicantMood;
        entry.castByte58 = 0;
        m_applicantList.Push(entry);
    }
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

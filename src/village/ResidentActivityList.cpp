/*
 * Moves the day's placement of the cats between the roster's records and the singleton's two
 * lists. RebuildCastList copies the records flagged as cast today into a list, and ApplyCastList
 * writes the cast list back into the records. FillApplicants builds its list from the applicants'
 * state alone and gives them all the same place. Entries refer to cats by id, so the roster is
 * searched again when they are applied.
 */
#include "village/ResidentActivityList.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRoster.h"
#include "foundation/system/SystemCallbacks.h"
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
    // Cleared so that a later create makes a new list instead of keeping the deleted one.
    g_residentActivityList = nullptr;
}

namespace {

constexpr int32_t kApplicantMap = 110;
constexpr int32_t kApplicantSpot = 110052;
constexpr int32_t kApplicantMood = 200;
constexpr uint32_t kCastRowByte17Offset = 58;

// Answers -1 for a missing bank, a negative row id or an absent row, so a stored byte of -1 looks
// the same as no row.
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

// Works on the list passed in, not on m_castList, so a caller can take a snapshot without
// disturbing the day's cast.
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
        // The behaviour byte is not read back from the record: applying a rebuilt list passes 0 to
        // OverrideBehaviourByte for each cat found.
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
        // Map, spot and mood are the same for every applicant; the record's own values are not
        // consulted.
        entry.mapId = kApplicantMap;
        entry.spot = kApplicantSpot;
        entry.mood = kApplicantMood;
        entry.castByte58 = 0;
        m_applicantList.Push(entry);
    }
}

// Only sets the cast-today flag: a record flagged earlier whose cat is not in the list keeps its
// flag and its old location.
void CResidentActivityList::ApplyCastList()
{
    CCatRoster* roster = CurrentCatRoster();
    for (uint32_t i = 0; i < m_castList.Count(); ++i) {
        const CResidentEntry& entry = m_castList.At(i);
        // An entry whose cat has left the roster is skipped, as is every entry when there is no
        // roster; the callbacks below still run.
        if (CCatRecord* record = roster != nullptr ? roster->FindById(entry.catId) : nullptr) {
            record->SetLocation(entry.mapId, entry.spot, false);
            record->SetCastRowId(entry.castRowId);
            record->SetCastFileSlot(entry.castFileSlot);
            record->SetMood(entry.mood);
            record->OverrideBehaviourByte(entry.castByte95);
            record->SetCastToday(true);
        }
        PollSystemCallbacks();
    }
}

// Compares the row id alone, not the cast file slot, so if two files use the same row id the entry
// pushed first wins.
int32_t CResidentActivityList::FindCastByRow(int32_t castRowId) const
{
    for (uint32_t i = 0; i < m_castList.Count(); ++i)
        if (m_castList.At(i).castRowId == castRowId)
            return m_castList.At(i).catId;
    return -1;
}

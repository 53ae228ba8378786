/*
 * Tracks which breakfasts can be served and on which day each was served, in 8-byte entries that
 * ClearAll pairs with the table's rows by index. Entries are handles onto the record's bytes, so a
 * change made through a returned one lands in the record. Serve takes the best available entry, or
 * row 0 failing that, stamps it with today's day and uses up some of the others; FindServedToday
 * later finds it by that day.
 */
#include "gamedata/records/BreakfastRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/ParamManager.h"

#include <cstring>

namespace {

CParamRowView RowOf(int32_t rowId)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr || rowId < 0)
        return {};
    return params->GetRowView(CBreakfastRecord::kTableKey, static_cast<uint32_t>(rowId));
}

// -1 without game data or a current village.
int32_t Today()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetProgress().GetDayCounter() : -1;
}

}  // namespace

int32_t CBreakfastRecord::CBreakfastEntry::GetRowId() const { return static_cast<int16_t>(LoadLe16(m_bytes)); }

int32_t CBreakfastRecord::CBreakfastEntry::GetServingDay() const { return static_cast<int16_t>(LoadLe16(m_bytes + 4)); }

void CBreakfastRecord::CBreakfastEntry::SetServingDay(int32_t day)
{
    StoreLe16(m_bytes + 4, static_cast<uint16_t>(day));
}

void CBreakfastRecord::Reset()
{
    ClearSavedForm();
    for (int32_t i = 0; i < kCapacity; ++i) {
        uint8_t* bytes = SavedBytes().data() + 8 * uint32_t(i);
        // 0xFFFF reads back as -1, so a blank entry matches neither row 0 nor a village day, while
        // zero bytes would pass for row 0.
        StoreLe16(bytes, 0xFFFF);
        StoreLe16(bytes + 4, 0xFFFF);
    }
}

void CBreakfastRecord::ClearAll()
{
    Reset();
    const CParamManager* params = GetParamManager();
    // Without a param manager the count is 0, so the loop never reaches the null pointer.
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i)
        StoreLe16(SavedBytes().data() + 8 * uint32_t(i), static_cast<uint16_t>(params->GetRowId(kTableKey, i)));
}

void CBreakfastRecord::ReadSystem(SystemSource source)
{
    const int32_t count = GetCount();
    for (int32_t i = 0; i < kSystemCount && i < count; ++i) {
        const uint8_t* saved = source.data() + 8 * uint32_t(i);
        // A negative id marks an empty record; the entry at that index keeps what it had.
        if (static_cast<int16_t>(LoadLe16(saved)) < 0)
            continue;
        std::memcpy(SavedBytes().data() + 8 * uint32_t(i), saved, 6);
    }
}

int32_t CBreakfastRecord::GetCount() const
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kTableKey) : 0;
    return rows < kCapacity ? rows : kCapacity;
}

std::optional<CBreakfastRecord::CBreakfastEntry> CBreakfastRecord::FindById(int32_t rowId)
{
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (Entry(i).GetRowId() == rowId)
            return Entry(i);
    }
    return std::nullopt;
}

std::optional<CBreakfastRecord::CBreakfastEntry> CBreakfastRecord::EntryAt(int32_t index)
{
    if (index < 0 || index >= GetCount())
        return std::nullopt;
    return Entry(index);
}

std::optional<CBreakfastRecord::CBreakfastEntry> CBreakfastRecord::FindBest()
{
    std::optional<CBreakfastEntry> best;
    int32_t bestPriority = 0;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const CBreakfastEntry entry = Entry(i);
        const CParamRowView row = RowOf(entry.GetRowId());
        if (!entry.IsAvailable() || !row)
            continue;
        // A served breakfast comes up again only when its row's byte 6 is nonzero.
        if (entry.IsServed() && row.U8(6) == 0)
            continue;
        const int32_t priority = row.S16(4);
        // The first candidate is taken whatever its priority, even a negative one; after that only
        // a higher one wins, so of 3, 7, 7 the second is returned.
        if (!best || priority > bestPriority) {
            best = entry;
            bestPriority = priority;
        }
    }
    return best;
}

std::optional<CBreakfastRecord::CBreakfastEntry> CBreakfastRecord::FindServedToday()
{
    const int32_t today = Today();
    // Blank entries hold -1 as their day, so without this exit a missing village would match the
    // first of them.
    if (today < 0)
        return std::nullopt;
    for (int32_t i = 0; i < kCapacity; ++i) {
        if (Entry(i).GetServingDay() == today)
            return Entry(i);
    }
    return std::nullopt;
}

int32_t CBreakfastRecord::Serve()
{
    std::optional<CBreakfastEntry> entry = FindBest();
    // Row 0 is taken here even when it is not available or was already served.
    if (!entry)
        entry = FindById(0);
    if (!entry)
        return -1;
    const CParamRowView row = RowOf(entry->GetRowId());
    if (!row)
        return -1;
    entry->SetServingDay(Today());
    entry->SetServed(true);
    entry->SetAvailable(false);
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        CBreakfastEntry other = Entry(i);
        if (other.m_bytes == entry->m_bytes || !other.IsAvailable())
            continue;
        const CParamRowView otherRow = RowOf(other.GetRowId());
        // Entries still available are used up along with the chosen one when their row's byte 7 is
        // 0; their serving day is not touched. Those with another value there stay available for a
        // later call.
        if (otherRow && otherRow.U8(7) == 0) {
            other.SetServed(true);
            other.SetAvailable(false);
        }
    }
    return row.S32(0);
}

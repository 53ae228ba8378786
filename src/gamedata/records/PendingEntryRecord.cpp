#include "gamedata/records/PendingEntryRecord.h"

#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <cstring>

CParamRowView LookUpRecordRow(int32_t key, int32_t id)
{
    if (static_cast<int16_t>(id) < 0)
        return {};
    return LookUpParamRow(key, static_cast<uint32_t>(id));
}

void CPendingEntryRecord::Empty()
{
    ClearSavedForm();
    for (int32_t i = 0; i < kCapacity; ++i)
        StoreLe32(Entry(i), 0xFFFFFFFFu);
}

uint8_t* CPendingEntryRecord::Entry(int32_t index)
{
    return index >= 0 && index < kCapacity ? SavedBytes().data() + kEntrySize * uint32_t(index) : nullptr;
}

const uint8_t* CPendingEntryRecord::Entry(int32_t index) const
{
    return index >= 0 && index < kCapacity ? SavedBytes().data() + kEntrySize * uint32_t(index) : nullptr;
}

int32_t CPendingEntryRecord::GetCount() const
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(m_tableKey) : 0;
    return rows < kCapacity ? rows : kCapacity;
}

int32_t CPendingEntryRecord::GetId(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr ? static_cast<int32_t>(LoadLe32(entry)) : -1;
}

uint8_t CPendingEntryRecord::GetState(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr ? entry[4] : 0;
}

void CPendingEntryRecord::SetState(int32_t index, uint8_t state)
{
    if (uint8_t* entry = Entry(index))
        entry[4] = state;
}

uint8_t CPendingEntryRecord::GetMarked(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr ? entry[5] : 0;
}

void CPendingEntryRecord::SetMarked(int32_t index, uint8_t marked)
{
    if (uint8_t* entry = Entry(index))
        entry[5] = marked;
}

CParamRowView CPendingEntryRecord::GetRow(int32_t index) const
{
    return index >= 0 && index < kCapacity ? LookUpRecordRow(m_tableKey, GetId(index)) : CParamRowView{};
}

int32_t CPendingEntryRecord::FindById(int32_t id) const
{
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (GetId(i) == id)
            return i;
    }
    return -1;
}

int32_t CPendingEntryRecord::FindTopPending() const
{
    int32_t best = -1;
    int32_t bestPriority = 0;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (GetState(i) != 1)
            continue;
        const CParamRowView row = GetRow(i);
        if (!row)
            continue;
        if (GetMarked(i) == 1 && (m_remarkOffset < 0 || row.U8(uint32_t(m_remarkOffset)) != 1))
            continue;
        const int32_t priority = row.S16(m_priorityOffset);
        if (best < 0 || priority > bestPriority) {
            best = i;
            bestPriority = priority;
        }
    }
    return best;
}

void CPendingEntryRecord::Clear()
{
    const CParamManager* params = GetParamManager();
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* entry = Entry(i);
        StoreLe32(entry, params->GetRowId(m_tableKey, i));
        std::memset(entry + 4, 0, 4);
    }
}

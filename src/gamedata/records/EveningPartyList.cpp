#include "gamedata/records/EveningPartyList.h"

#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"

#include <cstring>

uint8_t* CEveningPartyList::Entry(int32_t index)
{
    return index >= 0 && index < kCapacity ? SavedBytes().data() + 8 * uint32_t(index) : nullptr;
}

const uint8_t* CEveningPartyList::Entry(int32_t index) const
{
    return index >= 0 && index < kCapacity ? SavedBytes().data() + 8 * uint32_t(index) : nullptr;
}

void CEveningPartyList::ResetEntries()
{
    for (int32_t i = 0; i < kCapacity; ++i) {
        uint8_t* entry = Entry(i);
        std::memset(entry, 0, 8);
        StoreLe32(entry, 0xFFFFFFFFu);
    }
}

void CEveningPartyList::Reset()
{
    ClearSavedForm();
    ResetEntries();
    for (int32_t i = 0; i < kCastCount; ++i)
        SetCastId(i, -1);
}

void CEveningPartyList::ClearAll()
{
    Reset();
    const CParamManager* params = GetParamManager();
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i)
        StoreLe32(Entry(i), params->GetRowId(kTableKey, i));
}

int32_t CEveningPartyList::GetCount() const
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kTableKey) : 0;
    return rows < kCapacity ? rows : kCapacity;
}

int32_t CEveningPartyList::FindById(int32_t id) const
{
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (GetId(i) == id)
            return i;
    }
    return -1;
}

int32_t CEveningPartyList::FindScheduled() const
{
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (IsScheduled(i))
            return i;
    }
    return -1;
}

int32_t CEveningPartyList::GetId(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr ? static_cast<int32_t>(LoadLe32(entry)) : -1;
}

uint16_t CEveningPartyList::GetTimesHeld(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr ? LoadLe16(entry + 4) : 0;
}

void CEveningPartyList::SetTimesHeld(int32_t index, uint16_t times)
{
    if (uint8_t* entry = Entry(index))
        StoreLe16(entry + 4, times);
}

bool CEveningPartyList::IsScheduled(int32_t index) const
{
    const uint8_t* entry = Entry(index);
    return entry != nullptr && entry[6] == 1;
}

void CEveningPartyList::SetScheduled(int32_t index, bool scheduled)
{
    if (uint8_t* entry = Entry(index))
        entry[6] = scheduled ? 1 : 0;
}

int32_t CEveningPartyList::GetCastId(int32_t index) const
{
    if (index < 0 || index >= kCastCount)
        return -1;
    return static_cast<int16_t>(LoadLe16(SavedBytes().data() + 32 + 2 * uint32_t(index)));
}

void CEveningPartyList::SetCastId(int32_t index, int32_t id)
{
    if (index >= 0 && index < kCastCount)
        StoreLe16(SavedBytes().data() + 32 + 2 * uint32_t(index), static_cast<uint16_t>(id));
}

void CEveningPartyList::SetSelection(uint8_t value)
{
    SavedBytes()[48] = value;
    if (value == 0)
        return;
    for (int32_t i = 0; i < kCastCount; ++i) {
        if (GetCastId(i) == kSelectedCatId) {
            SetCastId(i, GetCastId(0));
            SetCastId(0, kSelectedCatId);
            return;
        }
    }
    SetCastId(0, kSelectedCatId);
}

void CEveningPartyList::ReadSystem(SystemSource source)
{
    for (int32_t i = 0; i < kCapacity; ++i)
        std::memcpy(Entry(i), source.data() + 8 * uint32_t(i), 7);
    std::memcpy(SavedBytes().data() + 32, source.data() + 32, 18);
}

int32_t CEveningPartyList::GetTotalHeld() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < kCapacity; ++i)
        total += GetTimesHeld(i);
    return total;
}

bool CEveningPartyList::CheckPartyParam36() const
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return false;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = GetId(i);
        if (id < 0 || (id & 0x8000) != 0 || GetTimesHeld(i) == 0)
            continue;
        if (params->GetRowView(kTableKey, static_cast<uint32_t>(id)).U8(8) != 0)
            return true;
    }
    return false;
}

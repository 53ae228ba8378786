#include "gamedata/records/FeastSpaRecord.h"

#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"

void CFeastSpaRecord::Clear()
{
    ClearSavedForm();
    for (int32_t i = 0; i < kCastCount; ++i)
        SetCastId(i, -1);
}

int32_t CFeastSpaRecord::GetCastId(int32_t index) const
{
    if (index < 0 || index >= kCastCount)
        return -1;
    return static_cast<int16_t>(LoadLe16(SavedBytes().data() + 2 * uint32_t(index)));
}

void CFeastSpaRecord::SetCastId(int32_t index, int32_t id)
{
    if (index >= 0 && index < kCastCount)
        StoreLe16(SavedBytes().data() + 2 * uint32_t(index), static_cast<uint16_t>(id));
}

int32_t CFeastSpaRecord::GetRequestCount() const
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kTableKey) : 0;
    return rows < kRequestCapacity ? rows : kRequestCapacity;
}

int32_t CFeastSpaRecord::FindRequest() const
{
    const int32_t count = GetRequestCount();
    for (int32_t i = 0; i < count; ++i) {
        if (IsRequested(i))
            return i;
    }
    return -1;
}

bool CFeastSpaRecord::IsRequested(int32_t index) const
{
    return index >= 0 && index < kRequestCapacity && SavedBytes()[34 + uint32_t(index)] != 0;
}

void CFeastSpaRecord::SetRequest(int32_t index, bool on)
{
    if (index >= 0 && index < kRequestCapacity)
        SavedBytes()[34 + uint32_t(index)] = on ? 1 : 0;
}

#include "gamedata/records/GalleryUnlockRecord.h"

#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"

#include <cstring>

namespace {

constexpr uint16_t kEmptyId = 0xFFFF;

bool BitOf(const uint8_t* bits, int32_t index) { return (bits[index / 8] >> (index & 7)) & 1; }

}  // namespace

void CGalleryUnlockRecord::Reset()
{
    ClearSavedForm();
    std::memset(SavedBytes().data(), 0xFF, kBitsOffset);
}

void CGalleryUnlockRecord::ClearAll()
{
    Reset();
    const CParamManager* params = GetParamManager();
    if (params == nullptr)
        return;
    const int32_t rows = params->GetRowCount(kTableKey);
    int32_t filled = 0;
    for (int32_t i = 0; i < rows && filled < kCapacity; ++i) {
        const uint32_t id = params->GetRowId(kTableKey, i);
        if (static_cast<int32_t>(id) == -1)
            continue;
        StoreLe16(SavedBytes().data() + 2 * uint32_t(filled), static_cast<uint16_t>(id));
        const CParamRowView row = params->GetRowViewByIndex(kTableKey, i);
        if (row.U8(21) != 0)
            SavedBytes()[kBitsOffset + uint32_t(filled) / 8] |= static_cast<uint8_t>(1u << (filled & 7));
        ++filled;
    }
}

int32_t CGalleryUnlockRecord::GetId(int32_t index) const
{
    if (index < 0 || index >= kCapacity)
        return kEmptyId;
    return LoadLe16(SavedBytes().data() + 2 * uint32_t(index));
}

int32_t CGalleryUnlockRecord::LastIndexOf(int32_t id) const
{
    // The empty marker is no id: it must never match an empty entry.
    if (id < 0 || id >= kEmptyId)
        return -1;
    for (int32_t i = kCapacity - 1; i >= 0; --i) {
        if (GetId(i) == id)
            return i;
    }
    return -1;
}

bool CGalleryUnlockRecord::IsUnlocked(int32_t id) const
{
    const int32_t index = LastIndexOf(id);
    return index >= 0 && BitOf(SavedBytes().data() + kBitsOffset, index);
}

void CGalleryUnlockRecord::SetUnlocked(int32_t id, bool value)
{
    const int32_t index = LastIndexOf(id);
    if (index < 0)
        return;
    uint8_t& byte = SavedBytes()[kBitsOffset + uint32_t(index) / 8];
    const uint8_t bit = static_cast<uint8_t>(1u << (index & 7));
    byte = value ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

void CGalleryUnlockRecord::Merge(SaveSource source, bool systemOnly)
{
    for (int32_t i = 0; i < kCapacity; ++i) {
        const int32_t id = LoadLe16(source.data() + 2 * uint32_t(i));
        if (id == kEmptyId || (systemOnly && id != kSystemUnlockId))
            continue;
        SetUnlocked(id, IsUnlocked(id) || BitOf(source.data() + kBitsOffset, i));
    }
}

#include "sfx/SfxParamBinder.h"

#include "fs/PackReader.h"

#include <cstring>

namespace {

// The effect id of a name "sfx%04d.bin" (exactly four digits), else -1.
int32_t EffectIdOfName(const char* name)
{
    if (name == nullptr || std::strlen(name) != 11 || std::strncmp(name, "sfx", 3) != 0 ||
        std::strcmp(name + 7, ".bin") != 0)
        return -1;
    int32_t id = 0;
    for (int32_t i = 3; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        id = id * 10 + (name[i] - '0');
    }
    return id;
}

}  // namespace

void CSfxParamBinder::Reset() { m_count = 0; }

bool CSfxParamBinder::Load(const char* path)
{
    CPackReader reader;
    if (!reader.LoadFile(path, kHeapTemporary))
        return false;
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
        int32_t id = EffectIdOfName(reader.GetEntryName(i));
        if (id >= 0 && reader.GetEntryData(i) != nullptr)
            AddEffect(id);
    }
    return true;
}

bool CSfxParamBinder::AddEffect(int32_t effectId)
{
    if (effectId < 0 || effectId > kMaxEffectId || FindEffect(effectId) || m_count >= kCapacity)
        return false;
    m_ids[m_count++] = effectId;
    return true;
}

bool CSfxParamBinder::FindEffect(int32_t effectId) const
{
    if (effectId < 0 || effectId > kMaxEffectId)
        return false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_ids[i] == effectId)
            return true;
    }
    return false;
}

const void* CSfxParamBinder::GetRecord(int32_t /*effectId*/, int32_t /*recordIndex*/) const { return nullptr; }

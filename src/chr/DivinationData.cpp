/*
 * Loads a table file into one buffer and accepts it only when its header and sub-tables lie inside
 * it. Both loaders release the old image first and release the new one when Check fails, so a held
 * image is one that passed, and GetTable can follow the offsets without testing them again.
 */
#include "chr/DivinationData.h"

#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"

#include <cstring>

bool CDivinationData::Load(const char* path)
{
    Unload();
    if (LoadFileSync(m_image, path, false) <= 0 || !Check()) {
        Unload();
        return false;
    }
    return true;
}

bool CDivinationData::LoadImage(const uint8_t* data, uint32_t size)
{
    Unload();
    void* block = m_image.Allocate(size);
    if (block == nullptr)
        return false;
    std::memcpy(block, data, size);
    if (!Check()) {
        Unload();
        return false;
    }
    return true;
}

bool CDivinationData::Check() const
{
    const auto* bytes = static_cast<const uint8_t*>(m_image.GetData());
    const uint64_t size = m_image.GetSize();
    if (bytes == nullptr || size < kHeaderSize)
        return false;
    for (uint32_t i = 0; i < kTableCount; ++i) {
        // Offsets are widened to 64 bits, so one near the 32-bit limit cannot wrap round and pass
        // the test.
        const uint64_t table = LoadLe32(bytes + kFirstTableOffset + 4 * i);
        if (table + kTableHeaderSize > size)
            return false;
        const uint64_t data = table + LoadLe32(bytes + table);
        const uint64_t extent = uint64_t(LoadLe32(bytes + table + 4)) * LoadLe32(bytes + table + 8);
        // Testing data against size first keeps size - data from wrapping below zero.
        if (data > size || extent > size - data)
            return false;
    }
    return true;
}

CDivinationData::Table CDivinationData::GetTable(uint32_t index) const
{
    const auto* bytes = static_cast<const uint8_t*>(m_image.GetData());
    if (bytes == nullptr || index >= kTableCount)
        return {nullptr, 0, 0};
    const uint32_t table = LoadLe32(bytes + kFirstTableOffset + 4 * index);
    return {bytes + table + LoadLe32(bytes + table), LoadLe32(bytes + table + 4), LoadLe32(bytes + table + 8)};
}

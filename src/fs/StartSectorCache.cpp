/*
 * Answers a file's first sector from a short list in order of use, asking the drive only on a
 * miss. Hits and new paths both move to the front, so the path unused longest drops off the end.
 */
#include "fs/StartSectorCache.h"

#include "fs/UmdRetry.h"

#include <cstring>

int32_t CStartSectorCache::GetStartSector(const char* path)
{
    if (path == nullptr)
        return -1;
    if (m_forArchive && std::strncmp(path, "disc0:", 6) != 0)
        return -1;
    for (int32_t i = 0; i < m_count; ++i) {
        if (std::strcmp(m_entries[i].path.Data(), path) != 0)
            continue;
        // Copied out first, because the shift overwrites its slot: a hit on C in A, B, C gives C,
        // A, B.
        Entry found = m_entries[i];
        for (int32_t j = i; j > 0; --j)
            m_entries[j] = m_entries[j - 1];
        m_entries[0] = found;
        return static_cast<int32_t>(found.firstSector);
    }
    plat::IoStat status;
    if (umdretry::StatWithRetry(path, &status, m_forArchive) < 0)
        return -1;
    const uint32_t sector = status.privateWords[0];
    // A truncated path would later match another file: such paths are not kept.
    if (std::strlen(path) < static_cast<size_t>(m_entries[0].path.Capacity())) {
        // At 8 entries the count stays and the shift overwrites the last one.
        if (m_count < kCapacity)
            ++m_count;
        for (int32_t j = m_count - 1; j > 0; --j)
            m_entries[j] = m_entries[j - 1];
        m_entries[0].path.Assign(path);
        m_entries[0].firstSector = sector;
    }
    return static_cast<int32_t>(sector);
}

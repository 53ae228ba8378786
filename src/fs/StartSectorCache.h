#pragma once

#include "foundation/text/String.h"

#include <cstdint>

// The first disc sectors of the last 8 files asked for, most recently used
// first. An archive's cache answers only "disc0:" paths and retries two more
// drive codes than the disc devices.
class CStartSectorCache
{
public:
    static constexpr int32_t kCapacity = 8;

    explicit CStartSectorCache(bool forArchive = false) : m_forArchive(forArchive) {}

    // The file's first sector; -1 when the platform cannot give its status
    // (or, for an archive, the path is not on "disc0:"). A path longer than an
    // entry holds is answered but not kept.
    int32_t GetStartSector(const char* path);

    int32_t Count() const { return m_count; }

private:
    struct Entry
    {
        CString64 path;
        uint32_t firstSector = 0;
    };

    Entry m_entries[kCapacity];
    int32_t m_count = 0;
    bool m_forArchive;
};

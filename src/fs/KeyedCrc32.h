#pragma once

#include "fs/KeyRecord.h"

#include <cstddef>
#include <cstdint>

// The reflected CRC-32 of ISO 3309 (polynomial 0xEDB88320) without the
// conditioning: start from all ones and complement at the end yourself.
uint32_t Crc32Update(uint32_t running, const void* data, size_t length);

// The HMAC construction applied to CRC-32 with an 8-byte block.
class CKeyedCrc32
{
public:
    // A key longer than 8 bytes is replaced by its CRC-32 (4 bytes, least
    // significant first). A null record counts as an empty key.
    void Init(const KeyRecord* key);
    void Update(const void* data, size_t length);
    // The keyed result, least significant byte first; the running value stays.
    void Final(uint8_t out[4]) const;

    uint32_t Running() const { return m_running; }

private:
    uint32_t m_running = 0xFFFFFFFFu;
    uint8_t m_innerPad[8] = {};
    uint8_t m_outerPad[8] = {};
};

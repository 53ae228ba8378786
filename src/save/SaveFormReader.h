#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads little-endian fields at fixed offsets of a save form. A read that
// would pass the end gives 0 (or zero bytes) and marks the reader failed.
class CSaveFormReader
{
public:
    explicit CSaveFormReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    uint8_t GetU8(size_t offset);
    uint16_t GetU16(size_t offset);
    uint32_t GetU32(size_t offset);
    int8_t GetS8(size_t offset) { return static_cast<int8_t>(GetU8(offset)); }
    int16_t GetS16(size_t offset) { return static_cast<int16_t>(GetU16(offset)); }
    int32_t GetS32(size_t offset) { return static_cast<int32_t>(GetU32(offset)); }
    // Copies count bytes to destination; zero-fills it when they are not there.
    void GetBytes(size_t offset, void* destination, size_t count);

    // False once any read did not fit.
    bool IsComplete() const { return !m_failed; }

private:
    bool Fits(size_t offset, size_t count);

    std::span<const uint8_t> m_bytes;
    bool m_failed = false;
};

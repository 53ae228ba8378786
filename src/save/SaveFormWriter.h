#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Writes little-endian fields at fixed offsets of a save form. A write that
// would pass the end writes nothing and marks the writer failed, so a wrong
// offset shows in IsComplete instead of overrunning the buffer.
class CSaveFormWriter
{
public:
    explicit CSaveFormWriter(std::span<uint8_t> bytes) : m_bytes(bytes) {}

    // Zeroes the whole form.
    void Zero();

    void PutU8(size_t offset, uint8_t value);
    void PutU16(size_t offset, uint16_t value);
    void PutU32(size_t offset, uint32_t value);
    void PutS8(size_t offset, int8_t value) { PutU8(offset, static_cast<uint8_t>(value)); }
    void PutS16(size_t offset, int16_t value) { PutU16(offset, static_cast<uint16_t>(value)); }
    void PutS32(size_t offset, int32_t value) { PutU32(offset, static_cast<uint32_t>(value)); }
    void PutBytes(size_t offset, const void* source, size_t count);

    // False once any write did not fit.
    bool IsComplete() const { return !m_failed; }

private:
    bool Fits(size_t offset, size_t count);

    std::span<uint8_t> m_bytes;
    bool m_failed = false;
};

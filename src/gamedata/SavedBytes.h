#pragma once

#include <cstdint>
#include <cstring>
#include <span>

// The save form of a record whose fields are not kept apart yet: the bytes as
// last read, so a loaded save is written back unchanged. Cleared to zero.
template <uint32_t Size>
class CSavedBytes
{
public:
    static_assert(Size % 4 == 0, "save forms are whole words");

    void Clear() { std::memset(m_bytes, 0, Size); }
    void Write(std::span<uint8_t, Size> destination) const { std::memcpy(destination.data(), m_bytes, Size); }
    void Read(std::span<const uint8_t, Size> source) { std::memcpy(m_bytes, source.data(), Size); }
    std::span<const uint8_t, Size> Bytes() const { return std::span<const uint8_t, Size>(m_bytes, Size); }
    std::span<uint8_t, Size> Bytes() { return std::span<uint8_t, Size>(m_bytes, Size); }

private:
    uint8_t m_bytes[Size] = {};
};

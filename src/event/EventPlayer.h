#pragma once

#include <cstdint>

// The event player that acquires its event files. What the resource layer
// needs of it so far: whether a file's version suits the player. The event
// subsystem completes it in place.
class CEventPlayer
{
public:
    explicit CEventPlayer(uint32_t version) : m_version(version) {}
    virtual ~CEventPlayer() = default;

    // True for an image of at least 8 bytes whose version word (offset 4)
    // has the same leading decimal digit as the player's version.
    bool IsCompatible(const uint8_t* data, uint32_t size) const;
    uint32_t GetVersion() const { return m_version; }

private:
    uint32_t m_version;
};

// The leading decimal digit of value (0 for 0).
uint32_t LeadingDigit(uint32_t value);

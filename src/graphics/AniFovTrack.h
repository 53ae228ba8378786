#pragma once

#include <cstdint>

// The field-of-view keys of one node: a scalar Hermite track. Owners write
// the time (frames from the start frame) before Evaluate and read the value
// (radians) after it. The header and node must belong to an image that
// CMotion::Parse accepted.
class CAniFovTrack
{
public:
    // False when either is null or the node has no field-of-view block (the
    // track is then unchanged).
    bool Bind(const uint8_t* header, const uint8_t* node);
    void Evaluate();
    // Keeps the value; Evaluate then changes nothing until the next Bind.
    void Unbind()
    {
        m_block = nullptr;
        m_keys = nullptr;
    }

    bool IsBound() const { return m_block != nullptr; }
    void SetTime(float frames) { m_time = frames; }
    float GetTime() const { return m_time; }
    float GetValue() const { return m_value; }

private:
    const uint8_t* m_block = nullptr;
    const uint8_t* m_keys = nullptr;
    float m_time = 0;
    float m_value = 0;
};

// Offset of the node's field-of-view block (0: none), from the record size
// the header's flags choose.
uint32_t AniNodeFovOffset(const uint8_t* header, const uint8_t* node);

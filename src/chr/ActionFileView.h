#pragma once

#include <cstdint>

// A view of an action (".ca2") image; destroying it leaves the image alone.
// What the resource layer needs of the behaviour code so far: the validity
// check. The behaviour code completes the view in place.
class CActionFileView
{
public:
    static constexpr uint32_t kFormatWord = 104;

    explicit CActionFileView(const uint8_t* data = nullptr, uint32_t size = 0) : m_data(data), m_size(size) {}
    // True for an image of at least 8 bytes whose second 32-bit word is 104.
    static bool IsValid(const uint8_t* data, uint32_t size);
    bool IsValid() const { return IsValid(m_data, m_size); }
    const uint8_t* GetData() const { return m_data; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
};

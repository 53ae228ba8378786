#include "event/EventPlayer.h"

uint32_t LeadingDigit(uint32_t value)
{
    while (value >= 10)
        value /= 10;
    return value;
}

bool CEventPlayer::IsCompatible(const uint8_t* data, uint32_t size) const
{
    if (data == nullptr || size < 8)
        return false;
    uint32_t version = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
    return LeadingDigit(version) == LeadingDigit(m_version);
}

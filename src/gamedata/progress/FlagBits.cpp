/*
 * Holds flags as packed bits beside two integer arrays, and copies all three to and from one fixed
 * little-endian layout. Set and SetDailyValue ignore an index out of range. ClearDailyValues
 * empties the daily array alone, and Clear runs it after emptying the rest.
 */
#include "gamedata/progress/FlagBits.h"

#include "foundation/util/LittleEndian.h"

#include <algorithm>
#include <cstring>

void CFlagBits::Clear()
{
    std::memset(m_flags, 0, sizeof(m_flags));
    std::fill(std::begin(m_values), std::end(m_values), 0);
    ClearDailyValues();
}

void CFlagBits::Set(uint32_t n, bool on)
{
    if (n >= kFlagCount)
        return;
    // Flag 10 is bit 2 of byte 1, so the mask is 4; clearing ands with its complement and leaves
    // the byte's other seven flags alone.
    const auto bit = static_cast<uint8_t>(1u << (n % 8));
    if (on)
        m_flags[n / 8] |= bit;
    else
        m_flags[n / 8] &= static_cast<uint8_t>(~bit);
}

void CFlagBits::SetDailyValue(uint32_t i, int32_t v)
{
    if (i < kDailyCount)
        m_daily[i] = v;
}

void CFlagBits::ClearDailyValues() { std::fill(std::begin(m_daily), std::end(m_daily), 0); }

void CFlagBits::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memcpy(out, m_flags, sizeof(m_flags));
    for (uint32_t i = 0; i < kValueCount; ++i)
        StoreLe32(out + kValuesOffset + 4 * i, static_cast<uint32_t>(m_values[i]));
    for (uint32_t i = 0; i < kDailyCount; ++i)
        StoreLe32(out + kDailyOffset + 4 * i, static_cast<uint32_t>(m_daily[i]));
}

void CFlagBits::ReadSave(SaveSource source)
{
    const uint8_t* in = source.data();
    std::memcpy(m_flags, in, sizeof(m_flags));
    for (uint32_t i = 0; i < kValueCount; ++i)
        m_values[i] = static_cast<int32_t>(LoadLe32(in + kValuesOffset + 4 * i));
    for (uint32_t i = 0; i < kDailyCount; ++i)
        m_daily[i] = static_cast<int32_t>(LoadLe32(in + kDailyOffset + 4 * i));
}

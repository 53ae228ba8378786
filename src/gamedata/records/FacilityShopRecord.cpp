#include "gamedata/records/FacilityShopRecord.h"

namespace {

constexpr int32_t kSystemTypes = 8;

bool IsType(int32_t type) { return type >= 0 && type < CFacilityShopRecord::kTypeCount; }

}  // namespace

bool CFacilityShopRecord::IsBought(int32_t id) const
{
    return id >= 0 && id < kRowIdCount && (m_bytes[id / 8] & (1u << (id & 7))) != 0;
}

void CFacilityShopRecord::SetBought(int32_t id, bool value)
{
    if (id < 0 || id >= kRowIdCount)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << (id & 7));
    m_bytes[id / 8] = static_cast<uint8_t>(value ? m_bytes[id / 8] | bit : m_bytes[id / 8] & ~bit);
}

int32_t CFacilityShopRecord::GetTargetLevel(int32_t type) const
{
    return IsType(type) ? m_bytes[kTargetOffset + static_cast<uint32_t>(type)] : 0;
}

int32_t CFacilityShopRecord::GetDaysLeft(int32_t type) const
{
    return IsType(type) ? m_bytes[kDaysOffset + static_cast<uint32_t>(type)] : 0;
}

void CFacilityShopRecord::SetTargetLevel(int32_t type, int32_t level)
{
    if (IsType(type))
        m_bytes[kTargetOffset + static_cast<uint32_t>(type)] = static_cast<uint8_t>(level);
}

void CFacilityShopRecord::SetDaysLeft(int32_t type, int32_t days)
{
    if (IsType(type))
        m_bytes[kDaysOffset + static_cast<uint32_t>(type)] = static_cast<uint8_t>(days);
}

void CFacilityShopRecord::TickCountdowns(int32_t (*levelOfType)(int32_t type))
{
    for (int32_t type = 0; type < kTypeCount; ++type) {
        const int32_t level = levelOfType != nullptr ? levelOfType(type) : -1;
        if (GetDaysLeft(type) > 0 && GetTargetLevel(type) == level)
            SetDaysLeft(type, GetDaysLeft(type) - 1);
    }
}

void CFacilityShopRecord::ReadSystem(SystemSource source)
{
    for (uint32_t i = 0; i < 4; ++i)
        m_bytes[i] = source[i];
    for (int32_t type = 0; type < kSystemTypes; ++type) {
        SetTargetLevel(type, source[4 + static_cast<uint32_t>(type)]);
        SetDaysLeft(type, source[12 + static_cast<uint32_t>(type)]);
    }
}

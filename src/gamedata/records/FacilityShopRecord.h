#pragma once

#include <cstdint>
#include <cstring>
#include <span>

// What the facility shop sold: one bought bit per FacilityShop row id 0..63
// and, per shop type 0..12, the level the last purchase of that type aims at
// and the days until the type can be bought again.
//
// Save form (48 bytes): bought bits (bit id & 7 of byte id / 8) at 0, target
// levels at 8, days left at 21, 14 zero bytes. System form (20 bytes): bought
// bytes 0..3, target levels and days left of types 0..7.
class CFacilityShopRecord
{
public:
    static constexpr uint32_t kSaveSize = 48;
    static constexpr uint32_t kSystemSize = 20;
    static constexpr int32_t kRowIdCount = 64;
    static constexpr int32_t kTypeCount = 13;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CFacilityShopRecord() { Clear(); }

    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    // Row id 0..63; false / nothing for another id.
    bool IsBought(int32_t id) const;
    void SetBought(int32_t id, bool value);
    // Type 0..12; 0 / nothing for another type.
    int32_t GetTargetLevel(int32_t type) const;
    int32_t GetDaysLeft(int32_t type) const;
    void SetTargetLevel(int32_t type, int32_t level);
    void SetDaysLeft(int32_t type, int32_t days);
    // A day that ends: each type's days left go down by one once the thing
    // has reached the level it was bought for (levelOfType gives its level).
    void TickCountdowns(int32_t (*levelOfType)(int32_t type));

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    void ReadSystem(SystemSource source);
    static bool IsValidSaved(SaveSource) { return true; }

private:
    static constexpr uint32_t kTargetOffset = 8;
    static constexpr uint32_t kDaysOffset = kTargetOffset + kTypeCount;
    static_assert(kDaysOffset + kTypeCount + 14 == kSaveSize);

    uint8_t m_bytes[kSaveSize] = {};
};

#pragma once

#include <cstdint>
#include <span>

// The village's story flags (1,024 bits), story values (1,024 ints) and the
// 16 daily values cleared at each day change, shared with the event scripts,
// which pass indexes from their own data: every index is range checked.
//
// Save form (4,288 bytes): flag bytes (flag n is bit n % 8 of byte n / 8),
// then the values, then the daily values, all little-endian.
class CFlagBits
{
public:
    static constexpr uint32_t kFlagCount = 1024;
    static constexpr uint32_t kValueCount = 1024;
    static constexpr uint32_t kDailyCount = 16;
    static constexpr uint32_t kValuesOffset = kFlagCount / 8;
    static constexpr uint32_t kDailyOffset = kValuesOffset + 4 * kValueCount;
    static constexpr uint32_t kSaveSize = kDailyOffset + 4 * kDailyCount;
    static_assert(kValuesOffset == 128 && kDailyOffset == 4224 && kSaveSize == 4288);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    // Value slots that code reads and writes by number.
    static constexpr uint32_t kValue894 = 894;
    static constexpr uint32_t kValue897 = 897;

    virtual ~CFlagBits() = default;

    void Clear();
    // n <= 1023; nothing beyond.
    void Set(uint32_t n, bool on);
    bool Test(uint32_t n) const { return n < kFlagCount && (m_flags[n / 8] & (1u << (n % 8))) != 0; }
    // Null for n >= 1024: callers test it.
    int32_t* ValueAt(uint32_t n) { return n < kValueCount ? &m_values[n] : nullptr; }
    const int32_t* ValueAt(uint32_t n) const { return n < kValueCount ? &m_values[n] : nullptr; }
    // i < 16; 0 and nothing beyond.
    void SetDailyValue(uint32_t i, int32_t v);
    int32_t GetDailyValue(uint32_t i) const { return i < kDailyCount ? m_daily[i] : 0; }
    void ClearDailyValues();
    int32_t GetValue897() const { return m_values[kValue897]; }
    void SetValue894(int32_t v) { m_values[kValue894] = v; }

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);

private:
    uint8_t m_flags[kFlagCount / 8] = {};
    int32_t m_values[kValueCount] = {};
    int32_t m_daily[kDailyCount] = {};
};

#pragma once

#include <cstdint>

// An item named by its category and index; its number (category * 100 +
// index, as int16) is the row id of its ItemParam row. Numbers from 12,800
// up (or -12,900 down) do not fit the signed category byte: item ids stay
// below 12,800.
class CItemId
{
public:
    constexpr CItemId() = default;
    constexpr CItemId(int8_t category, int8_t index) : m_category(category), m_index(index) {}
    // The number is cut to int16 first; division truncates toward zero, so
    // -1 gives (0, -1) and 70000 gives (44, 64).
    constexpr explicit CItemId(int32_t number)
    {
        const int32_t value = static_cast<int16_t>(number);
        m_category = static_cast<int8_t>(value / 100);
        m_index = static_cast<int8_t>(value % 100);
    }

    constexpr int8_t GetCategory() const { return m_category; }
    constexpr int8_t GetIndex() const { return m_index; }
    constexpr int16_t GetNumber() const { return static_cast<int16_t>(m_category * 100 + m_index); }

    void Assign(const CItemId& other) { *this = other; }
    void Clear() { *this = CItemId(); }

    // Both bytes equal.
    constexpr bool operator==(const CItemId& other) const = default;

private:
    int8_t m_category = 0;
    int8_t m_index = 0;
};

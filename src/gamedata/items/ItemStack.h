#pragma once

#include "gamedata/items/ItemId.h"
#include "resource/ParamRowView.h"

#include <cstdint>

// ItemParam (table key 7) row of an item number; none for a negative number,
// a missing table or row.
CParamRowView ItemParamRow(int32_t itemNumber);

// An item and how many of it (0..255). A stack of count 0 is empty whatever
// its item bytes hold; emptying keeps the item bytes. The maximum count is
// the item row's u8 at 123, looked up on each use (255 without a row).
//
// Compact record (its saved form, 4 bytes): s8 category, s8 index, u8 count,
// one byte the writer leaves and the reader ignores.
class CItemStack
{
public:
    static constexpr uint32_t kCompactSize = 4;
    static constexpr uint32_t kMaxOffset = 123;

    constexpr CItemStack() = default;
    // Stored without any check.
    constexpr CItemStack(const CItemId& item, uint8_t count) : m_item(item), m_count(count) {}
    explicit CItemStack(const uint8_t* compact) { ReadCompact(compact); }

    const CItemId& GetItem() const { return m_item; }
    bool IsEmpty() const { return m_count == 0; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetMaxCount() const;
    bool IsFull() const { return m_count >= GetMaxCount(); }

    // False, nothing changed, when n exceeds the maximum.
    bool SetCount(uint32_t n);
    // Gives the stack item, then SetCount(n); a refused count puts the
    // previous item back.
    bool Set(const CItemId& item, uint32_t n);
    // Tops up a stack that holds something; returns what did not fit (all of
    // n for an empty stack).
    uint32_t Add(uint32_t n);
    // Takes n; returns the shortfall (the stack is then empty).
    uint32_t Remove(uint32_t n);
    // Count 0; the item bytes stay.
    void Clear() { m_count = 0; }

    // Bytes 0-2 of a record; nothing for null.
    void WriteCompact(uint8_t* record) const;
    // From bytes 0-2, unchecked against the maximum; nothing for null.
    void ReadCompact(const uint8_t* record);
    static constexpr uint32_t CompactSize() { return kCompactSize; }
    static bool IsCompactValid(const uint8_t* record) { return record != nullptr; }

private:
    CItemId m_item;
    uint8_t m_count = 0;
};

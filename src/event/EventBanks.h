#pragma once

#include <cstdint>

class CEventInstance;

// A bank of event flags: flag n is bit n % 8 of byte n / 8. The storage
// belongs to whoever made the bank (inline in an instance, or a block of the
// game-resource heap in a player); a bank without storage holds none.
class CEventFlagBank
{
public:
    CEventFlagBank() = default;
    CEventFlagBank(uint8_t* bytes, uint32_t byteCount) : m_bytes(bytes), m_byteCount(byteCount) {}

    uint32_t GetFlagCount() const { return m_bytes != nullptr ? m_byteCount * 8 : 0; }
    // Sets or clears by the low 8 bits of value; ignored past the end.
    void Set(uint32_t n, int32_t value) const;
    // False past the end.
    bool Test(uint32_t n) const;
    void ClearAll() const;
    uint8_t* Bytes() const { return m_bytes; }

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_byteCount = 0;
};

// A bank of 32-bit signed event variables.
class CEventVariableBank
{
public:
    CEventVariableBank() = default;
    CEventVariableBank(int32_t* values, uint32_t count) : m_values(values), m_count(count) {}

    uint32_t GetCount() const { return m_values != nullptr ? m_count : 0; }
    // Null past the end or without storage.
    int32_t* ValueAt(uint32_t n) const { return m_values != nullptr && n < m_count ? &m_values[n] : nullptr; }
    void ClearAll() const;
    int32_t* Values() const { return m_values; }

private:
    int32_t* m_values = nullptr;
    uint32_t m_count = 0;
};

// A resolved event variable: a word in memory, or a little-endian word inside
// a saved record (scope 3). False when the reference resolved to nothing.
class EventVarRef
{
public:
    EventVarRef() = default;
    explicit EventVarRef(int32_t* word) : m_word(word) {}
    static EventVarRef InBytes(uint8_t* bytes)
    {
        EventVarRef ref;
        ref.m_bytes = bytes;
        return ref;
    }

    explicit operator bool() const { return m_word != nullptr || m_bytes != nullptr; }
    int32_t Get() const;
    void Set(int32_t value) const;
    bool SameAs(const EventVarRef& other) const { return m_word == other.m_word && m_bytes == other.m_bytes; }

private:
    int32_t* m_word = nullptr;
    uint8_t* m_bytes = nullptr;
};

// The scope-2 and scope-3 banks: stateless accessors to the current
// village's progress flags and values, and to the event flags and event
// values of the current village's event boxes (t = 0..31). Each answers
// false, nothing or none without game data, current village or a valid index.
class CGameFlagAccess
{
public:
    void Set(uint32_t n, int32_t value) const;
    bool Test(uint32_t n) const;
};
class CGameVariableAccess
{
public:
    EventVarRef ValueAt(uint32_t n) const;
};
class CTriggerFlagAccess
{
public:
    static constexpr uint32_t kFlagCount = 8;
    static constexpr uint32_t kRecordCount = 32;
    void Set(uint32_t n, int32_t value, int32_t t) const;
    bool Test(uint32_t n, int32_t t) const;
};
class CTriggerVariableAccess
{
public:
    static constexpr uint32_t kValueCount = 8;
    EventVarRef ValueAt(uint32_t n, int32_t t) const;
};

// Value references (scope, index) of an event: scope 0 the instance's own
// 8 flags and variables, 1 the player's 256, 2 the current village's 1,024
// progress flags and values, 3 the event box named by the trigger source
// (village player only). Anything else resolves to nothing: a test reads
// false, a set does nothing, a variable is none.
bool TestFlagRef(uint16_t scope, uint16_t index, const CEventInstance* event);
void SetFlagRef(uint16_t scope, uint16_t index, const CEventInstance* event, int32_t value);
EventVarRef ResolveVariableRef(uint16_t scope, uint16_t index, const CEventInstance* event);

class CEventSlot;
// Timer number of the event's player; null without player, pool or timer.
CEventSlot* FindEventSlotRef(uint16_t number, const CEventInstance* event);

#pragma once

#include "event/EventBanks.h"
#include "event/EventFile.h"
#include "event/EventInstance.h"

#include <cstdint>

class CEventSlot;

// Reads a command's argument block field after field from its start. A field
// that reaches past the block, or a reference that names nothing, leaves the
// reader failed and reads as zero or none, so a command reads all of its
// fields and then tests Ok() once: a failed command does nothing, a failed
// test is false.
class CEventArgReader
{
public:
    CEventArgReader(const EvdArgs& args, const CEventInstance* event) : m_args(args), m_event(event) {}

    uint8_t U8() { return Field<uint8_t>(); }
    uint16_t U16() { return Field<uint16_t>(); }
    int16_t S16() { return Field<int16_t>(); }
    uint32_t U32() { return Field<uint32_t>(); }
    int32_t S32() { return Field<int32_t>(); }
    float F32() { return Field<float>(); }

    // u16 scope, u16 index: a variable of the event's scopes.
    EventVarRef Variable()
    {
        const uint16_t scope = U16();
        const uint16_t index = U16();
        return Need(m_ok ? ResolveVariableRef(scope, index, m_event) : EventVarRef{});
    }
    // u8: one of the event's parameter words.
    int32_t* Parameter()
    {
        const uint8_t n = U8();
        return Need(m_ok ? m_event->GetVariable(n) : nullptr);
    }
    // u16: a timer of the event's player.
    CEventSlot* Timer()
    {
        const uint16_t number = U16();
        return Need(m_ok ? FindEventSlotRef(number, m_event) : nullptr);
    }
    // A timer named by the parameter word that a u8 names.
    CEventSlot* TimerByParameter()
    {
        const int32_t* number = Parameter();
        return Need(number != nullptr ? FindEventSlotRef(static_cast<uint16_t>(*number), m_event) : nullptr);
    }

    bool Ok() const { return m_ok; }

private:
    template <typename T>
    T Field()
    {
        const uint32_t offset = m_offset;
        m_offset += sizeof(T);
        if (!m_args.Covers(m_offset)) {
            m_ok = false;
            return T{};
        }
        return m_args.Read<T>(offset);
    }

    template <typename Ref>
    Ref Need(Ref ref)
    {
        if (!ref)
            m_ok = false;
        return ref;
    }

    const EvdArgs& m_args;
    const CEventInstance* m_event;
    uint32_t m_offset = 0;
    bool m_ok = true;
};

#pragma once

#include "foundation/system/SystemListener.h"

// A listener whose Notify calls a member function of a target object (a
// virtual member is called virtually); the notice's values are not passed on.
// A null target or member does nothing.
template <typename T>
class CMemberPowerListener final : public CSystemListener
{
public:
    using Member = void (T::*)();

    CMemberPowerListener(uint8_t kind, uint8_t priority, T* target, Member member)
        : CSystemListener(kind, priority), m_target(target), m_member(member)
    {
    }

    void Notify(int32_t /*argument*/, uint32_t /*flags*/, void* /*common*/) override
    {
        if (m_target != nullptr && m_member != nullptr) {
            (m_target->*m_member)();
        }
    }

private:
    T* m_target;
    Member m_member;
};

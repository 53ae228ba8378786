#pragma once

#include "foundation/system/SystemListener.h"

// A listener whose Notify calls a member function of an object with the
// notice's values (a virtual member is called virtually). A null object or
// an empty member does nothing.
template <typename T>
class CSystemMemberListener final : public CSystemListener
{
public:
    using Member = void (T::*)(int32_t argument, uint32_t flags, void* common);

    CSystemMemberListener(uint8_t kind, uint8_t priority, T* object, Member member)
        : CSystemListener(kind, priority), m_object(object), m_member(member)
    {
    }

    void Notify(int32_t argument, uint32_t flags, void* common) override
    {
        if (m_object != nullptr && m_member != nullptr)
            (m_object->*m_member)(argument, flags, common);
    }

private:
    T* m_object;
    Member m_member;
};

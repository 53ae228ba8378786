#pragma once

#include "foundation/system/SystemListener.h"

// A listener whose Notify calls a plain function with the notice's values.
// A null function does nothing.
class CSystemFunctionListener final : public CSystemListener
{
public:
    using Function = void (*)(int32_t argument, uint32_t flags, void* common);

    CSystemFunctionListener(uint8_t kind, uint8_t priority, Function function)
        : CSystemListener(kind, priority), m_function(function)
    {
    }

    void Notify(int32_t argument, uint32_t flags, void* common) override
    {
        if (m_function != nullptr)
            m_function(argument, flags, common);
    }

private:
    Function m_function;
};

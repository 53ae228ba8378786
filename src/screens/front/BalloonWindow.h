#pragma once

#include "menu/ScreenStandIn.h"

#include <cstdint>

// Stands in for a talk balloon window until it is built: its pair of UI
// flags, its instance name and its partner balloon.
class CBalloonWindow : public CHudStandIn
{
public:
    CBalloonWindow(int32_t openFlag, int32_t shownFlag, const char* instanceName)
        : m_openFlag(openFlag), m_shownFlag(shownFlag), m_name(instanceName)
    {
    }
    void SetPartner(CBalloonWindow* partner) { m_partner = partner; }
    CBalloonWindow* GetPartner() const { return m_partner; }
    int32_t GetOpenFlag() const { return m_openFlag; }
    int32_t GetShownFlag() const { return m_shownFlag; }
    const char* GetName() const { return m_name; }

private:
    int32_t m_openFlag;
    int32_t m_shownFlag;
    const char* m_name;
    CBalloonWindow* m_partner = nullptr;
};

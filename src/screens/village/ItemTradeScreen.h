#pragma once

#include "menu/ScreenStandIn.h"

#include <cstdint>

// Stands in for the item trade screen (UI flag 89) until it is built; it
// lives while flag 89 is set.
class CItemTradeScreen : public CScreenStandIn
{
public:
    explicit CItemTradeScreen(int32_t form) : CScreenStandIn(89, false), m_form(form) {}
    int32_t GetForm() const { return m_form; }

private:
    int32_t m_form;
};

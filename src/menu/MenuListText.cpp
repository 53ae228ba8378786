/*
 * Fetches menu texts from the message bank and writes texts or numbers into layout controls;
 * without a bank the text is null, which the setter turns into an empty one, and a null control is
 * skipped.
 */
#include "menu/MenuListText.h"

#include "layout/LayoutControl.h"
#include "resource/MessageBank.h"

#include <cstdio>

const char* MenuMessage(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
}

const char* MenuGeneralText(int32_t id) { return MenuMessage(0, id); }

void MenuSetTextOrEmpty(CLayoutControl* control, const char* text)
{
    if (control != nullptr)
        control->SetText(text != nullptr ? text : "");
}

void MenuSetNumber(CLayoutControl* control, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    MenuSetTextOrEmpty(control, text);
}

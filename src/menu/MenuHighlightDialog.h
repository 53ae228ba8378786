#pragma once

#include "layout/LayoutMenuDialog.h"

#include <cstdint>

// The dialog of the village menu and the option screen: the layout's cursor
// moves the focus between its buttons, and this dialog shows the focused
// button's bar "forcus" and bright "txt" while the others hide the bar and
// show dark text. Every focus change plays the cursor sound.
class CMenuHighlightDialog : public CLayoutMenuDialog
{
public:
    using CLayoutMenuDialog::CLayoutMenuDialog;

    // 7 highlights the new focus, 8 darkens the old one and plays the cursor
    // sound, 0x8004 is taken; every other command is left to the caller.
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    // Every button but the focused one loses its highlight.
    void OnOpen() override;

    // Nothing when the item, its child dialog, "forcus" or "txt" is missing.
    void SetHighlight(bool on, const char* itemName);
    void HighlightFocused(bool on);
};

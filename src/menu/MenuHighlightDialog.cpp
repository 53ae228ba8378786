/*
 * Keeps the look of the buttons in step with the focus. The focus-lost command darkens the button
 * that still has the focus, and the focus-gained command lights the one that has it by then.
 * OnOpen darkens the others at the start, and all of these go through SetHighlight, which finds a
 * button by name.
 */
#include "menu/MenuHighlightDialog.h"

#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"

#include <cstring>

namespace {

constexpr int32_t kButtonDecided = 0x8004;

}  // namespace

bool CMenuHighlightDialog::OnCommand(int32_t command, int32_t, int32_t)
{
    switch (command) {
    case kFocusGained:
        HighlightFocused(true);
        return true;
    case kFocusLost:
        // The focus is still on the old button here.
        HighlightFocused(false);
        PlayMenuSeCursor();
        return true;
    case kButtonDecided:
        return true;
    default:
        return false;
    }
}

void CMenuHighlightDialog::OnOpen()
{
    CLayoutControl* focus = GetFocus();
    if (focus == nullptr)
        return;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        CLayoutControl* item = GetItem(i);
        // Compared by name, since SetHighlight also works by name. Items with id 0 are left alone.
        if (item != nullptr && item->GetId() != 0 && std::strcmp(item->GetName(), focus->GetName()) != 0)
            SetHighlight(false, item->GetName());
    }
}

void CMenuHighlightDialog::SetHighlight(bool on, const char* itemName)
{
    CLayoutControl* item = itemName != nullptr ? FindItem(itemName) : nullptr;
    CLayoutDialog* child = item != nullptr ? item->GetChildDialog() : nullptr;
    if (child == nullptr)
        return;
    CLayoutControl* bar = child->FindItem("forcus");
    CLayoutControl* text = child->FindItem("txt");
    // Both parts must exist before either is changed, so a button is never left half lit.
    if (bar == nullptr || text == nullptr)
        return;
    bar->SetVisible(on);
    if (on)
        LayoutSetTextColorWhite(text);
    else
        LayoutSetTextColorDark(text);
}

void CMenuHighlightDialog::HighlightFocused(bool on)
{
    if (CLayoutControl* focus = GetFocus())
        SetHighlight(on, focus->GetName());
}

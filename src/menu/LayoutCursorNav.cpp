/*
 * Collects the buttons of a layout dialog into a cursor grid and moves a selection over them with
 * the pad. Build clears the grid and names, then CollectButtons walks the dialog tree and hands
 * each button to a callback that fills both under one index. Update steps the grid, and
 * GetSelectedName uses the grid's selection to look up the name.
 */
#include "menu/LayoutCursorNav.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <cstring>

namespace {

// Child dialogs nest only as deep as layouts do; a cycle must not recurse forever.
constexpr int32_t kMaxDepth = 16;

int32_t CollectButtons(CLayoutCursorNav& nav, CLayoutDialog* dialog, int32_t depth,
                       int32_t (*add)(CLayoutCursorNav&, CLayoutControl*, const float (&)[4]))
{
    // The outermost dialog has depth 0, so depths 0 to 16 are searched.
    if (dialog == nullptr || depth > kMaxDepth)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < dialog->GetItemCount(); ++i) {
        CLayoutControl* item = dialog->GetItem(i);
        if (item == nullptr)
            continue;
        float rect[4] = {0, 0, 0, 0};
        item->GetRect(rect);
        if (item->GetItemRecord() != nullptr && std::strcmp(item->GetShapeTypeName(), "Dialog") == 0 &&
            std::strcmp(item->GetControlTypeName(), "Button") == 0)
            count += add(nav, item, rect);
        // A button's own child dialog is searched too, right after the button itself.
        count += CollectButtons(nav, item->GetChildDialog(), depth + 1, add);
    }
    return count;
}

}  // namespace

int32_t BuildButtonGrid(CLayoutCursorNav& nav, CLayoutDialog* dialog)
{
    return CollectButtons(nav, dialog, 0, [](CLayoutCursorNav& n, CLayoutControl* item, const float(&rect)[4]) {
        // The names table is the smaller: the grid takes no more buttons than it.
        if (n.m_grid.GetCount() >= CLayoutCursorNav::kMaxButtons)
            return 0;
        const int32_t left = static_cast<int32_t>(rect[0]);
        const int32_t top = static_cast<int32_t>(rect[1]);
        const int32_t right = static_cast<int32_t>(rect[2]);
        const int32_t bottom = static_cast<int32_t>(rect[3]);
        // The grid takes centre and size: left 10 and right 51 give width 41 and centre 30.
        const int32_t index =
            n.m_grid.Add(left + (right - left) / 2, top + (bottom - top) / 2, right - left, bottom - top);
        if (index < 0)
            return 0;
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand.
        std::strncpy(n.m_names[index], item->GetName(), CLayoutCursorNav::kNameSize - 1);
        n.m_names[index][CLayoutCursorNav::kNameSize - 1] = 0;
        return 1;
    });
}

int32_t CLayoutCursorNav::Build(CLayoutDialog* dialog)
{
    m_dialog = dialog;
    m_grid.Reset();
    for (auto& name : m_names)
        name[0] = 0;
    return BuildButtonGrid(*this, dialog);
}

int32_t CLayoutCursorNav::Update()
{
    const uint32_t mask = menupad::GetRepeat();
    int32_t changed = 0;
    // One step per call: with several directions held, up wins over down, left and right.
    if (menupad::Has(mask, menupad::kUp))
        changed = m_grid.Step(CCursorGrid::kUp);
    else if (menupad::Has(mask, menupad::kDown))
        changed = m_grid.Step(CCursorGrid::kDown);
    else if (menupad::Has(mask, menupad::kLeft))
        changed = m_grid.Step(CCursorGrid::kLeft);
    else if (menupad::Has(mask, menupad::kRight))
        changed = m_grid.Step(CCursorGrid::kRight);
    if (changed != 0)
        PlayMenuSeCursor();
    // Compares selections instead of trusting the step, so a change made through GetGrid is
    // reported too.
    if (m_grid.GetSelection() == m_lastReported)
        return changed;
    m_lastReported = m_grid.GetSelection();
    return 1;
}

const char* CLayoutCursorNav::GetSelectedName() const
{
    const int32_t n = m_grid.GetSelection();
    return (n >= 0 && n < kMaxButtons) ? m_names[n] : "";
}

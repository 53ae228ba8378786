#pragma once

#include "menu/CursorGrid.h"

#include <cstdint>

class CLayoutDialog;

// Moves a highlight between the buttons of a layout dialog by direction.
// Screens build it once the dialog is open, update it every frame and
// highlight the element GetSelectedName names. 16 KB of names: keep it in a
// heap object (a page), never on the stack.
class CLayoutCursorNav
{
public:
    static constexpr int32_t kMaxButtons = 64;
    static constexpr int32_t kNameSize = 256;

    CLayoutCursorNav() = default;

    // Before Build.
    void SetInitialSelection(int32_t n) { m_grid.SetInitialSelection(n); }
    // The number of buttons collected (at most kMaxButtons).
    int32_t Build(CLayoutDialog* dialog);
    // 1 when the selection differs from the one the previous call reported
    // (always on the first call).
    int32_t Update();
    int32_t GetSelection() const { return m_grid.GetSelection(); }
    // "" without a current entry.
    const char* GetSelectedName() const;

    CCursorGrid& GetGrid() { return m_grid; }
    CLayoutDialog* GetDialog() const { return m_dialog; }

private:
    friend int32_t BuildButtonGrid(CLayoutCursorNav& nav, CLayoutDialog* dialog);

    CLayoutDialog* m_dialog = nullptr;
    CCursorGrid m_grid;
    char m_names[kMaxButtons][kNameSize] = {};
    int32_t m_lastReported = -1;
};

// Adds the buttons of dialog (items whose shape is "Dialog" and control
// "Button"), nested dialogs included depth-first, to the navigator's grid and
// names; the number added. Buttons past kMaxButtons are left out.
int32_t BuildButtonGrid(CLayoutCursorNav& nav, CLayoutDialog* dialog);

/*
 * Splits the 2D pass at this control's place: Draw ends the pass, runs the installed drawer if
 * there is one, and begins a pass for the items that follow.
 */
#include "menu/LayoutModelControl.h"

#include "menu/Menu2DLayer.h"
#include "menu/UiSystem.h"

namespace {

MenuModelDrawer s_drawer = nullptr;

}  // namespace

void SetMenuModelDrawer(MenuModelDrawer drawer) { s_drawer = drawer; }
MenuModelDrawer GetMenuModelDrawer() { return s_drawer; }

void CLayoutModelControl::Draw(CDrawContext2D*)
{
    if (!IsVisible() || g_uiSystem == nullptr)
        return;
    CMenu2DLayer* pass = g_uiSystem->GetLayer();
    if (pass == nullptr)
        return;
    pass->End();
    if (s_drawer != nullptr)
        s_drawer();
    pass->Begin();
}

#pragma once

#include "layout/LayoutControl.h"

// The control of type "Model": at its place in the drawing order the 2D
// pass is closed, the menu model views are drawn and a new pass opened, so
// that items drawn before it lie under the models and items after it on
// top. It draws nothing of its own.
class CLayoutModelControl : public CLayoutControl
{
public:
    ~CLayoutModelControl() override = default;
    void Draw(CDrawContext2D* layer) override;
};

// Draws the menu model views. The model registry installs it; without one
// a "Model" control still splits the pass but draws no models.
using MenuModelDrawer = void (*)();
void SetMenuModelDrawer(MenuModelDrawer drawer);
MenuModelDrawer GetMenuModelDrawer();

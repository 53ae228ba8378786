#pragma once

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;
class CMenuItemPanel;
class CMenuValueBox;

// The parts of a layout with two item lists side by side and a count box,
// as the item list and warehouse screens open them.
struct CItemPairLayout
{
    CLayoutDialog* layout = nullptr;
    CMenuItemPanel* lists[2] = {};
    CLayoutControl* listItems[2] = {};
    CMenuValueBox* countBox = nullptr;
    CLayoutControl* countItem = nullptr;
    CLayoutControl* decorations[4] = {};

    // Opens the layout in the village set and finds the parts by their
    // names (left list, right list, count window, count box), hiding the
    // count window and box. False when the menu manager or any part is
    // missing; what was found by then stays set.
    bool Open(const char* layoutName, const char* const (&names)[4]);
    // For a screen of one list: the right list and the arrows between the
    // lists hidden.
    void HideRightList();
    // The help and key texts on the layout's key help.
    void ShowKeyHelp(int32_t help, int32_t key) const;
};

/*
 * Fits a message box to its text and hands the player's answer back through shared UI values. The
 * kind, message id, message slot and icon come in as values 93 to 96, and the answer goes out as
 * 92. OnOpen measures the expanded text, then hides and moves frame pieces in two passes, height
 * first and width second. The constructor and destructor switch the message pad layer and reset
 * the answer, while PollAnswer writes it in between.
 */
#include "menu/MenuWoodFrame.h"

#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t kAnswerValue = 92, kKindValue = 93, kIdValue = 94, kSlotValue = 95, kIconValue = 96;
constexpr int32_t kDecideKind = 1, kSilentKind = 2;

// A null control is skipped, so the layout loops can pass on the result of a failed lookup.
void Move(CLayoutControl* control, float dx, float dy)
{
    if (control == nullptr)
        return;
    float rect[4];
    control->GetRect(rect);
    const float moved[4] = {rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy};
    control->SetRect(moved);
}

// Only the right and bottom edges move; the top left corner stays in place.
void Shrink(CLayoutControl* control, float dx, float dy)
{
    if (control == nullptr)
        return;
    float rect[4];
    control->GetRect(rect);
    const float shrunk[4] = {rect[0], rect[1], rect[2] - dx, rect[3] - dy};
    control->SetRect(shrunk);
}

}  // namespace

CMenuWoodFrame::CMenuWoodFrame() : CLayoutMenuDialog(0)
{
    menupad::EnableLayer(menupad::kMessageLayer);
    // The notice queue takes anything but -1 as an answer, so a leftover value would answer this
    // box at once.
    UiValueSet(kAnswerValue, -1);
    PlayMenuSe1();
}

CMenuWoodFrame::~CMenuWoodFrame()
{
    UiValueSet(kAnswerValue, -1);
    // The kind is read at closing time, so a change made while the box is open decides the sound.
    // Kind 2 closes without one.
    const int32_t kind = UiValueGet(kKindValue);
    if (kind == kDecideKind)
        PlayMenuSeDecide();
    else if (kind != kSilentKind)
        PlayMenuSe2();
    menupad::DisableLayer(menupad::kMessageLayer);
}

bool CMenuWoodFrame::OnCommand(int32_t, int32_t, int32_t) { return true; }

int32_t CMenuWoodFrame::RowsFor(int32_t lines)
{
    // One row more than the text has lines: 3 lines give 4 rows, none gives 1, and 6 or more give
    // the full 7.
    const int32_t rows = lines + 1;
    return rows < 1 ? 1 : rows > kMaxRows ? kMaxRows : rows;
}

int32_t CMenuWoodFrame::ColumnsFor(int32_t widestLine)
{
    // The product is single precision; the floor and the +1 double.
    const float product = static_cast<float>(widestLine) * 0.6296296f;
    // For a widest line of 20 the product is about 12.59, the floor 12, and the two added ones
    // make 14 columns. A width of 0 gives 2.
    const int32_t columns = static_cast<int32_t>(std::floor(static_cast<double>(product)) + 1.0) + 1;
    return columns < 1 ? 1 : columns > kMaxColumns ? kMaxColumns : columns;
}

void CMenuWoodFrame::OnOpen()
{
    CString256 text;
    if (const CMessageBank* bank = GetMessageBank()) {
        if (const char* message = bank->GetMessage(UiValueGet(kSlotValue), UiValueGet(kIdValue)))
            ExpandMessageTags(text, message, -1);
    }
    int32_t widest = 0, lines = 0;
    MeasureTextCells(text.Data(), &widest, &lines);

    float rect[4] = {};
    float pieceHeight = 0, pieceWidth = 0;
    // A missing sample piece leaves its size at 0. The frame then does not move or shrink along
    // that axis, though surplus pieces are still hidden.
    if (CLayoutControl* side = FindItem("wood_CL1")) {
        side->GetRect(rect);
        pieceHeight = rect[3] - rect[1];
    }
    if (CLayoutControl* bottom = FindItem("wood_BC1")) {
        bottom->GetRect(rect);
        pieceWidth = rect[2] - rect[0];
    }
    const int32_t rows = RowsFor(lines);
    const int32_t columns = ColumnsFor(widest);
    // 8 and 18 are one above the piece counts because the loops below hide from n = rows or
    // columns on. With 4 rows, pieces 4 to 7 go, which is four, and 8 - 4 removes the same four
    // heights.
    const float dy = pieceHeight * static_cast<float>(8 - rows);
    const float dx = pieceWidth * static_cast<float>(18 - columns);
    const bool busy = UiValueGet(kIconValue) != 0;
    char name[32];

    // All lookups share one name buffer, so each name is valid only until the next call.
    auto find = [this, &name](const char* format, int32_t n) {
        std::snprintf(name, sizeof(name), format, n);
        return FindItem(name);
    };

    for (int32_t n = rows; n <= kMaxRows; ++n) {
        LayoutShow(find("wood_CL%d", n), false);
        LayoutShow(find("wood_CR%d", n), false);
    }
    for (int32_t n = rows; n <= kMaxRows; ++n) {
        LayoutShow(find("L_S_%d", n), false);
        LayoutShow(find("R_S_%d", n), false);
    }
    for (int32_t n = 1; n <= kMaxColumns; ++n)
        Move(find("wood_BC%d", n), 0, -dy);
    for (int32_t n = 1; n <= kMaxColumns; ++n)
        Move(find("B_S_%d", n), 0, -dy);
    // The bottom right pieces are in this list and in the width pass as well, since they have to
    // move both up and left.
    for (const char* corner : {"wood_BL", "wood_BR", "B_L", "B_R"})
        Move(FindItem(corner), 0, -dy);
    if (busy)
        Move(FindItem("Standby_icon"), 0, -dy);
    Shrink(FindItem("base"), 0, dy);
    Shrink(FindItem("txt"), 0, dy);
    GetRect(rect);
    // The visible bottom came up by dy, so moving the whole box down by half of it restores the
    // centre: with dy 64 the box goes down 32. The width pass does the same with dx.
    const float down[4] = {rect[0], rect[1] + dy / 2, rect[2], rect[3] + dy / 2};
    SetRect(down);

    for (int32_t n = columns; n <= kMaxColumns; ++n) {
        LayoutShow(find("wood_BC%d", n), false);
        LayoutShow(find("wood_TC%d", n), false);
    }
    for (int32_t n = columns; n <= kMaxColumns; ++n) {
        LayoutShow(find("B_S_%d", n), false);
        LayoutShow(find("T_S_%d", n), false);
    }
    for (int32_t n = 1; n <= kMaxRows; ++n)
        Move(find("wood_CR%d", n), -dx, 0);
    for (int32_t n = 1; n <= kMaxRows; ++n)
        Move(find("R_S_%d", n), -dx, 0);
    for (const char* corner : {"wood_TR", "wood_BR", "T_R", "B_R"})
        Move(FindItem(corner), -dx, 0);
    if (busy)
        Move(FindItem("Standby_icon"), -dx, 0);
    Shrink(FindItem("base"), dx, 0);
    Shrink(FindItem("txt"), dx, 0);
    GetRect(rect);
    const float right[4] = {rect[0] + dx / 2, rect[1], rect[2] + dx / 2, rect[3]};
    SetRect(right);

    if (CLayoutControl* txt = FindItem("txt"))
        txt->SetText(text.Data());
    LayoutShow(FindItem("Enter_mark"), false);

    if (CLayoutControl* standby = FindItem("Standby_icon")) {
        // The icon was moved along with the frame only if busy; otherwise it is hidden here and
        // its position does not matter.
        LayoutShow(standby, busy);
        if (busy) {
            if (CLayoutDialog* child = standby->GetChildDialog())
                child->DispatchCommand(kPlayVariant, 0, 0);
        }
    }
}

uint32_t CMenuWoodFrame::PollAnswer()
{
    // Decide wins when both are pressed. Without either press, UI value 92 is left alone, so an
    // earlier answer stays readable.
    const uint32_t pressed = menupad::GetPressed(menupad::kMessageLayer);
    if ((pressed & menupad::kDecide) != 0)
        UiValueSet(kAnswerValue, 0);
    else if ((pressed & menupad::kCancel) != 0)
        UiValueSet(kAnswerValue, 1);
    return pressed;
}

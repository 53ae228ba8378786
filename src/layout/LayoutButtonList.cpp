/*
 * Runs a scrolling list in which a few row controls, cloned from one button, stand for a longer
 * run of entries. Building reads the list parameters, creates the scroll window, clones the rows
 * and then lays them out, since later steps use what earlier ones left. Pad input goes through a
 * direction reader to the scroll window, whose result decides whether the focus moves, the rows
 * shift one step or the whole list is laid out again. While row animations run, m_sliding makes
 * the list swallow pad input until an update finds the rows at rest.
 */
#include "layout/LayoutButtonList.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/DrbFile.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"

#include <algorithm>

namespace {

// The outer max wins, so a list shorter than its window gets top 0: total 3 and visible 5 give a
// limit of -2, which becomes 0.
int32_t ClampTop(int32_t top, int32_t total, int32_t visible) { return std::max(0, std::min(top, total - visible)); }

}  // namespace

void CScrollWindow::Init(int32_t total, int32_t visible)
{
    m_total = std::max(0, total);
    m_visible = std::max(0, visible);
    m_cursor = 0;
    m_top = 0;
}

// The scroll branch shifts top by one row whatever delta is, so it suits steps of 1 and -1. With
// total 10, visible 4, cursor 3 and top 0, Move(1) gives cursor 4 and top 1 and returns kScrolled;
// from cursor 9 it goes to 0 and returns kWrapped.
int32_t CScrollWindow::Move(int32_t delta)
{
    // An empty list has no last entry to wrap to: without this check Move(-1) would leave the
    // cursor at -1.
    if (m_total <= 0)
        return kInside;
    m_cursor += delta;
    if (m_cursor < 0) {
        m_cursor = m_total - 1;
        m_top = std::max(0, m_total - m_visible);
        return kWrapped;
    }
    if (m_cursor >= m_total) {
        m_cursor = 0;
        m_top = 0;
        return kWrapped;
    }
    if (m_cursor >= m_top && m_cursor < m_top + m_visible)
        return kInside;
    m_top += m_cursor < m_top ? -1 : 1;
    return kScrolled;
}

int32_t CScrollWindow::SetCursor(int32_t index, bool centre)
{
    if (index < 0)
        index = m_total - 1;
    else if (index >= m_total)
        index = 0;
    // In an empty list index -1 becomes m_total - 1, which is -1 again, so the cursor is held at
    // 0.
    m_cursor = std::max(0, index);
    const int32_t before = m_top;
    // Centring with total 10 and visible 4 gives index 5 a top of 3, while index 9 asks for 7 and
    // is held at 6.
    m_top = ClampTop(centre ? m_cursor - m_visible / 2 : m_cursor - m_visible, m_total, m_visible);
    return m_top != before ? kWrapped : kInside;
}

// The first test wins when both bits are set, so 0x03 reads as 0; bits of the other axis alone
// read as -1.
int32_t CVerticalDirectionReader::ReadDirection(uint32_t bits) const
{
    if ((bits & 0x01) != 0)
        return 0;
    if ((bits & 0x02) != 0)
        return 1;
    return -1;
}

int32_t CHorizontalDirectionReader::ReadDirection(uint32_t bits) const
{
    if ((bits & 0x04) != 0)
        return 0;
    if ((bits & 0x08) != 0)
        return 1;
    return -1;
}

// The reader is built on the first call and lives until the program ends, so a list can keep its
// address without owning it.
const CDirectionReader& VerticalDirectionReader()
{
    static const CVerticalDirectionReader reader;
    return reader;
}

const CDirectionReader& HorizontalDirectionReader()
{
    static const CHorizontalDirectionReader reader;
    return reader;
}

bool ReadListParameters(CLayout* set, const uint8_t* p, LayoutListParameters* out)
{
    if (set == nullptr || p == nullptr || set->GetFile().Room(DrbChunk::Ctpr, p) < LayoutListParameters::kSize)
        return false;
    out->first = static_cast<int32_t>(LoadLe32(p));
    out->visibleRows = static_cast<int32_t>(LoadLe32(p + 4));
    out->totalEntries = static_cast<int32_t>(LoadLe32(p + 8));
    out->orientation = static_cast<int32_t>(LoadLe32(p + 12));
    return true;
}

bool ReadTemplateListParameters(CLayout* set, const uint8_t* templateRecord, LayoutListParameters* out)
{
    if (set == nullptr || templateRecord == nullptr)
        return false;
    const CDrbFile& file = set->GetFile();
    const uint8_t* control = file.Ref(templateRecord, drb::kDlgControl, DrbChunk::Ctrl);
    if (control == nullptr)
        return false;
    // A missing parameter record arrives as null and is refused by ReadListParameters.
    return ReadListParameters(set, file.Ref(control, drb::kCtrlParams, DrbChunk::Ctpr), out);
}

bool ReadDialogListLayout(const CLayoutDialog& dialog, const uint8_t* templateRecord, CLayout* set,
                          LayoutListParameters* out, float (&rowSize)[2])
{
    const bool embedded = dialog.GetEmbeddingItem() != nullptr;
    *out = {};
    // Both results are ignored: out was zeroed above, so a failed read leaves a horizontal list
    // with no rows and no entries.
    if (embedded)
        ReadListParameters(set, dialog.GetEmbeddingItem()->GetParameters(), out);
    else
        ReadTemplateListParameters(set, templateRecord, out);
    float rect[4];
    dialog.GetRect(rect);
    rowSize[0] = rect[2] - rect[0];
    rowSize[1] = rect[3] - rect[1];
    return embedded;
}

// The window is the one object deleted here; the reader is borrowed and the rows are items of the
// dialog.
CLayoutButtonListDialog::~CLayoutButtonListDialog() { DeleteInHeap(m_window); }

void CLayoutButtonListDialog::SetScrollWindow(CScrollWindow* window)
{
    // Without this check, passing the current window again would delete it and then keep the dead
    // pointer.
    if (window == m_window)
        return;
    DeleteInHeap(m_window);
    m_window = window;
}

bool CLayoutButtonListDialog::Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set,
                                    CLayoutManager* manager)
{
    if (!CLayoutDialog::Build(instanceName, templateRecord, set, manager))
        return false;
    // The row size has to be read now, while the rectangle still stands for one row: below, a list
    // that is not embedded takes over the design rectangle that LayoutRows set for the whole list.
    const bool embedded = ReadDialogListLayout(*this, templateRecord, set, &m_parameters, m_rowSize);
    float rect[4];
    // BuildRows gives up when there is no window, so this comes first.
    CreateScrollWindow();
    BuildRows(set);
    SelectDirectionReader();
    LayoutRows(false);
    if (!embedded) {
        GetDesignRect(rect);
        SetRect(rect);
    }
    return true;
}

void CLayoutButtonListDialog::CreateScrollWindow() { SetScrollWindow(NewInHeap<CScrollWindow>(kHeapSystem)); }

void CLayoutButtonListDialog::SelectDirectionReader()
{
    m_reader = m_parameters.orientation == 1 ? &VerticalDirectionReader() : &HorizontalDirectionReader();
}

void CLayoutButtonListDialog::BuildRows(CLayout* set)
{
    CLayoutControl* button = FindItem("button");
    if (button == nullptr || m_window == nullptr)
        return;
    // At the limit of 32 the button and 33 clones fill the 34 slots of m_rows exactly; a larger
    // count would write past the end.
    const int32_t visible = std::clamp(m_parameters.visibleRows, 0, kMaxVisibleRows);
    m_window->Init(m_parameters.totalEntries, visible);
    m_shownTop = 0;
    m_rowCount = 1;
    m_rows[0] = button;
    const int32_t firstId = button->GetId();
    const uint8_t* record = button->GetItemRecord();
    // For 4 visible rows this makes 5 clones. With the button that is 6 rows: 1 to 4 are shown, 0
    // and 5 are the spares.
    for (int32_t n = 0; n < visible + 1 && record != nullptr; ++n) {
        CLayoutControl* row = set->CreateControl(record);
        if (row == nullptr)
            continue;
        // The dialog has the clone only after the insertion, so one that fails earlier is deleted
        // here. The count grows on success alone, which keeps slots and ids free of gaps.
        if (!row->Build(record, set, this) || !InsertItemAfter(button, row)) {
            DeleteInHeap(row);
            continue;
        }
        row->SetId(firstId + m_rowCount);
        m_rows[m_rowCount++] = row;
    }
}

// Rows start one step before the dialog's origin, so that row 1 lands on it. A vertical list at y
// 100 with rows 20 high and 4 visible puts row 0 at 80, row 1 at 100 and row 5 at 180, and its
// design rectangle runs from 100 to 180.
void CLayoutButtonListDialog::LayoutRows(bool animate)
{
    if (m_rowCount == 0 || m_window == nullptr)
        return;
    float rect[4];
    GetRect(rect);
    const float x0 = rect[0], y0 = rect[1];
    const int32_t visible = m_window->GetVisible();
    float list[4], x, y;
    if (m_parameters.orientation == 1) {
        m_step[0] = 0;
        m_step[1] = m_rowSize[1];
        list[0] = x0, list[1] = y0, list[2] = x0 + m_rowSize[0], list[3] = y0 + m_rowSize[1] * visible;
        x = x0, y = y0 - m_rowSize[1];
    } else {
        m_step[0] = m_rowSize[0];
        m_step[1] = 0;
        list[0] = x0, list[1] = y0, list[2] = x0 + m_rowSize[0] * visible, list[3] = y0 + m_rowSize[1];
        x = x0 - m_rowSize[0], y = y0;
    }
    bool entering = false;
    for (int32_t i = 0; i < m_rowCount; ++i, x += m_step[0], y += m_step[1]) {
        CLayoutControl* row = m_rows[i];
        if (row == nullptr)
            continue;
        row->MoveTo(x, y);
        const bool spare = i == 0 || i == m_rowCount - 1;
        row->SetVisible(!spare);
        if (animate && !spare)
            entering |= RowEnter(i, 2);
    }
    SetDesignRect(list);
    m_shownTop = m_window->GetTop();
    FocusCursorRow(1);
    if (entering)
        m_sliding = kEntering;
}

// The offset skips the leading spare: cursor 5 with top 3 and offset 1 is row 3.
void CLayoutButtonListDialog::FocusCursorRow(int32_t offset)
{
    if (m_window != nullptr)
        if (CLayoutControl* row = Row(m_window->GetCursor() - m_window->GetTop() + offset))
            SetFocus(row);
}

bool CLayoutButtonListDialog::RowEnter(int32_t i, int32_t slot)
{
    CLayoutControl* row = Row(i);
    if (row == nullptr)
        return false;
    row->SetVisible(true);
    CLayoutDialog* child = row->GetChildDialog();
    if (child == nullptr)
        return false;
    child->DispatchCommand(kPlayPrimary, -1, slot);
    return child->IsAnimPlaying(slot);
}

// A row whose leave animation plays stays visible and yields true; without a child dialog or a
// playing animation it is hidden at once.
bool CLayoutButtonListDialog::RowLeave(int32_t i, int32_t slot)
{
    CLayoutControl* row = Row(i);
    if (row == nullptr)
        return false;
    CLayoutDialog* child = row->GetChildDialog();
    if (child != nullptr) {
        child->DispatchCommand(kPlayOpen, -1, slot);
        if (child->IsAnimPlaying(slot))
            return true;
    }
    row->SetVisible(false);
    return false;
}

bool CLayoutButtonListDialog::RowSlide(int32_t i, bool forward, int32_t slot)
{
    CLayoutControl* row = Row(i);
    CLayoutDialog* child = row != nullptr ? row->GetChildDialog() : nullptr;
    if (child == nullptr)
        return false;
    child->DispatchCommand(kPlayVariant, forward ? 1 : 0, slot);
    return child->IsAnimPlaying(slot);
}

bool CLayoutButtonListDialog::RowAnimating(int32_t i) const
{
    CLayoutControl* row = Row(i);
    if (row == nullptr)
        return false;
    if (row->IsAnimating())
        return true;
    // The list's own animations run in slots 1 and 2 of the rows' dialogs.
    CLayoutDialog* child = row->GetChildDialog();
    return child != nullptr && (child->IsAnimPlaying(1) || child->IsAnimPlaying(2));
}

// Going forward, row 1 leaves and the trailing spare enters; going back, the leading spare enters
// and the last shown row leaves. Leaving and entering use slot 2 and sliding slot 1, so one row
// can do both at the same time.
void CLayoutButtonListDialog::ScrollRows(bool forward)
{
    float step[2] = {m_step[0], m_step[1]};
    bool started = false;
    int32_t from, to;
    if (forward) {
        step[0] = -step[0];
        step[1] = -step[1];
        started |= RowLeave(1, 2);
        started |= RowEnter(m_rowCount - 1, 2);
        from = 1, to = m_rowCount - 1;
    } else {
        m_shownTop -= 1;
        started |= RowEnter(0, 2);
        started |= RowLeave(m_rowCount - 2, 2);
        from = 0, to = m_rowCount - 2;
    }
    for (int32_t i = from; i <= to; ++i) {
        CLayoutControl* row = Row(i);
        if (row == nullptr)
            continue;
        float rect[4];
        // The rectangle jumps a whole step at once; the gradual motion is left to the child
        // dialogs' animations.
        row->GetRect(rect);
        rect[0] += step[0], rect[2] += step[0];
        rect[1] += step[1], rect[3] += step[1];
        row->SetRect(rect);
        started |= RowSlide(i, forward, 1);
    }
    // With no animation to wait for, the rows are put straight back on their grid and the focus
    // follows the cursor.
    if (started)
        m_sliding = forward ? kSlidingForward : kSlidingBack;
    else
        LayoutRows(false);
}

bool CLayoutButtonListDialog::OnCommand(int32_t command, int32_t value, int32_t extra)
{
    if (command != kPadInput)
        return CLayoutMenuDialog::OnCommand(command, value, extra);
    // Input is reported as handled but dropped, so the cursor can't run ahead of rows that are
    // still moving.
    if (m_sliding != kStill)
        return true;
    const int32_t direction = m_reader != nullptr ? m_reader->ReadDirection(static_cast<uint32_t>(value)) : -1;
    int32_t result = CScrollWindow::kInside;
    if (direction >= 0 && m_window != nullptr)
        result = m_window->Move(direction == 1 ? 1 : -1);
    if (result == CScrollWindow::kScrolled)
        ScrollRows(direction == 1);
    else if (result == CScrollWindow::kWrapped)
        LayoutRows(true);
    else
        FocusCursorRow(1);
    return true;
}

bool CLayoutButtonListDialog::SetFocus(CLayoutControl* item)
{
    if (!CLayoutDialog::SetFocus(item))
        return false;
    // The row's id goes along as the value, which is why BuildRows gives each clone its own.
    if (item != nullptr)
        DispatchCommand(kFocusGained, item->GetId(), 0);
    return true;
}

void CLayoutButtonListDialog::Update(float dt)
{
    CLayoutDialog::Update(dt);
    if (m_sliding == kStill)
        return;
    // One animating row is enough to keep the list busy, and with it the block on pad input.
    for (int32_t i = 0; i < m_rowCount; ++i)
        if (RowAnimating(i))
            return;
    m_sliding = kStill;
}

/*
 * Drives a paged grid of row controls from pad input. CGridWindow keeps only numbers (total, page,
 * first entry of the page, cursor), while CMenuItemList finds the row controls by name and brings
 * the layout's focus in line with the cursor. OnCommand moves the window first, then calls the
 * virtual callbacks, then lays out or refocuses the rows. A page turn starts row animations, and
 * m_sliding holds back pad input until Update sees them finished.
 */
#include "menu/MenuItemList.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <algorithm>
#include <cstdio>

namespace {

// Raises total to whole pages: 13 entries at 6 a page give 3 pages and 18. A total of 0 stays 0
// but still reports one page, so page numbers are never out of range.
int32_t RoundUpToPages(int32_t total, int32_t pageSize, int32_t* pages)
{
    if (pageSize <= 0) {
        *pages = 1;
        return 0;
    }
    // Done in 64 bits because adding pageSize - 1 could overflow near INT32_MAX; the result is
    // then capped at the largest whole number of pages that fits 32 bits.
    const int64_t n = (std::max<int64_t>(0, total) + pageSize - 1) / pageSize;
    *pages = static_cast<int32_t>(std::clamp<int64_t>(n, 1, INT32_MAX / pageSize));
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX / pageSize) * pageSize);
}

// Wraps or clamps v into 0 .. n - 1.
int32_t Fit(int32_t v, int32_t n, bool wrap, bool* wrapped)
{
    if (v >= 0 && v < n)
        return v;
    if (!wrap)
        return std::clamp(v, 0, n - 1);
    *wrapped = true;
    // The remainder keeps the sign of v, hence the second step: v = -1 with n = 4 gives -1, then
    // 3.
    return ((v % n) + n) % n;
}

}  // namespace

void CGridWindow::Init(int32_t total, int32_t columns, int32_t rows)
{
    // Both are at least 1 and set before GetPageSize is used, so later divisions by the page size
    // or the columns never divide by zero.
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
    m_total = RoundUpToPages(total, GetPageSize(), &m_pageCount);
    m_cursor = m_top = m_page = 0;
}

void CGridWindow::SetTotal(int32_t total)
{
    // The cursor stays unless it falls past the end. At 6 a page with the cursor on 15, a new
    // total of 8 becomes 12, the cursor 11, the page 1 and its top 6.
    m_total = RoundUpToPages(total, GetPageSize(), &m_pageCount);
    if (m_cursor >= m_total)
        m_cursor = std::max(0, m_total - 1);
    m_page = m_cursor / GetPageSize();
    m_top = m_page * GetPageSize();
}

// Column and row are fitted separately and within the page, so a move past an edge wraps or stops
// there and never turns the page. With 3 columns and 2 rows, page 1, row 1, column 2 is entry 11.
void CGridWindow::Place(int32_t column, int32_t row, bool* wrapped)
{
    column = Fit(column, m_columns, m_wrapH != 0, wrapped);
    row = Fit(row, m_rows, m_wrapV != 0, wrapped);
    m_cursor = m_page * GetPageSize() + row * m_columns + column;
}

bool CGridWindow::Move(int32_t dx, int32_t dy)
{
    const int32_t inPage = m_cursor - m_top;
    bool wrapped = false;
    Place(inPage % m_columns + dx, inPage / m_columns + dy, &wrapped);
    return wrapped;
}

bool CGridWindow::SetCursor(int32_t indexInPage)
{
    bool wrapped = false;
    // A negative index becomes column -1 of row 0: the last column when horizontal wrapping is on,
    // else the first.
    const int32_t column = indexInPage >= 0 ? indexInPage % m_columns : -1;
    Place(column, indexInPage >= 0 ? indexInPage / m_columns : 0, &wrapped);
    return wrapped;
}

int32_t CGridWindow::MovePage(int32_t delta)
{
    // The place on the page is kept across the turn. Totals are whole pages, so that place exists
    // on the new page too.
    const int32_t slot = m_cursor - m_top;
    m_page += delta;
    if (m_page < 0)
        m_page = m_pageCount - 1;
    else if (m_page >= m_pageCount)
        m_page = 0;
    m_top = m_page * GetPageSize();
    m_cursor = m_top + slot;
    // OnCommand takes 2 as the sign to lay out the rows with animation.
    return 2;
}

CMenuItemList::~CMenuItemList() { DeleteInHeap(m_grid); }

bool CMenuItemList::Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set,
                          CLayoutManager* manager)
{
    if (!CLayoutDialog::Build(instanceName, templateRecord, set, manager))
        return false;
    const bool embedded = ReadDialogListLayout(*this, templateRecord, set, &m_parameters, m_rowSize);
    float rect[4];
    // The order matters: BuildRows sizes the grid only if it exists, and LayoutRows needs both
    // rows and grid.
    CreateGridWindow();
    BuildRows(set);
    LayoutRows(false);
    if (!embedded) {
        GetDesignRect(rect);
        SetRect(rect);
    }
    return true;
}

void CMenuItemList::CreateGridWindow()
{
    // The list owns the grid, so an earlier one is freed before its replacement. Creation may
    // fail, which is why the other methods test m_grid.
    DeleteInHeap(m_grid);
    m_grid = NewInHeap<CGridWindow>(kHeapGameResource);
    if (m_grid != nullptr)
        m_grid->Init(0, 1, 1);
}

bool CMenuItemList::GetItemName(char (&name)[32], int32_t row) const
{
    const int n = std::snprintf(name, sizeof(name), "item_%02d", row);
    return n > 0 && n < static_cast<int>(sizeof(name));
}

void CMenuItemList::SetUpCursor(int32_t total, int32_t columns, int32_t rows)
{
    if (m_grid != nullptr)
        m_grid->Init(total, columns, rows);
}

void CMenuItemList::BuildRows(CLayout*)
{
    int32_t found = 0;
    char name[32];
    while (found < kMaxRows && GetItemName(name, found)) {
        CLayoutControl* row = FindItem(name);
        // The first missing name ends the search: with item_00, item_01 and item_03 only two rows
        // are used.
        if (row == nullptr)
            break;
        m_rows[found++] = row;
    }
    if (found >= 1 && m_grid != nullptr) {
        const int32_t columns = std::min(found, kMaxColumns);
        // A partly filled last line still counts as a grid row. The total of twice the rows found
        // stands until the cursor is set up again.
        SetUpCursor(2 * found, columns, (found + columns - 1) / columns);
        m_shownTop = 0;
        m_rowCount = found;
        const int32_t firstId = m_rows[0]->GetId();
        for (int32_t k = 0; k < found; ++k) {
            // Rows get consecutive ids from the first row's and share its group, whatever the
            // layout gave them.
            m_rows[k]->SetId(firstId + k);
            m_rows[k]->SetGroup(m_rows[0]->GetGroup());
        }
    }
    m_arrowLeft = DialogFindSubDialog(this, "Aroow_L");
    m_arrowRight = DialogFindSubDialog(this, "Aroow_R");
}

void CMenuItemList::FocusCursorRow()
{
    if (m_grid != nullptr)
        if (CLayoutControl* row = Row(m_grid->GetCursor() - m_grid->GetTop()))
            SetFocus(row);
}

void CMenuItemList::LayoutRows(bool animate)
{
    bool entering = false;
    if (animate) {
        for (int32_t i = 0; i < m_rowCount; ++i) {
            m_rows[i]->SetVisible(true);
            if (CLayoutDialog* child = m_rows[i]->GetChildDialog()) {
                child->DispatchCommand(kPlayPrimary, -1, 2);
                // One row still playing is enough to mark the whole page as entering.
                entering |= child->IsAnimPlaying(2);
            }
        }
    }
    if (m_grid == nullptr)
        return;
    m_shownTop = m_grid->GetTop();
    FocusCursorRow();
    // Update and OnCommand only test m_sliding for being nonzero. If no animation started, input
    // is not held back.
    if (entering)
        m_sliding = 3;
    OnRowsLaidOut(animate);
}

bool CMenuItemList::SetFocus(CLayoutControl* item)
{
    if (item == nullptr || !CLayoutDialog::SetFocus(item))
        return false;
    // Sent only once the base class has accepted the focus.
    DispatchCommand(kFocusGained, item->GetId(), 0);
    return true;
}

void CMenuItemList::Update(float dt)
{
    CLayoutDialog::Update(dt);
    if (m_sliding != 0) {
        for (int32_t i = 0; i < m_rowCount; ++i) {
            // Leaving early also postpones the page numbers below, so they change only when all
            // rows have come to rest.
            if (m_rows[i]->IsAnimating())
                return;
            CLayoutDialog* child = m_rows[i]->GetChildDialog();
            if (child != nullptr && child->IsAnimPlaying(2))
                return;
        }
        m_sliding = 0;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%d", GetPage() + 1);
    LayoutSetText(FindItem("num_01"), text);
    std::snprintf(text, sizeof(text), "%d", GetPageCount());
    LayoutSetText(FindItem("num_02"), text);
}

bool CMenuItemList::OnCommand(int32_t command, int32_t value, int32_t extra)
{
    if (command != kPadInput)
        return CLayoutMenuDialog::OnCommand(command, value, extra);
    // Input during the slide is taken and dropped, so it does not reach anyone else either.
    if (m_sliding != 0)
        return true;
    const uint32_t bits = static_cast<uint32_t>(value);
    // The bit must be in the command and also count as pressed on the window layer. This comes
    // before the grid test, so a list without a grid still reports a decision, with entry 0.
    if ((bits & menupad::kDecide) != 0 && (menupad::GetPressed(menupad::kWindowLayer) & menupad::kDecide) != 0) {
        OnDecide(GetCursor(), GetIndexOnPage());
        return true;
    }
    if (m_grid == nullptr)
        return true;
    int32_t result = 0;
    const bool right = (bits & 0x200) != 0, left = (bits & 0x100) != 0;
    // Page turns go before cursor moves, and right wins when both bits are set. With a single page
    // these bits are ignored and the directions are looked at instead.
    if ((right || left) && m_grid->GetPageCount() != 1) {
        const int32_t old = m_grid->GetPage();
        result = MovePage(right ? 1 : -1);
        if (CLayoutDialog* arrow = right ? m_arrowRight : m_arrowLeft)
            arrow->DispatchCommand(kPlayPrimary, -1, right ? 1 : 2);
        // Called after the move, so an override already sees the new page and cursor.
        OnPageShown(m_grid->GetPage(), old);
        if (m_grid->GetPage() != old)
            PlayMenuSePage();
    } else {
        // Up wins over down and left over right; one vertical and one horizontal bit together move
        // diagonally.
        const int32_t dy = (bits & 0x01) != 0 ? -1 : (bits & 0x02) != 0 ? 1 : 0;
        const int32_t dx = (bits & 0x04) != 0 ? -1 : (bits & 0x08) != 0 ? 1 : 0;
        if (dx != 0 || dy != 0) {
            const int32_t old = m_grid->GetCursor();
            m_grid->Move(dx, dy);
            if (PlayMoveSound())
                PlayMenuSeCursor();
            SetLastMove(dx, dy);
            // Also called when the cursor was stopped at an edge, so overrides must cope with both
            // entries being equal.
            OnFocusMoved(m_grid->GetCursor(), old);
        }
    }
    if (result == 2)
        LayoutRows(true);
    else
        FocusCursorRow();
    return true;
}

int32_t CMenuItemList::MovePage(int32_t delta) { return m_grid != nullptr ? m_grid->MovePage(delta) : 0; }

int32_t CMenuItemList::GetCursor() const { return m_grid != nullptr ? m_grid->GetCursor() : 0; }
int32_t CMenuItemList::GetTop() const { return m_grid != nullptr ? m_grid->GetTop() : 0; }
int32_t CMenuItemList::GetColumns() const { return m_grid != nullptr ? m_grid->GetColumns() : 1; }
int32_t CMenuItemList::GetPageSize() const { return m_grid != nullptr ? m_grid->GetPageSize() : 0; }
int32_t CMenuItemList::GetPage() const { return m_grid != nullptr ? m_grid->GetPage() : 0; }
int32_t CMenuItemList::GetPageCount() const { return m_grid != nullptr ? m_grid->GetPageCount() : 1; }

void CMenuItemList::SetTotal(int32_t total)
{
    if (m_grid == nullptr)
        return;
    // A cursor past the new total lands on the last slot of the last page.
    m_grid->SetTotal(total);
    LayoutRows(false);
}

void CMenuItemList::SetCursorInPage(int32_t index)
{
    if (m_grid == nullptr)
        return;
    // Unlike a pad move, this does not call OnFocusMoved; only the rows are laid out again.
    m_grid->SetCursor(index);
    LayoutRows(false);
}

void CMenuItemList::MovePageQuiet(int32_t delta)
{
    // Neither lays out the rows nor calls OnPageShown, so the focus and the rows' contents are the
    // caller's business.
    if (m_grid != nullptr)
        m_grid->MovePage(delta);
}

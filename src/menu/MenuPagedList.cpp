/*
 * Shows a list of entries one page at a time on the fixed rows a layout provides. BuildRows finds
 * the rows and sizes the scroll window by them; after that the window's cursor, page and top are
 * the state the other methods read. Pad input arrives in OnCommand, which moves the window first,
 * then calls the subclass hook, and last moves the focus or lays the rows out again. The window
 * pointer can be null, so code that uses it tests it first.
 */
#include "menu/MenuPagedList.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <algorithm>
#include <cstdio>

void CPagedScrollWindow::Init(int32_t total, int32_t pageSize)
{
    m_visible = std::max(0, pageSize);
    // Rounds up in 64 bits because total + m_visible - 1 could overflow an int32_t. With 20
    // entries and 6 rows, (20 + 5) / 6 gives 4 pages and m_total becomes 24, so the cursor can
    // stand on places 20 to 23, past the last entry.
    const int64_t pages = m_visible > 0 ? (std::max<int64_t>(0, total) + m_visible - 1) / m_visible : 0;
    m_total = static_cast<int32_t>(std::min<int64_t>(pages * m_visible, INT32_MAX));
    m_pageCount = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(pages, INT32_MAX)));
    m_cursor = 0;
    m_top = 0;
    m_page = 0;
}

int32_t CPagedScrollWindow::Move(int32_t delta)
{
    if (m_visible <= 0)
        return kInside;
    m_cursor += delta;
    // Leaving the page at one edge lands on the opposite edge, whatever the size of delta: with
    // top 6 and 6 rows, 11 + 1 = 12 becomes 6.
    if (m_cursor < m_top)
        m_cursor = m_top + m_visible - 1;
    else if (m_cursor >= m_top + m_visible)
        m_cursor = m_top;
    return kInside;
}

int32_t CPagedScrollWindow::MovePage(int32_t delta)
{
    m_page += delta;
    if (m_page < 0)
        m_page = m_pageCount - 1;
    else if (m_page >= m_pageCount)
        m_page = 0;
    if (m_visible <= 0) {
        m_page = m_cursor = m_top = 0;
        return kWrapped;
    }
    // m_cursor still belongs to the old page here, so its remainder is the row to keep. Cursor 8
    // with 6 rows, turned to page 2, gives 2 + 12 = 14, and top becomes 12.
    m_cursor = m_cursor % m_visible + m_page * m_visible;
    m_top = m_page * m_visible;
    return kWrapped;
}

int32_t CPagedDirectionReader::ReadDirection(uint32_t bits) const
{
    // The first match wins: with several bits set, up goes before down, down before L, and L
    // before R.
    if ((bits & 0x01) != 0)
        return kUp;
    if ((bits & 0x02) != 0)
        return kDown;
    if ((bits & 0x100) != 0)
        return kL;
    if ((bits & 0x200) != 0)
        return kR;
    return -1;
}

void CMenuPagedList::CreateScrollWindow()
{
    m_paged = NewInHeap<CPagedScrollWindow>(kHeapSystem);
    if (m_paged != nullptr)
        m_paged->SetWrap(1);
    SetScrollWindow(m_paged);
}

void CMenuPagedList::SelectDirectionReader()
{
    // Static, so the address handed to SetDirectionReader stays valid after this returns; having
    // no state, one reader serves all lists.
    static const CPagedDirectionReader reader;
    SetDirectionReader(&reader);
}

bool CMenuPagedList::GetItemName(char (&name)[32], int32_t row) const
{
    const int n = std::snprintf(name, sizeof(name), "L_member_%02d", row);
    // snprintf returns the length the whole name needs, so 32 or more means it was cut short.
    return n > 0 && n < static_cast<int>(sizeof(name));
}

void CMenuPagedList::SetUpCursor(int32_t total, int32_t pageSize)
{
    if (m_paged != nullptr)
        m_paged->Init(total, pageSize);
}

void CMenuPagedList::BuildRows(CLayout*)
{
    Parameters().orientation = 1;
    int32_t found = 0;
    char name[32];
    // Ends at the first name the layout lacks, so rows after a gap in the numbering are not picked
    // up.
    while (found < kMaxRows && GetItemName(name, found)) {
        CLayoutControl* row = FindItem(name);
        if (row == nullptr)
            break;
        SetRow(found++, row);
    }
    SetRowCount(found);
    if (found > 0) {
        SetUpCursor(kDefaultEntries, found);
        SetShownTop(0);
    }
    m_pageDisplay = DialogFindSubDialog(this, "select_number_set");
    CLayoutDialog* arrows = m_pageDisplay != nullptr ? m_pageDisplay : this;
    m_arrowLeft = DialogFindSubDialog(arrows, "arrow_L");
    m_arrowRight = DialogFindSubDialog(arrows, "arrow_R");
}

CLayoutControl* CMenuPagedList::CursorRow() const
{
    return m_paged != nullptr ? Row(m_paged->GetCursor() - m_paged->GetTop()) : nullptr;
}

void CMenuPagedList::LayoutRows(bool animate)
{
    bool entering = false;
    // The |= still calls RowEnter for the remaining rows once entering is true; a short-circuiting
    // || would leave them out.
    if (animate)
        for (int32_t i = 0; i < GetRowCount(); ++i)
            entering |= RowEnter(i, 2);
    if (m_paged != nullptr)
        SetShownTop(m_paged->GetTop());
    if (CLayoutControl* row = CursorRow())
        SetFocus(row);
    // OnCommand swallows pad input until the sliding state is kStill again.
    if (entering)
        SetSliding(kEntering);
    OnRowsLaidOut(animate);
}

bool CMenuPagedList::SetFocus(CLayoutControl* item) { return CLayoutMenuDialog::SetFocus(item); }

void CMenuPagedList::SetRowHighlight(bool on)
{
    // The focus is still on the old row when it loses it and already on
    // the new one when it gains it.
    if (CLayoutControl* row = GetFocus())
        LayoutShow(DialogFindItem(row->GetChildDialog(), "paper_red"), on);
}

bool CMenuPagedList::OnCommand(int32_t command, int32_t value, int32_t extra)
{
    if (command == kFocusGained || command == kFocusLost) {
        SetRowHighlight(command == kFocusGained);
        return true;
    }
    if (command != kPadInput)
        return CLayoutMenuDialog::OnCommand(command, value, extra);
    if (GetSliding() != kStill)
        return true;
    const uint32_t bits = static_cast<uint32_t>(value);
    // The decide bit must be set both in the command's value and in the window layer's pressed
    // state. Decide is tested before directions, so it wins when both arrive together.
    if ((bits & menupad::kDecide) != 0 && (menupad::GetPressed(menupad::kWindowLayer) & menupad::kDecide) != 0) {
        OnDecide(GetCursor(), GetIndexOnPage());
        return true;
    }
    if (m_paged == nullptr)
        return true;
    const int32_t direction = GetDirectionReader() != nullptr ? GetDirectionReader()->ReadDirection(bits) : -1;
    int32_t result = CScrollWindow::kInside;
    switch (direction) {
    case CPagedDirectionReader::kUp:
    case CPagedDirectionReader::kDown: {
        const int32_t old = m_paged->GetCursor();
        result = m_paged->Move(direction == CPagedDirectionReader::kDown ? 1 : -1);
        PlayMenuSeCursor();
        OnFocusMoved(m_paged->GetCursor(), old);
        break;
    }
    case CPagedDirectionReader::kR:
    case CPagedDirectionReader::kL: {
        const bool right = direction == CPagedDirectionReader::kR;
        const int32_t old = m_paged->GetPage();
        result = m_paged->MovePage(right ? 1 : -1);
        if (CLayoutDialog* arrow = right ? m_arrowRight : m_arrowLeft)
            arrow->DispatchCommand(kPlayPrimary, -1, right ? 1 : 2);
        if (m_paged->GetPageCount() >= 2)
            PlayMenuSePage();
        // The hook runs before LayoutRows, so a subclass has refilled its rows by the time they
        // enter. It is also called when a single page wraps onto itself; only the sound needs two
        // pages.
        OnPageShown(m_paged->GetPage(), old);
        break;
    }
    default:
        return true;
    }
    if (result == CScrollWindow::kWrapped)
        LayoutRows(true);
    else if (CLayoutControl* row = CursorRow())
        SetFocus(row);
    return true;
}

void CMenuPagedList::Update(float dt)
{
    CLayoutButtonListDialog::Update(dt);
    if (m_pageDisplay == nullptr || m_paged == nullptr)
        return;
    m_pageDisplay->SetTextF("num_01", "%d", m_paged->GetPage() + 1);
    m_pageDisplay->SetTextF("num_02", "%d", m_paged->GetPageCount());
}

int32_t CMenuPagedList::GetCursor() const { return m_paged != nullptr ? m_paged->GetCursor() : 0; }
int32_t CMenuPagedList::GetIndexOnPage() const
{
    return m_paged != nullptr ? m_paged->GetCursor() - m_paged->GetTop() : 0;
}
int32_t CMenuPagedList::GetPageSize() const { return m_paged != nullptr ? m_paged->GetPageSize() : 0; }
int32_t CMenuPagedList::GetPage() const { return m_paged != nullptr ? m_paged->GetPage() : 0; }
int32_t CMenuPagedList::GetPageCount() const { return m_paged != nullptr ? m_paged->GetPageCount() : 1; }

// For moves made by code: plays no sound and skips OnFocusMoved, though OnRowsLaidOut still runs
// through LayoutRows.
void CMenuPagedList::MoveCursor(int32_t delta)
{
    if (m_paged == nullptr)
        return;
    m_paged->Move(delta);
    LayoutRows(false);
}

void CMenuPagedList::MovePage(int32_t delta)
{
    if (m_paged == nullptr)
        return;
    m_paged->MovePage(delta);
    LayoutRows(false);
}

/*
 * Turns the auto-repeating pad mask into value, grid, list and tab positions. Grid and list
 * cursors store one absolute index and derive page, row and column from it through a temporary
 * Paging, so there is no second copy to keep in step. Their moves wrap inside the current page,
 * and Update tries L/R only when no move happened. The paging total sets how many pages exist
 * while the item count tells which slots are filled, so a cursor may rest on an empty slot, which
 * IsOnItem detects. Init or the setters must run first, since the default sizes allow no movement.
 */
#include "menu/MenuCursors.h"

#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <cstdint>

namespace {

using menupad::Has;

// The paging shared by grids and lists: page size p, paging total t, item
// count n, index i. Unsigned and truncating; a page size of 0 is one page.
struct Paging
{
    uint32_t p, t, n, i;

    uint32_t IndexInPage() const { return p == 0 ? i : i % p; }
    uint32_t Page() const { return p == 0 ? 0 : i / p; }
    uint32_t PageTop() const { return Page() * p; }
    // Rounds up, with a minimum of one page: p = 10 gives 4 pages for t = 35, 3 for t = 30 and 1
    // for t = 0.
    uint32_t PageCount() const
    {
        if (p == 0)
            return 1;
        const uint32_t quotient = t / p;
        return quotient + ((t % p != 0 || quotient == 0) ? 1 : 0);
    }
    uint32_t ItemsOnPage() const
    {
        // An item count of 0 must leave here, because n - 1 would wrap round to the largest
        // unsigned value.
        if (n == 0 || p == 0)
            return 0;
        // Page of the last item. With n = 23 and p = 10 it is 2: pages 0 and 1 hold 10 items, page
        // 2 holds 3, and page 3, reachable when the paging total is larger, holds 0.
        const uint32_t last = (n - 1) / p;
        const uint32_t page = Page();
        if (page == last)
            return n % p != 0 ? n % p : p;
        return page > last ? 0 : p;
    }
};

// The casts need non-negative input. Init and SetIndex of both cursors zero or refuse negative
// values for that reason.
Paging MakePaging(int32_t p, int32_t t, int32_t n, int32_t i)
{
    return {static_cast<uint32_t>(p), static_cast<uint32_t>(t), static_cast<uint32_t>(n), static_cast<uint32_t>(i)};
}

// The flip rule of both cursors; the new index, or -1 when neither L nor R
// is present or there is one page.
int32_t FlippedIndex(const Paging& paging, int32_t& code)
{
    code = 0;
    const uint32_t pages = paging.PageCount();
    // Passing this test implies that p is not 0, which the modulo below depends on.
    if (pages <= 1)
        return -1;
    const uint32_t mask = menupad::GetRepeat();
    uint32_t index = paging.i;
    if (Has(mask, menupad::kL)) {
        // A flip keeps the slot within the page and wraps at both ends. With p = 10 and 4 pages, L
        // at index 3 gives 3 + 30 = 33, and R at 33 gives 33 % 10 = 3.
        index = paging.Page() == 0 ? index + paging.p * (pages - 1) : index - paging.p;
        code = 1;
    } else if (Has(mask, menupad::kR)) {
        index = paging.Page() + 1 < pages ? index + paging.p : index % paging.p;
        code = 2;
    } else {
        return -1;
    }
    return static_cast<int32_t>(index);
}

// Takes a 64-bit value so that callers can add or subtract a step without overflow before the
// range is applied.
int32_t Clamp(int64_t value, int32_t low, int32_t high)
{
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

}  // namespace

void CValueSpinner::Set(int32_t value, int32_t minimum, int32_t maximum, int32_t step, int32_t bigStep)
{
    // Reversed bounds collapse to the maximum, because Clamp needs low <= high: a minimum of 10
    // with a maximum of 3 leaves 3 as the sole value.
    m_minimum = minimum > maximum ? maximum : minimum;
    m_maximum = maximum;
    m_value = Clamp(value, m_minimum, m_maximum);
    m_step = step;
    m_bigStep = bigStep;
}

int32_t CValueSpinner::Update()
{
    const uint32_t mask = menupad::GetRepeat();
    const int32_t before = m_value;
    int32_t code = 0;
    if (Has(mask, menupad::kLeft)) {
        const int64_t next = int64_t{m_value} - m_step;
        // A small step that would pass an end jumps to the opposite end and drops the remainder:
        // in 0..10 with step 3, left from 2 gives 10.
        m_value = next < m_minimum ? m_maximum : static_cast<int32_t>(next);
        code = 2;
    } else if (Has(mask, menupad::kRight)) {
        const int64_t next = int64_t{m_value} + m_step;
        m_value = next > m_maximum ? m_minimum : static_cast<int32_t>(next);
        code = 1;
    } else if (Has(mask, menupad::kDown)) {
        // A big step first stops at the end and wraps from there on the next press: in 0..10 with
        // big step 4, down from 3 gives 0, then 10.
        m_value = m_value == m_minimum ? m_maximum : Clamp(int64_t{m_value} - m_bigStep, m_minimum, m_maximum);
        code = 2;
    } else if (Has(mask, menupad::kUp)) {
        m_value = m_value == m_maximum ? m_minimum : Clamp(int64_t{m_value} + m_bigStep, m_minimum, m_maximum);
        code = 1;
    }
    return m_value != before ? code : 0;
}

bool CGridCursor::Init(int32_t itemCount, int32_t columns, int32_t rows, int32_t pagingTotal)
{
    m_index = 0;
    m_itemCount = itemCount < 0 ? 0 : itemCount;
    m_pagingTotal = pagingTotal < 0 ? 0 : pagingTotal;
    // The product is formed in 64 bits so that a page size beyond int32_t is refused before the
    // plain multiplication below.
    if (columns < 1 || rows < 1 || int64_t{columns} * rows > INT32_MAX) {
        m_columns = m_rows = m_pageSize = 0;
        return false;
    }
    m_columns = columns;
    m_rows = rows;
    m_pageSize = columns * rows;
    return true;
}

// A move within the page takes precedence over a flip, so one call never does both. A flip leaves
// moved false and shows up in pageFlip alone.
void CGridCursor::Update(CCursorMoveResult& out)
{
    out.move = MoveInPage();
    out.pageFlip = out.move == 0 ? FlipPage() : 0;
    out.moved = out.move != 0;
}

int32_t CGridCursor::MoveInPage()
{
    if (m_pageSize == 0)
        return 0;
    const uint32_t mask = menupad::GetRepeat();
    const int32_t column = GetColumn();
    const int32_t row = GetRow();
    int32_t code = 0;
    if (Has(mask, menupad::kLeft)) {
        // Wrapping stays in the same row or column of the page. With 4 columns and 3 rows, left
        // from index 12 (first slot of page 1) gives 15, and up from 13 gives 21.
        m_index = column == 0 ? m_index + m_columns - 1 : m_index - 1;
        code = 1;
    } else if (Has(mask, menupad::kRight)) {
        m_index = column == m_columns - 1 ? m_index - m_columns + 1 : m_index + 1;
        code = 2;
    } else if (Has(mask, menupad::kUp)) {
        m_index = row == 0 ? m_index + m_columns * (m_rows - 1) : m_index - m_columns;
        code = 4;
    } else if (Has(mask, menupad::kDown)) {
        m_index = row == m_rows - 1 ? m_index - m_columns * (m_rows - 1) : m_index + m_columns;
        code = 3;
    }
    // The code is set even when the wrap ends on the same slot, as left does in a one-column grid.
    if (code != 0)
        PlayMenuSeCursor();
    return code;
}

int32_t CGridCursor::FlipPage()
{
    int32_t code = 0;
    const int32_t index = FlippedIndex(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index), code);
    if (index < 0)
        return 0;
    m_index = index;
    PlayMenuSePage();
    return code;
}

int32_t CGridCursor::GetIndexInPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).IndexInPage());
}
// Zero columns, the state after a refused Init, must be caught before the division.
int32_t CGridCursor::GetColumn() const { return m_columns == 0 ? 0 : GetIndexInPage() % m_columns; }
int32_t CGridCursor::GetRow() const { return m_columns == 0 ? 0 : GetIndexInPage() / m_columns; }
int32_t CGridCursor::GetPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).Page());
}
int32_t CGridCursor::GetPageTop() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).PageTop());
}
int32_t CGridCursor::GetPageCount() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).PageCount());
}
int32_t CGridCursor::GetItemsOnPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).ItemsOnPage());
}
bool CGridCursor::IsOnItem() const { return GetIndexInPage() < GetItemsOnPage(); }

// There is no upper bound: an index past the items is kept, and IsOnItem then returns false.
bool CGridCursor::SetIndex(int32_t index)
{
    if (index < 0)
        return false;
    m_index = index;
    return true;
}

void CListCursor::Init(int32_t itemCount, int32_t pageSize, int32_t pagingTotal, bool horizontal, bool silent)
{
    m_itemCount = itemCount < 0 ? 0 : itemCount;
    m_pageSize = pageSize < 0 ? 0 : pageSize;
    m_pagingTotal = pagingTotal < 0 ? 0 : pagingTotal;
    m_horizontal = horizontal;
    m_silent = silent;
    m_index = 0;
}

void CListCursor::Update(CCursorMoveResult& out)
{
    out.move = MoveInPage();
    out.pageFlip = out.move == 0 ? FlipPage() : 0;
    out.moved = out.move != 0;
}

int32_t CListCursor::MoveInPage()
{
    if (m_pageSize == 0)
        return 0;
    const uint32_t mask = menupad::GetRepeat();
    const bool previous = Has(mask, m_horizontal ? menupad::kRight : menupad::kUp);
    const bool next = Has(mask, m_horizontal ? menupad::kLeft : menupad::kDown);
    const int32_t inPage = GetIndexInPage();
    int32_t code = 0;
    if (previous) {
        // With a page size of 5, previous from index 5 gives 9, and next from 9 returns to the
        // page top, 5.
        m_index = inPage == 0 ? m_index + m_pageSize - 1 : m_index - 1;
        code = 2;
    } else if (next) {
        m_index = inPage == m_pageSize - 1 ? GetPageTop() : m_index + 1;
        code = 1;
    }
    // The silent flag mutes item moves here; FlipPage does not consult it.
    if (code != 0 && !m_silent)
        PlayMenuSeCursor();
    return code;
}

int32_t CListCursor::FlipPage()
{
    if (m_pageSize == 0)
        return 0;
    int32_t code = 0;
    const int32_t index = FlippedIndex(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index), code);
    if (index < 0)
        return 0;
    if (index != m_index)
        PlayMenuSePage();
    m_index = index;
    return code;
}

int32_t CListCursor::GetIndexInPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).IndexInPage());
}
int32_t CListCursor::GetPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).Page());
}
int32_t CListCursor::GetPageTop() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).PageTop());
}
int32_t CListCursor::GetPageCount() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).PageCount());
}
int32_t CListCursor::GetItemsOnPage() const
{
    return static_cast<int32_t>(MakePaging(m_pageSize, m_pagingTotal, m_itemCount, m_index).ItemsOnPage());
}
bool CListCursor::IsOnItem() const { return GetIndexInPage() < GetItemsOnPage(); }

bool CListCursor::SetIndex(int32_t index)
{
    if (index < 0)
        return false;
    m_index = index;
    return true;
}

void CTabCursor::SetTabCount(int32_t count)
{
    m_tabCount = count < 0 ? 0 : count > kMaxTabs ? kMaxTabs : count;
    // A selected tab that no longer exists falls back to 0: going from 5 tabs to 2 with tab 3
    // selected selects tab 0.
    if (m_tab >= m_tabCount)
        m_tab = 0;
}

// Call after SetTabCount, which decides the tabs accepted here.
void CTabCursor::SetItemCount(int32_t tab, int32_t count)
{
    if (tab >= 0 && tab < m_tabCount)
        m_itemCounts[tab] = count < 0 ? 0 : count;
}

int32_t CTabCursor::GetItemCursor(int32_t tab) const { return (tab >= 0 && tab < m_tabCount) ? m_itemCursors[tab] : 0; }

void CTabCursor::Update(std::pair<int32_t, int32_t>& out)
{
    // The tab moves first, so an item move in the same frame acts on the newly chosen tab.
    out.first = MoveTab();
    out.second = MoveItem();
}

int32_t CTabCursor::MoveTab()
{
    if (m_tabCount == 0)
        return 0;
    const uint32_t mask = menupad::GetRepeat();
    const int32_t before = m_tab;
    int32_t code = 0;
    if (Has(mask, menupad::kDown)) {
        m_tab = m_tab + 1 >= m_tabCount ? 0 : m_tab + 1;
        code = 1;
    } else if (Has(mask, menupad::kUp)) {
        m_tab = m_tab - 1 < 0 ? m_tabCount - 1 : m_tab - 1;
        code = 2;
    }
    if (m_tab == before)
        return 0;
    PlayMenuSeCursor();
    return code;
}

int32_t CTabCursor::MoveItem()
{
    if (m_tab < 0 || m_tab >= m_tabCount)
        return 0;
    const uint32_t mask = menupad::GetRepeat();
    // A reference into the array, so each tab keeps its own position while another is selected.
    int32_t& cursor = m_itemCursors[m_tab];
    const int32_t count = m_itemCounts[m_tab];
    const int32_t before = cursor;
    int32_t code = 0;
    if (Has(mask, menupad::kRight)) {
        cursor = cursor + 1 >= count ? 0 : cursor + 1;
        code = 1;
    } else if (Has(mask, menupad::kLeft)) {
        // With no items the cursor stays at 0 instead of becoming -1.
        cursor = cursor - 1 < 0 ? (count > 0 ? count - 1 : 0) : cursor - 1;
        code = 2;
    }
    if (cursor == before)
        return 0;
    PlayMenuSeCursor();
    return code;
}

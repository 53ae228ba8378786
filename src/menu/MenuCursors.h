#pragma once

#include <cstdint>
#include <utility>

// Cursors that turn the window layer's auto-repeating pad mask into positions.
// They own no layout and draw nothing: a screen updates one once a frame and
// shows what it reads. Game thread only.

// A number chosen with the direction pad: left/right by step, down/up by big
// step, wrapping at both ends. Plays no sound.
class CValueSpinner
{
public:
    void Set(int32_t value, int32_t minimum, int32_t maximum, int32_t step, int32_t bigStep);
    // 1 up/right, 2 down/left when the value changed, else 0.
    int32_t Update();
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_value = 0;
    int32_t m_minimum = 0;
    int32_t m_maximum = 0;
    int32_t m_step = 0;
    int32_t m_bigStep = 0;
};

struct CCursorMoveResult
{
    bool moved = false;
    int32_t pageFlip = 0;  // 0 none, 1 previous page (L), 2 next page (R)
    int32_t move = 0;      // the move within the page, 0 none
};

// A paged grid of columns x rows. Move codes: 1 left, 2 right, 3 down, 4 up.
class CGridCursor
{
public:
    // Index back to 0. False, and the grid left without slots (no moves, no
    // items), for fewer than one column or row.
    bool Init(int32_t itemCount, int32_t columns, int32_t rows, int32_t pagingTotal);
    void Update(CCursorMoveResult& out);
    int32_t MoveInPage();
    int32_t FlipPage();

    int32_t GetIndex() const { return m_index; }
    int32_t GetIndexInPage() const;
    int32_t GetColumn() const;
    int32_t GetRow() const;
    int32_t GetPage() const;
    int32_t GetPageTop() const;
    int32_t GetPagingTotal() const { return m_pagingTotal; }
    int32_t GetPageCount() const;
    int32_t GetItemsOnPage() const;
    bool IsOnItem() const;
    // False (index kept) for a negative index.
    bool SetIndex(int32_t index);

private:
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_pageSize = 0;
    int32_t m_pagingTotal = 0;
    int32_t m_itemCount = 0;
    int32_t m_index = 0;
};

// A paged one-dimensional list. Move codes: 1 next item, 2 previous item. A
// horizontal list runs right to left. Before Init (page size 0) it is one page
// that never moves.
class CListCursor
{
public:
    void Init(int32_t itemCount, int32_t pageSize, int32_t pagingTotal, bool horizontal, bool silent);
    void Update(CCursorMoveResult& out);
    int32_t MoveInPage();
    int32_t FlipPage();

    int32_t GetIndex() const { return m_index; }
    int32_t GetIndexInPage() const;
    int32_t GetPage() const;
    int32_t GetPageTop() const;
    int32_t GetPagingTotal() const { return m_pagingTotal; }
    int32_t GetPageCount() const;
    int32_t GetItemsOnPage() const;
    bool IsOnItem() const;
    // False (index kept) for a negative index.
    bool SetIndex(int32_t index);

private:
    int32_t m_pageSize = 0;
    int32_t m_pagingTotal = 1;
    int32_t m_itemCount = 0;
    int32_t m_index = 0;
    bool m_horizontal = false;
    bool m_silent = false;
};

// Up to five tabs (down/up), each with its own item cursor (right/left).
// Codes: 1 down/right, 2 up/left.
class CTabCursor
{
public:
    static constexpr int32_t kMaxTabs = 5;

    // Clamped to 0..kMaxTabs.
    void SetTabCount(int32_t count);
    // Ignored for a tab outside the tab count.
    void SetItemCount(int32_t tab, int32_t count);
    int32_t GetTab() const { return m_tab; }
    // 0 for a tab outside the tab count.
    int32_t GetItemCursor(int32_t tab) const;
    // {tab code, item code}; a tab change and an item move may share a frame.
    void Update(std::pair<int32_t, int32_t>& out);
    // Without tabs nothing moves.
    int32_t MoveTab();
    int32_t MoveItem();

private:
    int32_t m_tabCount = 0;
    int32_t m_tab = 0;
    int32_t m_itemCounts[kMaxTabs] = {};
    int32_t m_itemCursors[kMaxTabs] = {};
};

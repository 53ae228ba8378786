#pragma once

#include "layout/LayoutButtonList.h"
#include "layout/LayoutMenuDialog.h"

#include <cstdint>

// The cursor of a grid list: columns × rows to a page, top always
// page × page size, wrapping or clamping at the page's edges per axis.
class CGridWindow
{
public:
    virtual ~CGridWindow() = default;
    // The total rounded up to whole pages; cursor, top and page 0.
    virtual void Init(int32_t total, int32_t columns, int32_t rows);
    // Rounded the same way; a cursor past it lands on the last slot.
    virtual void SetTotal(int32_t total);
    // True when an axis wrapped.
    virtual bool Move(int32_t dx, int32_t dy);
    virtual bool SetCursor(int32_t indexInPage);
    // Wraps over the pages keeping the slot; 2.
    virtual int32_t MovePage(int32_t delta);

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetTop() const { return m_top; }
    int32_t GetTotal() const { return m_total; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetPageSize() const { return m_columns * m_rows; }
    void SetWrap(bool horizontal, bool vertical)
    {
        m_wrapH = horizontal ? 1 : 0;
        m_wrapV = vertical ? 1 : 0;
    }

private:
    void Place(int32_t column, int32_t row, bool* wrapped);

    int32_t m_columns = 1;
    int32_t m_rows = 1;
    int32_t m_top = 0;
    int32_t m_total = 0;
    int32_t m_cursor = 0;
    int32_t m_page = 0;
    int32_t m_pageCount = 1;
    uint8_t m_wrapH = 1;
    uint8_t m_wrapV = 1;
};

// The grid list of the menus: rows named "item_%02d" (at most 100) found
// in the layout, laid out as pages of up to ten columns, moved over in four
// directions with pages turned by L and R. Decisions, moves and page turns
// go to hooks. The page shows in "num_01" / "num_02" of the list itself,
// the arrows are "Aroow_L" and "Aroow_R".
class CMenuItemList : public CLayoutMenuDialog
{
public:
    static constexpr int32_t kMaxRows = 100;
    static constexpr int32_t kMaxColumns = 10;
    static constexpr int32_t kPadInput = 0x180;

    CMenuItemList() : CLayoutMenuDialog(0) {}
    ~CMenuItemList() override;

    bool Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set, CLayoutManager* manager) override;
    void Update(float dt) override;
    // Null is refused; otherwise the plain focus change and focus-gained.
    bool SetFocus(CLayoutControl* item) override;
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    void OnOpen() override {}

    virtual void LayoutRows(bool animate);
    virtual void OnDecide(int32_t /*entry*/, int32_t /*indexOnPage*/) {}
    virtual void OnFocusMoved(int32_t /*entry*/, int32_t /*oldEntry*/) {}
    virtual void OnPageShown(int32_t /*page*/, int32_t /*oldPage*/) {}
    virtual void OnRowsLaidOut(bool /*animate*/) {}
    virtual bool PlayMoveSound() { return true; }
    // False when the name does not fit.
    virtual bool GetItemName(char (&name)[32], int32_t row) const;
    virtual void BuildRows(CLayout* set);
    virtual void CreateGridWindow();
    virtual void SetUpCursor(int32_t total, int32_t columns, int32_t rows);
    virtual int32_t MovePage(int32_t delta);
    void SetLastMove(int32_t dx, int32_t dy)
    {
        m_lastMove[0] = dx;
        m_lastMove[1] = dy;
    }

    int32_t GetCursor() const;
    int32_t GetIndexOnPage() const { return GetCursor() - GetTop(); }
    int32_t GetTop() const;
    int32_t GetColumns() const;
    int32_t GetPageSize() const;
    int32_t GetPage() const;
    int32_t GetPageCount() const;
    void SetTotal(int32_t total);
    void SetCursorInPage(int32_t index);
    void MovePageQuiet(int32_t delta);

    CGridWindow* GetGrid() const { return m_grid; }
    int32_t GetRowCount() const { return m_rowCount; }
    int32_t GetSliding() const { return m_sliding; }
    CLayoutControl* Row(int32_t i) const { return i >= 0 && i < m_rowCount ? m_rows[i] : nullptr; }
    const int32_t* GetLastMove() const { return m_lastMove; }
    CLayoutDialog* GetArrow(bool right) const { return right ? m_arrowRight : m_arrowLeft; }

protected:
    void FocusCursorRow();

private:
    int32_t m_shownTop = 0;
    int32_t m_rowCount = 0;
    int32_t m_sliding = 0;
    float m_rowSize[2] = {0, 0};
    LayoutListParameters m_parameters;
    CGridWindow* m_grid = nullptr;
    int32_t m_lastMove[2] = {0, 0};
    CLayoutDialog* m_arrowLeft = nullptr;
    CLayoutDialog* m_arrowRight = nullptr;
    CLayoutControl* m_rows[kMaxRows] = {};
};

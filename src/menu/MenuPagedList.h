#pragma once

#include "layout/LayoutButtonList.h"

#include <cstdint>

// A scroll window shown a page at a time: the visible count is the page
// size and top is always page × page size. A page size of 0 (no rows) keeps
// cursor, page and top at 0.
class CPagedScrollWindow : public CScrollWindow
{
public:
    // The total is rounded up to whole pages; at least one page.
    void Init(int32_t total, int32_t pageSize) override;
    // Wraps inside the page; never scrolls (0).
    int32_t Move(int32_t delta) override;
    void SetTotal(int32_t total) { Init(total, m_visible); }
    // Wraps over the pages keeping the place in the page; 2.
    int32_t MovePage(int32_t delta);

    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetPageSize() const { return m_visible; }

private:
    int32_t m_page = 0;
    int32_t m_pageCount = 1;
};

// 0 up, 1 down, 2 L, 3 R, -1 none.
class CPagedDirectionReader final : public CDirectionReader
{
public:
    static constexpr int32_t kUp = 0, kDown = 1, kL = 2, kR = 3;
    int32_t ReadDirection(uint32_t bits) const override;
};

// The paged list most list widgets build on: the layout's own rows
// ("L_member_%02d" by default, at most 32), a page of entries at a time,
// up and down wrapping inside the page, L and R turning pages. Decisions,
// focus moves and page turns go to hooks; the focused row shows its
// "paper_red".
class CMenuPagedList : public CLayoutButtonListDialog
{
public:
    static constexpr int32_t kMaxRows = 32;
    static constexpr int32_t kDefaultEntries = 20;

    void Update(float dt) override;
    // The menu dialog's focus change (8 for the old row, 7 for the new).
    bool SetFocus(CLayoutControl* item) override;
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    void OnOpen() override {}
    void LayoutRows(bool animate) override;
    void BuildRows(CLayout* set) override;
    void CreateScrollWindow() override;
    void SelectDirectionReader() override;

    virtual void OnDecide(int32_t /*entry*/, int32_t /*indexOnPage*/) {}
    virtual void OnFocusMoved(int32_t /*entry*/, int32_t /*oldEntry*/) {}
    virtual void OnPageShown(int32_t /*page*/, int32_t /*oldPage*/) {}
    virtual void OnRowsLaidOut(bool /*animate*/) {}
    // The name of row i; false when it does not fit.
    virtual bool GetItemName(char (&name)[32], int32_t row) const;
    virtual void SetUpCursor(int32_t total, int32_t pageSize);

    int32_t GetCursor() const;
    int32_t GetIndexOnPage() const;
    int32_t GetPageSize() const;
    int32_t GetPage() const;
    int32_t GetPageCount() const;
    void MoveCursor(int32_t delta);
    void MovePage(int32_t delta);
    CPagedScrollWindow* GetPagedWindow() const { return m_paged; }
    CLayoutDialog* GetPageDisplay() const { return m_pageDisplay; }

protected:
    // The row of entry cursor - top.
    CLayoutControl* CursorRow() const;
    void SetRowHighlight(bool on);

private:
    CPagedScrollWindow* m_paged = nullptr;
    CLayoutDialog* m_pageDisplay = nullptr;
    CLayoutDialog* m_arrowLeft = nullptr;
    CLayoutDialog* m_arrowRight = nullptr;
};

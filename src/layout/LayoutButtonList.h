#pragma once

#include "layout/LayoutMenuDialog.h"

#include <cstdint>

class CLayoutControl;

// The scroll bookkeeping of a list: a window of visible rows over a longer
// run of entries.
class CScrollWindow
{
public:
    // Results of Move and SetCursor.
    static constexpr int32_t kInside = 0, kScrolled = 1, kWrapped = 2;

    virtual ~CScrollWindow() = default;
    virtual void Init(int32_t total, int32_t visible);
    // Inside the window 0, a one-step scroll 1, a wrap 2. Top never goes
    // below 0, also when there are fewer entries than rows.
    virtual int32_t Move(int32_t delta);
    // Out-of-range indices wrap to the other end; top centres the cursor or
    // puts it one window below, clamped. 2 when top changed.
    virtual int32_t SetCursor(int32_t index, bool centre);
    bool CanScrollBack() const { return m_top != 0; }
    bool CanScrollForward() const { return m_top < m_total - m_visible; }
    bool CanScroll(bool forward) const { return forward ? CanScrollForward() : CanScrollBack(); }

    int32_t GetTotal() const { return m_total; }
    int32_t GetVisible() const { return m_visible; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetTop() const { return m_top; }
    int32_t GetWrap() const { return m_wrap; }
    void SetWrap(int32_t wrap) { m_wrap = wrap; }

protected:
    int32_t m_total = 0;
    int32_t m_visible = 0;
    int32_t m_cursor = 0;
    int32_t m_top = 0;
    int32_t m_wrap = 0;
};

// Turns pad bits into 0 (back), 1 (forward) or -1 (none).
class CDirectionReader
{
public:
    virtual ~CDirectionReader() = default;
    virtual int32_t ReadDirection(uint32_t bits) const = 0;
};

// Up before down.
class CVerticalDirectionReader final : public CDirectionReader
{
public:
    int32_t ReadDirection(uint32_t bits) const override;
};

// Left before right.
class CHorizontalDirectionReader final : public CDirectionReader
{
public:
    int32_t ReadDirection(uint32_t bits) const override;
};

const CDirectionReader& VerticalDirectionReader();
const CDirectionReader& HorizontalDirectionReader();

// The four words of a list's "CTPR" record.
struct LayoutListParameters
{
    static constexpr uint32_t kSize = 16;
    int32_t first = 0;
    int32_t visibleRows = 0;
    int32_t totalEntries = 0;
    int32_t orientation = 0;  // 1 vertical, else horizontal
};

// A menu dialog that clones its "button" item into the visible rows plus
// two spare ones (hidden, at either end), keeps a scroll window over the
// entries and slides the rows with their child dialogs' animations.
class CLayoutButtonListDialog : public CLayoutMenuDialog
{
public:
    // Rows a list keeps at most (visible rows beyond kMaxVisibleRows are
    // not made: the count comes from the file).
    static constexpr int32_t kMaxVisibleRows = 32;
    static constexpr int32_t kMaxRows = kMaxVisibleRows + 2;
    static constexpr int32_t kPadInput = 0x180;
    enum Sliding : int32_t { kStill = 0, kSlidingBack = 1, kSlidingForward = 2, kEntering = 3 };

    CLayoutButtonListDialog() : CLayoutMenuDialog(0) {}
    ~CLayoutButtonListDialog() override;

    // A top-level list reads its template's control parameters; an embedded
    // one those of its embedding control.
    bool Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set, CLayoutManager* manager) override;
    void Update(float dt) override;
    // The plain focus change, then focus-gained for the item (also when it
    // already had the focus); null clears the focus silently.
    bool SetFocus(CLayoutControl* item) override;
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    void OnOpen() override {}

    virtual void LayoutRows(bool animate);
    virtual void BuildRows(CLayout* set);
    virtual void CreateScrollWindow();
    virtual void SelectDirectionReader();

    CScrollWindow* GetScrollWindow() const { return m_window; }
    int32_t GetShownTop() const { return m_shownTop; }
    int32_t GetRowCount() const { return m_rowCount; }
    int32_t GetSliding() const { return m_sliding; }
    // Row i (0 .. row count - 1), null outside.
    CLayoutControl* Row(int32_t i) const { return i >= 0 && i < m_rowCount ? m_rows[i] : nullptr; }
    const LayoutListParameters& GetParameters() const { return m_parameters; }

    // Row animations through the row's child dialog.
    bool RowEnter(int32_t i, int32_t slot);
    bool RowLeave(int32_t i, int32_t slot);
    bool RowSlide(int32_t i, bool forward, int32_t slot);

protected:
    // Whether row i or its child dialog still animates.
    bool RowAnimating(int32_t i) const;
    void ScrollRows(bool forward);
    void FocusCursorRow(int32_t offset);
    // Takes ownership (the old window is deleted).
    void SetScrollWindow(CScrollWindow* window);
    void SetDirectionReader(const CDirectionReader* reader) { m_reader = reader; }
    const CDirectionReader* GetDirectionReader() const { return m_reader; }
    void SetRow(int32_t i, CLayoutControl* row) { m_rows[i] = row; }
    void SetRowCount(int32_t n) { m_rowCount = n; }
    void SetShownTop(int32_t top) { m_shownTop = top; }
    void SetSliding(int32_t sliding) { m_sliding = sliding; }
    LayoutListParameters& Parameters() { return m_parameters; }

private:
    int32_t m_shownTop = 0;
    int32_t m_rowCount = 0;
    int32_t m_sliding = kStill;
    float m_step[2] = {0, 0};
    float m_rowSize[2] = {0, 0};
    CScrollWindow* m_window = nullptr;
    const CDirectionReader* m_reader = nullptr;
    LayoutListParameters m_parameters;
    CLayoutControl* m_rows[kMaxRows] = {};
};

// The list parameters at p when the pool holds all four words there;
// false (out untouched) otherwise.
bool ReadListParameters(CLayout* set, const uint8_t* p, LayoutListParameters* out);
// The parameters of the dialog template's own control record.
bool ReadTemplateListParameters(CLayout* set, const uint8_t* templateRecord, LayoutListParameters* out);
// A list dialog's parameters, from the item that embeds it or else from its
// template, and its row size (its own rectangle's); true when embedded.
bool ReadDialogListLayout(const CLayoutDialog& dialog, const uint8_t* templateRecord, CLayout* set,
                          LayoutListParameters* out, float (&rowSize)[2]);

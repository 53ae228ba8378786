#pragma once

#include <cstdint>

class CMenuPageFlow;

// One row of a page's transitions: row 0 is its back row, row n + 1 belongs
// to choice n.
struct MenuPageRow
{
    int32_t next;  // a page id, or one of the kNext* values below
    int32_t mode;  // 0: the page closes; n >= 1: it stays beneath (back: n - 1 more close)
};

// One page of a multi-page menu. Pages are made in a heap (NewInHeap) by the
// flow's CreatePage and deleted by the flow (DeleteInHeap).
class CMenuPageBase
{
public:
    explicit CMenuPageBase(CMenuPageFlow* flow) : m_flow(flow) {}
    CMenuPageBase(const CMenuPageBase&) = delete;
    CMenuPageBase& operator=(const CMenuPageBase&) = delete;

    // Marks the page closing and finished once; the flow deletes it on its
    // next update.
    virtual void RequestClose();
    virtual void Update(float dt) { (void)dt; }
    virtual void Draw() {}
    // 1 when the table allows choice n (always without a flow): it is then
    // pending until the flow's next update. 0 when refused.
    virtual int32_t Select(int32_t n);
    // The same for the back row.
    virtual int32_t Back();
    virtual ~CMenuPageBase() = default;

    // True without a flow, or when the flow's current page is this one, its
    // input is not held and it is not waiting on a parent.
    bool IsCurrent() const;

    int32_t GetPageId() const { return m_pageId; }
    int32_t GetPendingChoice() const { return m_pendingChoice; }
    bool HasBackRequest() const { return m_backRequest; }
    bool IsClosing() const { return m_closing; }
    bool IsFinished() const { return m_finished; }
    CMenuPageFlow* GetFlow() const { return m_flow; }

private:
    friend class CMenuPageFlow;

    int32_t m_pageId = 0;
    int32_t m_pendingChoice = -1;
    bool m_backRequest = false;
    bool m_closing = false;
    bool m_finished = false;
    CMenuPageFlow* m_flow;
};

// The page screens derive from: choices accepted by the table sound the
// decide and cancel effects. Select and Back return 1 in every case.
class CMenuPage : public CMenuPageBase
{
public:
    using CMenuPageBase::CMenuPageBase;
    int32_t Select(int32_t n) override;
    int32_t Back() override;
};

// A stack of up to 8 pages driven by a transition table: each page's rows say
// which page comes next and whether the page stays open beneath it. Game
// thread only.
class CMenuPageFlow
{
public:
    static constexpr int32_t kMaxPages = 8;
    static constexpr int32_t kNextEnd = -1;
    static constexpr int32_t kNextBack = -2;
    static constexpr int32_t kNextRefused = -3;
    // Updates spent closing all pages before the flow gives up waiting.
    static constexpr int32_t kClosingFrameLimit = 18001;

    CMenuPageFlow() = default;
    CMenuPageFlow(const CMenuPageFlow&) = delete;
    CMenuPageFlow& operator=(const CMenuPageFlow&) = delete;
    // Deletes every page still on the stack.
    virtual ~CMenuPageFlow();

    // The page of id, made in a heap; null when it cannot be made.
    virtual CMenuPageBase* CreatePage(int32_t pageId) = 0;
    // Hooks around a transition; they may set the overrides.
    virtual void OnChoice(CMenuPageBase* page) { (void)page; }
    virtual void OnPageClosed(CMenuPageBase* page) { (void)page; }

    // table[id] points at the rows of page id, limits[id] is their count, for
    // ids 0..pageCount - 1. False (nothing set) unless both exist and
    // pageCount > 0. The arrays must outlive the flow.
    bool SetTables(const MenuPageRow* const* table, const int32_t* limits, int32_t pageCount);
    void SetStartPage(int32_t pageId) { m_startPageId = pageId; }

    void Update(float dt);
    void DrawPages();

    bool IsChoiceAllowed(int32_t pageId, int32_t row) const;
    // For the hooks: the page the transition being made leads to.
    int32_t GetPendingTarget() const;
    int32_t GetTopIndex() const { return m_topIndex; }
    CMenuPageBase* GetPage(int32_t index) const;
    int32_t GetPageCount() const { return m_pageCount; }

    // A flow run inside a parent's page: the parent's rows for that page
    // (null none) govern Back and the choices they hold of page 0 here. Such a
    // choice is not applied: the flow records it and enters waiting state 1
    // for its host to hand it to the parent (state 2 once handed on, 0 when
    // the host runs again). The rows must outlive the flow.
    void SetOuterRows(const MenuPageRow* rows, int32_t count);
    static constexpr int32_t kWaitNone = 0;
    static constexpr int32_t kWaitToHand = 1;
    static constexpr int32_t kWaitHanded = 2;
    int32_t GetWaitState() const { return m_waitState; }
    void SetWaitState(int32_t state) { m_waitState = state; }
    // Closes every page at the next update and ends the flow as a cancel
    // (last row 0): a page that cannot show itself asks for it.
    void RequestFinish() { m_finishRequest = true; }
    bool IsFinishRequested() const { return m_finishRequest; }

    void SetNextOverride(int32_t next) { m_nextOverride = next; }
    void SetModeOverride(int32_t mode) { m_modeOverride = mode; }

    int32_t GetOwnerTag() const { return m_ownerTag; }
    void SetOwnerTag(int32_t tag) { m_ownerTag = tag; }
    int32_t GetInputHold() const { return m_inputHold; }
    void SetInputHold(int32_t hold) { m_inputHold = hold; }
    // Set by a page once it has played the flow's opening sound.
    uint8_t GetOpeningSoundPlayed() const { return m_openingSoundPlayed; }
    void SetOpeningSoundPlayed(uint8_t played) { m_openingSoundPlayed = played; }

    bool IsStarted() const { return m_started; }
    bool IsClosing() const { return m_closing; }
    bool IsDone() const { return m_done; }
    int32_t GetCurrentPageId() const { return m_currentPageId; }
    int32_t GetLastPageId() const { return m_lastPageId; }
    int32_t GetLastRow() const { return m_lastRow; }

private:
    void Start();
    // False when the stack is full; a page whose id is open is not pushed again.
    bool Push(CMenuPageBase* page, int32_t pageId);
    bool IsOpen(int32_t pageId) const;
    void DeleteSlot(int32_t index);
    int32_t Transition(int32_t index, int32_t row);
    const MenuPageRow* Row(int32_t pageId, int32_t row) const;
    bool IsOuterRow(int32_t pageId, int32_t row) const;

    int32_t m_ownerTag = 0;
    int32_t m_inputHold = 0;
    uint8_t m_openingSoundPlayed = 0;
    int32_t m_nextOverride = -1;
    int32_t m_modeOverride = -1;
    CMenuPageBase* m_pages[kMaxPages] = {};
    int32_t m_pageCount = 0;
    int32_t m_startPageId = 0;
    bool m_started = false;
    int32_t m_topIndex = -1;
    int32_t m_currentPageId = 0;
    const MenuPageRow* const* m_table = nullptr;
    const int32_t* m_limits = nullptr;
    int32_t m_tablePageCount = 0;
    int32_t m_lastRow = -1;
    int32_t m_lastPageId = -1;
    bool m_closing = false;
    bool m_closingAll = false;
    bool m_done = false;
    int32_t m_closingFrames = 0;
    const MenuPageRow* m_outerRows = nullptr;
    int32_t m_outerRowCount = 0;
    int32_t m_waitState = kWaitNone;
    bool m_finishRequest = false;
};

/*
 * Runs a stack of menu pages from a transition table. Pages only record a choice or back request;
 * Update lets each page run, then has Transition look up the row, close or keep the page and
 * create the next one. The results share one code: a page id becomes the current page, -1 ends the
 * flow and -2 changes nothing. Ending asks all pages to close and keeps updating them until they
 * have finished or the frame limit is reached.
 */
#include "menu/MenuPageFlow.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/MenuSound.h"

void CMenuPageBase::RequestClose()
{
    if (m_closing)
        return;
    m_closing = true;
    m_finished = true;
}

int32_t CMenuPageBase::Select(int32_t n)
{
    // Row 0 is the back row, so choice 2 is checked against row 3. Update adds the same 1 when it
    // applies the choice.
    if (m_flow != nullptr && !m_flow->IsChoiceAllowed(m_pageId, n + 1))
        return 0;
    m_pendingChoice = n;
    return 1;
}

int32_t CMenuPageBase::Back()
{
    if (m_flow != nullptr && !m_flow->IsChoiceAllowed(m_pageId, 0))
        return 0;
    m_backRequest = true;
    return 1;
}

bool CMenuPageBase::IsCurrent() const
{
    return m_flow == nullptr || (m_flow->GetCurrentPageId() == m_pageId && m_flow->GetInputHold() == 0 &&
                                 m_flow->GetWaitState() == CMenuPageFlow::kWaitNone);
}

int32_t CMenuPage::Select(int32_t n)
{
    if (CMenuPageBase::Select(n) != 0)
        PlayMenuSeDecide();
    return 1;
}

int32_t CMenuPage::Back()
{
    if (CMenuPageBase::Back() != 0)
        PlayMenuSeCancel();
    return 1;
}

CMenuPageFlow::~CMenuPageFlow()
{
    for (CMenuPageBase*& page : m_pages) {
        DeleteInHeap(page);
        page = nullptr;
    }
}

bool CMenuPageFlow::SetTables(const MenuPageRow* const* table, const int32_t* limits, int32_t pageCount)
{
    if (table == nullptr || limits == nullptr || pageCount < 1)
        return false;
    m_table = table;
    m_limits = limits;
    m_tablePageCount = pageCount;
    return true;
}

void CMenuPageFlow::SetOuterRows(const MenuPageRow* rows, int32_t count)
{
    m_outerRows = count > 0 ? rows : nullptr;
    m_outerRowCount = m_outerRows != nullptr ? count : 0;
}

bool CMenuPageFlow::IsOuterRow(int32_t pageId, int32_t row) const
{
    return m_outerRows != nullptr && pageId == 0 && row >= 0 && row < m_outerRowCount;
}

const MenuPageRow* CMenuPageFlow::Row(int32_t pageId, int32_t row) const
{
    // Outer rows hide the table's rows of page 0 with the same index; rows beyond their count
    // still come from the table.
    if (IsOuterRow(pageId, row))
        return &m_outerRows[row];
    if (m_table == nullptr || pageId < 0 || pageId >= m_tablePageCount || m_table[pageId] == nullptr)
        return nullptr;
    if (row < 0 || row >= m_limits[pageId])
        return nullptr;
    return &m_table[pageId][row];
}

bool CMenuPageFlow::IsChoiceAllowed(int32_t pageId, int32_t row) const
{
    const MenuPageRow* entry = Row(pageId, row);
    return entry != nullptr && entry->next != kNextRefused;
}

CMenuPageBase* CMenuPageFlow::GetPage(int32_t index) const
{
    return (index >= 0 && index < kMaxPages) ? m_pages[index] : nullptr;
}

int32_t CMenuPageFlow::GetPendingTarget() const
{
    const MenuPageRow* entry = Row(m_lastPageId, m_lastRow);
    if (entry == nullptr)
        return kNextRefused;
    if (entry->next == kNextBack) {
        if (m_pageCount <= 1)
            return kNextEnd;
        // During the hooks of a transition the leaving top page is still on the stack, so the
        // search starts one below it and skips emptied slots. Overrides are not considered.
        for (int32_t i = m_pageCount - 2; i >= 0; --i) {
            if (m_pages[i] != nullptr)
                return m_pages[i]->m_pageId;
        }
        return kNextRefused;
    }
    return entry->next == kNextEnd ? kNextEnd : entry->next;
}

bool CMenuPageFlow::IsOpen(int32_t pageId) const
{
    for (int32_t i = 0; i < m_pageCount; ++i) {
        if (m_pages[i] != nullptr && m_pages[i]->m_pageId == pageId)
            return true;
    }
    return false;
}

bool CMenuPageFlow::Push(CMenuPageBase* page, int32_t pageId)
{
    if (IsOpen(pageId))
        return true;
    if (m_pageCount >= kMaxPages)
        return false;
    page->m_pageId = pageId;
    m_pages[m_pageCount++] = page;
    return true;
}

void CMenuPageFlow::DeleteSlot(int32_t index)
{
    DeleteInHeap(m_pages[index]);
    m_pages[index] = nullptr;
    // Slots below the top are left as holes so that the other pages keep their indices. Trimming
    // the empty end keeps m_pages[m_pageCount - 1] non-null whenever the count is above 0, which
    // Transition and Update rely on.
    while (m_pageCount > 0 && m_pages[m_pageCount - 1] == nullptr)
        --m_pageCount;
}

void CMenuPageFlow::Start()
{
    // A start page the table does not hold is never made.
    if (m_started || m_table == nullptr || m_startPageId < 0 || m_startPageId >= m_tablePageCount)
        return;
    CMenuPageBase* page = CreatePage(m_startPageId);
    // m_started stays false, so the next update tries again.
    if (page == nullptr)
        return;
    Push(page, m_startPageId);
    m_topIndex = 0;
    m_currentPageId = m_startPageId;
    m_started = true;
}

int32_t CMenuPageFlow::Transition(int32_t index, int32_t row)
{
    CMenuPageBase* page = m_pages[index];
    const int32_t pageId = page->m_pageId;
    // Cleared for each transition so that a hook's override applies once. As -1 means no override,
    // a hook cannot ask for kNextEnd this way.
    m_nextOverride = -1;
    m_modeOverride = -1;
    // The limit is tested before the row is read.
    const MenuPageRow* entry = Row(pageId, row);
    if (entry == nullptr)
        return -1;
    // Recorded before the hooks run, because GetPendingTarget reads them.
    m_lastPageId = pageId;
    m_lastRow = row;
    int32_t next = entry->next;
    int32_t mode = entry->mode;
    if (next == kNextRefused)
        return -1;
    if (IsOuterRow(pageId, row)) {
        // The parent applies it; nothing changes here meanwhile.
        m_waitState = kWaitToHand;
        return -2;
    }
    OnChoice(page);
    next = m_nextOverride != -1 ? m_nextOverride : next;
    mode = m_modeOverride != -1 ? m_modeOverride : mode;

    if (mode == 0 || next == kNextBack) {
        OnPageClosed(page);
        // OnPageClosed may have set the override too, so it is read again; a mode set there comes
        // too late.
        next = m_nextOverride != -1 ? m_nextOverride : next;
        // The page is gone after this. The row stays readable because it lives in the table.
        DeleteSlot(index);
        // Back by n levels: at most the pages still open are asked to close.
        for (int32_t i = m_pageCount - 1, left = entry->mode - 1; i >= 0 && left > 0; --i) {
            if (m_pages[i] != nullptr) {
                m_pages[i]->RequestClose();
                --left;
            }
        }
    }
    if (next == kNextBack)
        return m_pageCount > 0 ? m_pages[m_pageCount - 1]->m_pageId : -1;
    // Returning to an open page makes no second copy, which keeps ids unique on the stack.
    if (next >= 0 && IsOpen(next))
        return next;
    // Pages the table does not hold end the flow as a failed creation does.
    if (next < 0 || next >= m_tablePageCount)
        return -1;
    CMenuPageBase* created = CreatePage(next);
    if (created == nullptr)
        return -1;
    // A page that cannot be pushed (the flow closing, the stack full) fails
    // as a creation does.
    if (m_closing || !Push(created, next)) {
        DeleteInHeap(created);
        return -1;
    }
    return next;
}

void CMenuPageFlow::Update(float dt)
{
    if (!m_started)
        Start();
    // Done before the pages run, and only if the flow is not closing yet, so an end already under
    // way keeps its last row.
    if (m_finishRequest && !m_closing) {
        m_closing = true;
        m_lastPageId = m_currentPageId;
        m_lastRow = 0;
    }
    int32_t result = -2;
    // The count is read anew each round: a page pushed above the current one gets its first Update
    // in this pass. It becomes current only after the loop, so a choice it makes now is dropped.
    for (int32_t i = 0; i < m_pageCount; ++i) {
        CMenuPageBase* page = m_pages[i];
        if (page == nullptr)
            continue;
        page->Update(dt);
        // While everything closes, pages still update but their requests are ignored; the loop
        // further down deletes them.
        if (m_closingAll)
            continue;
        if (page->m_finished) {
            m_lastRow = 0;
            m_lastPageId = page->m_pageId;
            OnPageClosed(page);
            DeleteSlot(i);
            // If several pages finish in one pass, the last one sets the result. With pages 1 and
            // 2 of three finishing, the first deletion still names page 2 and the second names
            // page 0.
            result = m_pageCount > 0 ? m_pages[m_pageCount - 1]->m_pageId : -1;
        } else if (!page->IsCurrent()) {
            // Requests made while the page is covered, held or waiting are discarded, so they
            // cannot fire later.
            page->m_pendingChoice = -1;
            page->m_backRequest = false;
        } else if (page->m_pendingChoice >= 0) {
            const int32_t choice = page->m_pendingChoice;
            // Cleared before the call because Transition may delete the page.
            page->m_pendingChoice = -1;
            result = Transition(i, choice + 1);
        } else if (page->m_backRequest) {
            page->m_backRequest = false;
            result = Transition(i, 0);
        }
    }
    if (result == -1) {
        m_closing = true;
    } else if (result >= 0) {
        m_topIndex = m_pageCount - 1;
        m_currentPageId = result;
    }
    if (m_closing && !m_closingAll) {
        // Runs once, since m_closingAll is set right after. A page using the base RequestClose is
        // finished at once and deleted below in this same update; an override can take longer.
        for (int32_t i = 0; i < m_pageCount; ++i) {
            if (m_pages[i] != nullptr)
                m_pages[i]->RequestClose();
        }
        m_closingAll = true;
    }
    if (!m_closingAll || m_done)
        return;
    for (int32_t i = 0; i < m_pageCount; ++i) {
        if (m_pages[i] != nullptr && m_pages[i]->m_finished) {
            OnPageClosed(m_pages[i]);
            DeleteInHeap(m_pages[i]);
            m_pages[i] = nullptr;
        }
    }
    while (m_pageCount > 0 && m_pages[m_pageCount - 1] == nullptr)
        --m_pageCount;
    if (m_pageCount == 0)
        m_done = true;
    else if (++m_closingFrames >= kClosingFrameLimit)
        m_done = true;
}

void CMenuPageFlow::DrawPages()
{
    for (int32_t i = 0; i < m_pageCount; ++i) {
        if (m_pages[i] != nullptr)
            m_pages[i]->Draw();
    }
}

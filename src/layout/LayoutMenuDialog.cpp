/*
 * Moves the focus of a menu dialog and reports the move to receivers as commands, and starts
 * schedule animations when the matching commands come in.
 */
#include "layout/LayoutMenuDialog.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"

bool CLayoutMenuDialog::SetFocus(CLayoutControl* item)
{
    if (item != nullptr && (item->GetDialog() != this || !item->IsFocusable()))
        return false;
    CLayoutControl* previous = GetFocus();
    if (item == previous)
        return true;
    // Receivers of the notifications may move the focus again.
    if (m_focusNesting >= kMaxFocusNesting)
        return false;
    // The count covers both dispatches, so a receiver that calls SetFocus enters with it already
    // raised: four calls can be open at once and a fifth returns false. A return added before the
    // decrement would use up a level for good.
    ++m_focusNesting;
    if (previous != nullptr)
        DispatchCommand(kFocusLost, previous->GetId(), 0);
    SetFocusRaw(item);
    if (item != nullptr) {
        RememberGroupFocus(item->GetGroup(), item->GetId());
        DispatchCommand(kFocusGained, item->GetId(), 0);
    }
    --m_focusNesting;
    return true;
}

bool CLayoutMenuDialog::OnCommand(int32_t command, int32_t value, int32_t extra)
{
    switch (command) {
    case kPlayPrimary:
        PlayPrimaryAnimation(extra);
        return true;
    case kPlayOpen:
        PlayOpenAnimation(value, extra);
        return true;
    case kPlayVariant:
        PlayVariantAnimation(value, extra);
        return true;
    default:
        return false;
    }
}

CLayoutDialog* CMenuDialogFactory::Create(const char*, int32_t) { return NewInHeap<CLayoutMenuDialog>(m_heap, 0); }

void CDefaultLayoutManager::GetColorByIndex(uint32_t* out, int32_t) { *out = 0xFFFF00FFu; }

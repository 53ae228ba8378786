/*
 * Forwards to the owning resource heap: allocation and freeing become its back-end operations,
 * while the size queries and Dump pass straight through, so they give the owner's own figures
 * rather than separate ones for the view.
 */
#include "foundation/memory/HeapBackView.h"

#include "foundation/memory/ResourceHeap.h"

void* CHeapBackView::Alloc(uint32_t size) { return m_owner->AllocBack(size); }

void* CHeapBackView::AllocAligned(uint32_t size, uint32_t alignment)
{
    return m_owner->AllocBackAligned(size, alignment);
}

void CHeapBackView::Free(void* block) { m_owner->FreeBack(block); }

uint32_t CHeapBackView::GetTotalSize() { return m_owner->GetTotalSize(); }

uint32_t CHeapBackView::GetUsedSize() { return m_owner->GetUsedSize(); }

uint32_t CHeapBackView::GetFreeSize() { return m_owner->GetFreeSize(); }

uint32_t CHeapBackView::GetLargestFree() { return m_owner->GetLargestFree(); }

void CHeapBackView::Dump() { m_owner->Dump(); }

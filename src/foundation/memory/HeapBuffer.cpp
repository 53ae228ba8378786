/*
 * Keeps one data pointer with a flag telling whether the block must be freed, and lets the
 * table-backed subclass look its heap up by id at each allocation and free.
 */
#include "foundation/memory/HeapBuffer.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapManager.h"

void* CHeapBuffer::Allocate(uint32_t size)
{
    if (m_owned) {
        FreeBlock(m_data);
        m_data = nullptr;
        m_owned = false;
        m_size = 0;
    }
    if (size == 0)
        return nullptr;
    m_data = AllocBlock(size);
    if (m_data != nullptr) {
        m_size = size;
        m_owned = true;
    }
    return m_data;
}

void CHeapBuffer::Release()
{
    if (m_owned) {
        FreeBlock(m_data);
        m_owned = false;
    }
    m_data = nullptr;
    m_size = 0;
}

void* CHeapBuffer::Detach()
{
    void* data = m_data;
    m_data = nullptr;
    m_size = 0;
    // Clearing the flag is what keeps a later Release or destructor from freeing the block now in
    // the caller's hands.
    m_owned = false;
    return data;
}

void CHeapBuffer::Attach(void* data, uint32_t size, bool owned)
{
    Release();
    m_data = data;
    m_size = size;
    // Null data is never marked owned, so Release does not pass it to FreeBlock.
    m_owned = owned && data != nullptr;
}

template <HeapId kId>
void* CTableHeapBuffer<kId>::AllocBlock(uint32_t size)
{
    CHeap* heap = GetHeap(kId);
    return heap != nullptr ? heap->Alloc(size) : nullptr;
}

template <HeapId kId>
void CTableHeapBuffer<kId>::FreeBlock(void* block)
{
    if (CHeap* heap = GetHeap(kId))
        heap->Free(block);
}

// The member bodies are visible only here, so another heap id needs its own instantiation.
template class CTableHeapBuffer<kHeapSystem>;
template class CTableHeapBuffer<kHeapTemporary>;
template class CTableHeapBuffer<kHeapGameResource>;

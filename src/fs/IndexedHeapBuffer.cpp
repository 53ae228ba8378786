/*
 * Lets a buffer give its block away: Detach raises a flag around Release, so FreeBlock skips the
 * free while the buffer empties itself.
 */
#include "fs/IndexedHeapBuffer.h"

#include "foundation/memory/HeapAlloc.h"

void* CIndexedHeapBuffer::Detach()
{
    void* block = GetData();
    m_detaching = true;
    Release();
    m_detaching = false;
    return block;
}

void* CIndexedHeapBuffer::AllocBlock(uint32_t size) { return AllocFromHeap(size, m_heapId); }

void CIndexedHeapBuffer::FreeBlock(void* block)
{
    if (!m_detaching)
        FreeToOwnerHeap(block);
}

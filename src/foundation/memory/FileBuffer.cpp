/*
 * Takes blocks from the buffer's heap and returns them through an owner lookup.
 */
#include "foundation/memory/FileBuffer.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"

void* CFileBuffer::AllocBlock(uint32_t size) { return m_heap != nullptr ? m_heap->Alloc(size) : nullptr; }

void CFileBuffer::FreeBlock(void* block) { FreeToOwnerHeap(block); }

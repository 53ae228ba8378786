#pragma once

#include "foundation/memory/HeapBuffer.h"

class CHeap;

// A buffer in a heap given at construction; blocks go back to whichever heap
// owns them.
class CFileBuffer : public CHeapBuffer
{
public:
    // heap may be null: every Allocate then fails.
    explicit CFileBuffer(CHeap* heap) : m_heap(heap) {}
    ~CFileBuffer() override { Release(); }

    CHeap* GetHeap() const { return m_heap; }
    void* AllocBlock(uint32_t size) override;
    void FreeBlock(void* block) override;

private:
    CHeap* m_heap;
};

#pragma once

#include "foundation/memory/HeapBuffer.h"

// A buffer in the heap of the table named at construction. Detach hands the
// block to the caller instead of freeing it.
class CIndexedHeapBuffer : public CHeapBuffer
{
public:
    explicit CIndexedHeapBuffer(HeapId heapId) : m_heapId(heapId) {}
    ~CIndexedHeapBuffer() override { Release(); }

    HeapId GetHeapId() const override { return m_heapId; }
    // The block, which the caller now frees (FreeToOwnerHeap); the buffer is empty.
    void* Detach();

protected:
    void* AllocBlock(uint32_t size) override;
    void FreeBlock(void* block) override;

private:
    HeapId m_heapId;
    bool m_detaching = false;
};

#pragma once

#include "foundation/memory/StandardHeap.h"

// A locked heap carved from the platform's volatile memory. It loses its
// memory (and every block in it) when the volatile memory is given away and
// is carved again, empty, when it comes back. Its parent is the root heap,
// but its block never goes to any heap.
class CVolatileHeap : public CStandardHeap
{
public:
    explicit CVolatileHeap(CHeap* root) : CStandardHeap(root, true) {}

    // Stores the requested size and alignment and takes the memory when the
    // volatile memory is held. Always true: a heap without memory stays
    // empty until Resume can carve it.
    bool Create(uint32_t size, uint32_t alignment) override;
    void ReleaseBlock() override { m_block = nullptr; }
    // Every block is lost; the registry forgets the range.
    void Suspend() override;
    // Carves the block again when the memory is held and re-initialises the
    // allocator (discarding every block when one was already held).
    void Resume() override;

    uint32_t GetRequestedSize() const { return m_requestedSize; }

protected:
    void ReturnBlock(void*) override {}

private:
    uint32_t m_requestedSize = 0;
    uint32_t m_requestedAlignment = 0;
};

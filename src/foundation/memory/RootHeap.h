#pragma once

#include "foundation/memory/ResourceHeap.h"

// The one heap whose memory comes from the C library: a locked two-ended heap
// over one large block, from which every other ordinary heap is carved. While
// it exists it is the root (CHeapManager::GetRootHeap). Its Create brings the
// heap registry to life.
class CRootHeap : public CResourceHeap
{
public:
    CRootHeap();
    ~CRootHeap() override;

    // Takes size bytes from the C library and registers them. When the C
    // library has no such block the heap stays empty (true). False when the
    // registry refuses the range (the block is given back).
    bool Create(uint32_t size, uint32_t alignment) override;
    // Gives the block back to the C library and retires the registry.
    bool Destroy() override;

    // The root keeps its block until Destroy.
    void ReleaseBlock() override {}

    static CRootHeap* Get();
};

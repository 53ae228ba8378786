#pragma once

#include "foundation/memory/ResourceHeap.h"

// The one heap whose memory comes from the C library: a locked two-ended heap
// over one large block, from which every other ordinary heap is carved. While
// it exists it is the root (CHeapManager::GetRootHeap). Its Create brings the
// heap registry to life.
class CRootHeap : public CResourceHeap
{
public:
    using BlockAlloc = void* (*)(uint32_t size);
    using BlockRelease = void (*)(void* block);

    CRootHeap();
    ~CRootHeap() override;

    // Takes size bytes from the block source (else from the C library) and
    // registers them. When neither has such a block the heap stays empty
    // (true). False when the
    // registry refuses the range (the block is given back).
    bool Create(uint32_t size, uint32_t alignment) override;
    // Gives the block back to the C library and retires the registry.
    bool Destroy() override;

    // The root keeps its block until Destroy.
    void ReleaseBlock() override {}

    static CRootHeap* Get();

    // Where later roots take their block. By default the C library; the host
    // installs the graphics engine's memory, which the engine can read
    // (release may be null: such a block is only dropped). When the source
    // has no room the C library is used.
    static void SetBlockSource(BlockAlloc alloc, BlockRelease release);

private:
    BlockRelease m_release = nullptr;
};

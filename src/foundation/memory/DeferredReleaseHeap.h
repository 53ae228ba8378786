#pragma once

#include "foundation/memory/BlockHeap.h"
#include "foundation/memory/HeapAlgorithm.h"

// A locked heap whose frees take effect two updates later, so a block handed
// to the drawing hardware stays valid for the frames still using it.
class CDeferredReleaseHeap : public CBlockHeap<CHeapAlgorithmAligned32>
{
public:
    explicit CDeferredReleaseHeap(CHeap* parent) : CBlockHeap(parent, true) {}

    // Counts the pending frees down; called once a frame.
    void Update() override
    {
        CScopedLock guard(m_lock);
        m_algorithm.TickDeferredFrees();
    }
};

#pragma once

#include "foundation/memory/BlockHeap.h"
#include "foundation/memory/HeapAlgorithm.h"

// The ordinary heap: an MBLK allocator over a block of its parent.
class CStandardHeap : public CBlockHeap<CHeapAlgorithm>
{
public:
    CStandardHeap(CHeap* parent, bool locked) : CBlockHeap(parent, locked) {}
};

#pragma once

#include "foundation/memory/BlockHeap.h"
#include "foundation/memory/HeapAlgorithm.h"

// A heap whose every block is aligned to a multiple of its unit (textures).
class CUnitHeap : public CBlockHeap<CUnitHeapAlgorithm>
{
public:
    CUnitHeap(CHeap* parent, bool locked, uint32_t unit) : CBlockHeap(parent, locked, unit) {}
};

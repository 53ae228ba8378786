#pragma once

#include <cstdint>

class CHeap;
struct HeapConfigEntry;

// Makes the heap one configuration entry describes, its object allocated in
// parent (or in parent's back end with flag kHeapFlagFromBack), and takes its
// memory. flags are OR-ed with the entry's. Null for a null entry, an unknown
// type, when the object cannot be allocated, or when the heap's range cannot
// be registered (a heap the registry cannot find would free into its parent).
CHeap* CreateHeap(const HeapConfigEntry* entry, uint32_t flags, CHeap* parent);

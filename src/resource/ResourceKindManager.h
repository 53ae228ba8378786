#pragma once

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"

// The Create and Destroy of a kind's manager over its global pointer: the
// manager in the game-resource heap, or the pointer left null when the heap
// has no room. Create keeps a manager that exists; Destroy of a null
// pointer does nothing.
template <typename TManager>
void CreateResourceKindManager(TManager*& instance)
{
    if (instance == nullptr)
        instance = NewInHeap<TManager>(kHeapGameResource);
}

template <typename TManager>
void DestroyResourceKindManager(TManager*& instance)
{
    DeleteInHeap(instance);
    instance = nullptr;
}

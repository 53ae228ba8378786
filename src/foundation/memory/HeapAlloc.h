#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapIds.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// The system's allocation by heap. Null when the heap is null or exhausted,
// or when size does not fit in 32 bits.
void* AllocFromHeap(size_t size, CHeap* heap);
// The same with the heap named by its id in the heap manager's table; null
// when there is no heap manager or the slot is empty.
void* AllocFromHeap(size_t size, HeapId heapId);

// Gives a block back to the heap that owns it (found through the heap
// registry). Null does nothing; a block of no registered heap is left alone.
void FreeToOwnerHeap(void* block);

// Constructs a T in a block of heap. Null when the block cannot be had (the
// constructor does not run then).
template <typename T, typename... Args>
T* NewInHeap(CHeap* heap, Args&&... args)
{
    void* block = AllocFromHeap(sizeof(T), heap);
    if (block == nullptr)
        return nullptr;
    return ::new (block) T(std::forward<Args>(args)...);
}

template <typename T, typename... Args>
T* NewInHeap(HeapId heapId, Args&&... args)
{
    void* block = AllocFromHeap(sizeof(T), heapId);
    if (block == nullptr)
        return nullptr;
    return ::new (block) T(std::forward<Args>(args)...);
}

namespace detail {
// Looks up the heap owning block; the lookup happens before the destructor
// runs, so a destructor that touches the registry cannot confuse it.
CHeap* FindOwnerForDelete(void* block);
}

// Deletes an object made in a heap: finds the owner heap, runs the destructor
// and frees the block there. Null does nothing. A polymorphic object may be
// deleted through a base pointer: the block is found from the most derived
// object. An object of no registered heap is destroyed but not freed.
template <typename T>
void DeleteInHeap(T* object)
{
    if (object == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = dynamic_cast<void*>(object);
    else
        block = static_cast<void*>(const_cast<std::remove_cv_t<T>*>(object));
    CHeap* owner = detail::FindOwnerForDelete(block);
    object->~T();
    if (owner != nullptr)
        owner->Free(block);
}

/*
 * Turns one configuration entry into a live heap in two steps: the object is constructed in the
 * parent heap, then its Create takes the memory. CreateHeap settles flags and parent first, and
 * the switch picks the class and the arguments it needs. CreatedOrNull ends each supported case,
 * so a failure in either step reaches the caller as null with no object left behind.
 */
#include "foundation/memory/HeapFactory.h"

#include "foundation/memory/DeferredReleaseHeap.h"
#include "foundation/memory/DeviceMemoryHeap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/ResourceHeap.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/StandardHeap.h"
#include "foundation/memory/UnitHeap.h"
#include "foundation/memory/VolatileHeap.h"

namespace {

// Constructs THeap in parent, runs its Create, and undoes both when Create
// fails (the object goes back to the heap it came from).
template <typename THeap, typename... CtorArgs>
THeap* MakeInParent(CHeap* parent, CtorArgs&&... ctorArgs)
{
    return NewInHeap<THeap>(parent, static_cast<CtorArgs&&>(ctorArgs)...);
}

// The caller has already run Create and passes its result; a null heap means that the object was
// not allocated and there is nothing to undo.
template <typename THeap>
CHeap* CreatedOrNull(THeap* heap, bool created)
{
    if (heap == nullptr)
        return nullptr;
    if (!created) {
        // Destroy comes first because it is called on the object, which DeleteInHeap then
        // destructs and returns to its owner heap.
        heap->Destroy();
        DeleteInHeap(heap);
        return nullptr;
    }
    return heap;
}

}  // namespace

CHeap* CreateHeap(const HeapConfigEntry* entry, uint32_t flags, CHeap* parent)
{
    if (entry == nullptr)
        return nullptr;
    flags |= entry->flags;
    // The parent is swapped before the switch, so both the object and the parent pointer handed to
    // the heap use the back end. With entry flags 6 and argument 0, the result is 6: bit 4 selects
    // the back end and bit 2 sets locked.
    if ((flags & kHeapFlagFromBack) != 0 && parent != nullptr)
        parent = parent->GetBackHeap();
    const bool locked = (flags & kHeapFlagLocked) != 0;
    switch (entry->type) {
    case kHeapTypeStandard: {
        auto* heap = MakeInParent<CStandardHeap>(parent, parent, locked);
        // The null test short-circuits, so Create is not called on an object that could not be
        // allocated.
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->size, entry->alignment));
    }
    case kHeapTypeDeviceMemory: {
        auto* heap = MakeInParent<CDeviceMemoryHeap>(parent);
        // This type takes its node count from extra and its parent through Create; the entry's
        // size and alignment are not used.
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->extra, parent));
    }
    case kHeapTypeDeferredRelease: {
        auto* heap = MakeInParent<CDeferredReleaseHeap>(parent, parent);
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->size, entry->alignment));
    }
    case kHeapTypeResource: {
        auto* heap = MakeInParent<CResourceHeap>(parent, parent, locked);
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->size, entry->alignment));
    }
    case kHeapTypeVolatile: {
        // Its object comes from parent, its memory from the volatile memory;
        // its parent field is always the root.
        auto* heap = MakeInParent<CVolatileHeap>(parent, static_cast<CHeap*>(CHeapManager::GetRootHeap()));
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->size, entry->alignment));
    }
    case kHeapTypeUnit: {
        auto* heap = MakeInParent<CUnitHeap>(parent, parent, locked, entry->extra);
        return CreatedOrNull(heap, heap != nullptr && heap->Create(entry->size, entry->alignment));
    }
    // A root entry ends here too, since the heap manager creates the root itself.
    default:
        return nullptr;
    }
}

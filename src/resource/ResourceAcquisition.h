#pragma once

#include "foundation/memory/Heap.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/cache/KeyedResourceManager.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

// The protocol below, once for both kinds of key.
namespace acquisition_detail {

template <typename TEntry, typename TManager, typename TKey, typename TMake, typename TLoad>
TEntry* Acquire(TManager* manager, TKey key, TMake& make, TLoad& load)
{
    if (manager == nullptr)
        return nullptr;
    if (auto* cached = manager->Find(key)) {
        cached->AddRef();
        return static_cast<TEntry*>(cached);
    }
    TEntry* entry = make();
    if (entry == nullptr)
        return nullptr;
    entry = static_cast<TEntry*>(manager->InsertAndAddRef(entry, key));
    if (entry == nullptr)
        return nullptr;
    if (!load(*entry)) {
        manager->Release(entry);
        return nullptr;
    }
    return entry;
}

}  // namespace acquisition_detail

// The acquisition protocol every resource kind follows, for the kinds' own
// Acquire, AcquireAsync and AcquireFrom:
//   1. a null key (or manager) is refused;
//   2. a cached entry gets one more reference and is returned in whatever
//      state it is in (an asynchronous one may still be loading: the caller
//      polls it like its first owner);
//   3. on a miss make() allocates and constructs a new entry (null: nothing
//      is inserted), which is inserted with one reference;
//   4. load(entry) reads or builds it;
//   5. when load fails the entry is released (destroyed) and null returned.
// A kind never retries: the next acquisition of the key starts again at 3.
template <typename TEntry, typename TMake, typename TLoad>
TEntry* AcquireResource(CResourceManager* manager, const char* key, TMake&& make, TLoad&& load)
{
    if (key == nullptr)
        return nullptr;
    return acquisition_detail::Acquire<TEntry>(manager, key, make, load);
}

// The same over a number-keyed cache.
template <typename TEntry, typename TMake, typename TLoad>
TEntry* AcquireKeyedResource(CKeyedResourceManager* manager, ResourceKey key, TMake&& make, TLoad&& load)
{
    return acquisition_detail::Acquire<TEntry>(manager, key, make, load);
}

// Where a kind's file contents go: a transient load (contents dropped once
// built) takes the heap's back end, so that it leaves no hole among the
// entries that stay. A null heap stays null.
inline CHeap* FileContentsHeap(CHeap* heap, bool transient)
{
    return (heap != nullptr && transient) ? heap->GetBackHeap() : heap;
}

// Steps 2 to 4 of a kind's UpdateLoad (step 1, "already built: 1", is the
// kind's own): 0 while the entry holds no file-data entry or its read is not
// finished; then build(file) as the synchronous form would, and with
// transient the file-data entry is released and file cleared; the build's
// result is returned. A read that failed is finished too: build sees no
// data and reports its own failure.
template <typename TBuild>
int32_t PollFileDataLoad(CFileDataResource*& file, bool transient, TBuild&& build)
{
    if (file == nullptr || !file->IsFinished())
        return 0;
    const int32_t result = build(*file);
    if (transient) {
        if (g_fileDataManager != nullptr)
            g_fileDataManager->Release(file);
        file = nullptr;
    }
    return result;
}

#pragma once

#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "platform/display/GeMemory.h"

#include <cstdint>

// The heaps a graphics load uses, over engine memory: root, system and the
// game-resource heap (ids 1..4 listed but empty, since the table is as long
// as the configuration). Once a process; false when the table is refused.
inline bool BuildEngineHeaps()
{
    constexpr uint32_t kRootSize = 8u << 20;
    static void* block = plat::GeMainArenaAlloc(kRootSize, 64);
    CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootSize ? block : nullptr; }, [](void*) {});
    static HeapConfigEntry storage[8] = {};
    static CFixedVector<HeapConfigEntry> entries{storage, 8};
    static HeapConfig config{kHeapTypeStandard};
    config.AttachEntries(&entries);
    config.AddTypedHeap(255, kHeapTypeRoot, kRootSize, 64, "root", 1);
    config.AddHeap(0, 1u << 20, 64, "system", 1);
    for (uint32_t id = 1; id <= 4; ++id)
        config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
    config.AddTypedHeap(5, kHeapTypeResource, 6u << 20, 16, "game resource", 1);
    CHeapManager* manager = CreateHeapManager();
    return manager != nullptr && manager->Build(config);
}

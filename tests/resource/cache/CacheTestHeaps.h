/*
 * Gives the resource tests a complete set of small heaps, built from a configuration table before
 * a test and torn down after it. Derived fixtures that override SetUp or TearDown must call the
 * versions here, and should test HasFatalFailure after SetUp, since an ASSERT leaves only the
 * function it stands in.
 */
#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/memory/FixedVector.h"

#include <gtest/gtest.h>

// A heap table for the caches' tests: every id up to the file-cache heap, the
// file-cache heap carved from the volatile memory as in the game.
class CacheTestHeaps : public ::testing::Test
{
protected:
    static constexpr uint32_t kFileCacheHeapSize = 393216;
    static constexpr uint32_t kUnpackHeapSize = 131072;

    void SetUp() override
    {
        // The table has room for 16 entries: the root, the file cache and one for each id below
        // it.
        m_entries.Attach(m_storage, 16);
        m_config.AttachEntries(&m_entries);
        // The root is 4 MiB.
        m_config.AddTypedHeap(255, kHeapTypeRoot, 4 << 20, 16, "root", 1);
        for (HeapId id = 0; id < kHeapFileCache; ++id) {
            uint32_t size = 65536;
            if (id == kHeapTemporary || id == kHeapGameResource)
                size = 262144;
            if (id == kHeapAnimationUnpack || id == kHeapConversationUnpack)
                size = kUnpackHeapSize;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        m_config.AddTypedHeap(kHeapFileCache, kHeapTypeVolatile, kFileCacheHeapSize, 128, "file cache", 1);
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        AcquireVolatileMemory();
        ASSERT_TRUE(IsVolatileMemoryHeld());
    }

    void TearDown() override
    {
        // The manager may be missing if SetUp stopped early. The volatile memory is unlocked last
        // because the file-cache heap lies in it.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
        GetVolatileMemoryLock().Unlock();
    }

    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

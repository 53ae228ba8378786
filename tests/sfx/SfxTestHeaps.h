/*
 * Builds a small set of heaps before each test and removes them afterwards, so no test sees
 * another's allocations.
 */
#pragma once

#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"

#include <gtest/gtest.h>

// A heap table for the effect tests, with a game-resource heap room for two
// players and the quest sub-heap.
class SfxTestHeaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table needs its storage before heaps can be added to it; the array is a member and
        // so lasts as long as the config.
        m_entries.Attach(m_storage, 16);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 8 << 20, 16, "root", 1);
        for (HeapId id = 0; id <= kHeapFileCache; ++id) {
            uint32_t size = 65536;
            if (id == kHeapTemporary)
                size = 262144;
            if (id == kHeapGameResource)
                size = 2 << 20;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
    }

    void TearDown() override
    {
        // Runs even when SetUp stopped early, so there may be no manager.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

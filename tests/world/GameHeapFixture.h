/*
 * Builds a small set of heaps before each test and destroys it afterwards, so that a test can
 * compare the game-resource heap's use with its level at the start.
 */
#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"

#include <gtest/gtest.h>

// Heaps up to the game-resource heap, where the scene singletons live.
class GameHeapFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Eight entries have to hold the root and one heap for each id up to kHeapGameResource.
        m_entries.Attach(m_storage, 8);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 2 << 20, 16, "root", 1);
        for (HeapId id = 0; id <= kHeapGameResource; ++id) {
            const uint32_t size = id == kHeapGameResource ? (1u << 20) : 16384u;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        // Measured after Build, so the heap's own overhead is not taken for a leak.
        m_used = GameHeap()->GetUsedSize();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp failed, so there may be no manager.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    static CHeap* GameHeap() { return GetHeap(kHeapGameResource); }
    // The game-resource heap holds what it held before the test.
    bool HeapIsBack() const { return GameHeap()->GetUsedSize() == m_used; }

    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
    uint32_t m_used = 0;
};

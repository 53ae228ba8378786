/*
 * Builds the heaps and pins the clocks that the game data tests run on, and takes both down again.
 * A derived fixture calls this SetUp before it allocates and this TearDown after it has freed its
 * blocks.
 */
#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"

#include <gtest/gtest.h>

// A heap table up to the game-resource heap, room for two game data with
// both village blocks, and the clocks pinned so profile time stamps repeat.
class GameDataTestHeaps : public ::testing::Test
{
protected:
    // One tick is a microsecond, so the pinned time is 1,700,000,000 seconds after the Unix epoch.
    static constexpr uint64_t kStartTick = plat::kRtcTickAtUnixEpoch + 1'700'000'000ull * 1000000ull;

    void SetUp() override
    {
        m_entries.Attach(m_storage, 8);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 8 << 20, 16, "root", 1);
        for (HeapId id = 0; id <= kHeapGameResource; ++id) {
            const uint32_t size = id == kHeapGameResource ? (6u << 20) : 16384u;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        plat::UseVirtualClock(1000);
        plat::PinRtcTick(kStartTick);
    }

    void TearDown() override
    {
        plat::UnpinRtc();
        plat::UseRealClock();
        // The manager is missing if SetUp failed to create it, since gtest still runs TearDown
        // then.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    static CHeap* GameHeap() { return GetHeap(kHeapGameResource); }

    // Plain storage behind m_entries, so the configuration needs no heap before the heaps exist.
    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

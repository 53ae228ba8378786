#pragma once

#include "foundation/memory/DeviceMemoryHeap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/GraphicsAllocators.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

// Heaps 0, 1 and 5 over a root in engine memory, as the heap table makes them.
class GraphicsHeaps
{
public:
    // withDeviceHeap: heap 2 is a "VRAM" heap over the first deviceBytes of
    // the free video memory.
    void Build(bool withDeviceHeap = false, uint32_t deviceBytes = 0)
    {
        // Engine memory is never given back, so every test reuses one root block.
        CRootHeap::SetBlockSource(
            [](uint32_t size) -> void* {
                static void* block = plat::GeMainArenaAlloc(kRootSize, 64);
                if (size > kRootSize || s_rootInUse)
                    return nullptr;
                s_rootInUse = true;
                return block;
            },
            [](void*) { s_rootInUse = false; });
        m_entries.Clear();  // a second Build starts over
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, kRootSize, 64, "root", 1);
        m_config.AddHeap(0, 2u << 20, 64, "system", 1);
        m_config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        s_deviceBytes = deviceBytes;
        CDeviceMemoryHeap::SetVideoMemoryQuery([](uint32_t* size) -> uint8_t* {
            *size = s_deviceBytes;
            return static_cast<uint8_t*>(plat::GeEdramGetAddr()) + 0x110000;
        });
        // The table is as long as the configuration: ids 2..4 stay empty.
        for (uint32_t id = 2; id <= 4; ++id) {
            if (id == 2 && withDeviceHeap)
                m_config.AddEntry(id, kHeapTypeDeviceMemory, 0, 16, 64, "VRAM", 1);
            else
                m_config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
        }
        m_config.AddTypedHeap(5, kHeapTypeResource, 1u << 20, 16, "game resource", 1);
        CHeapManager* manager = CreateHeapManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Build(m_config)) << manager->GetBuildError();
    }
    void Destroy()
    {
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

private:
    static constexpr uint32_t kRootSize = 4u << 20;
    static inline bool s_rootInUse = false;
    static inline uint32_t s_deviceBytes = 0;
    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries{m_storage, 8};
    HeapConfig m_config{kHeapTypeStandard};
};

// A list in engine memory to record into; Count says how many words the code
// under test wrote since Start.
class ListRecorder
{
public:
    void Start()
    {
        if (s_list == nullptr)
            s_list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kBytes, 64));
        plat::GuStart(plat::kGeContextCall, s_list, kBytes);
        m_mark = plat::GuGetCursor();
    }
    void Mark() { m_mark = plat::GuGetCursor(); }
    int Count() const { return int(plat::GuGetCursor() - m_mark); }
    const uint32_t* Words() const { return m_mark; }

private:
    static constexpr uint32_t kBytes = 0x10000;
    static inline uint32_t* s_list = nullptr;
    uint32_t* m_mark = nullptr;
};

// Image memory over the test heaps: records and blocks from the
// game-resource heap, device memory first when asked (none here, so it
// falls back).
class ImageMemory
{
public:
    void Install()
    {
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
    }
    void Remove()
    {
        SetGraphicsAllocators(nullptr, nullptr);
        SetOverrideHeap(nullptr);
    }
    static uint32_t Used() { return GetHeap(kHeapGameResource)->GetUsedSize(); }
};

#include "app/core/HeapTable.h"

#include "foundation/memory/DeviceMemoryHeap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsAllocators.h"
#include "platform/display/GeMemory.h"

namespace {

constexpr uint32_t kRootHeapId = 255;
constexpr uint32_t kEntryFlags = 1;
constexpr uint32_t kOnDemandFlags = 9;

constexpr uint32_t kAnimationHeapSize = 438272;
constexpr uint32_t kConversationHeapSize = 102400;

// The graphics engine reads lists, vertices and textures from any heap, so
// the root's block comes from the engine's memory. The arena never takes
// memory back, so one block is carved once and lent to every root made after
// (a test that starts the game twice gets engine memory the second time too).
bool s_rootBlockLent = false;

void* RootBlockFromEngineMemory(uint32_t size)
{
    static uint32_t s_blockSize = 0;
    static void* s_block = nullptr;
    if (s_rootBlockLent)
        return nullptr;
    if (s_block == nullptr) {
        s_block = plat::GeMainArenaAlloc(size, 64);
        s_blockSize = s_block != nullptr ? size : 0;
    }
    if (s_block == nullptr || size > s_blockSize)
        return nullptr;
    s_rootBlockLent = true;
    return s_block;
}

void ReturnRootBlock(void*) { s_rootBlockLent = false; }

// The part of video memory the draw system's layout leaves free (empty until
// the draw system is configured).
uint8_t* FreeVideoMemory(uint32_t* size) { return static_cast<uint8_t*>(g_drawSystem.GetFreeVideoMemory(size)); }

// A one-entry configuration of a standard on-demand heap, added under parent.
bool AddOnDemandHeap(HeapId id, uint32_t size, CHeap* parent)
{
    CHeapManager* manager = GetHeapManager();
    if (manager == nullptr)
        return false;
    HeapConfigEntry storage[1];
    CFixedVector<HeapConfigEntry> entries(storage, 1);
    HeapConfig config(kHeapTypeStandard);
    config.AttachEntries(&entries);
    config.AddTypedHeap(static_cast<uint32_t>(id), kHeapTypeStandard, size, 16, "on demand", kEntryFlags);
    return manager->AddHeaps(config, parent);
}

bool DropOnDemandHeap(HeapId id)
{
    CHeapManager* manager = GetHeapManager();
    return manager != nullptr && manager->DropHeap(id);
}

}  // namespace

bool SetupHeaps()
{
    CHeapManager* manager = GetHeapManager();
    if (manager == nullptr)
        return false;
    CRootHeap::SetBlockSource(RootBlockFromEngineMemory, ReturnRootBlock);
    CDeviceMemoryHeap::SetVideoMemoryQuery(FreeVideoMemory);

    HeapConfigEntry storage[32];
    CFixedVector<HeapConfigEntry> entries(storage, 32);
    HeapConfig config(kHeapTypeStandard);
    config.AttachEntries(&entries);
    config.AddTypedHeap(kRootHeapId, kHeapTypeRoot, 19803136, 16, "Global", kEntryFlags);
    config.AddHeap(kHeapSystem, 2097152, 16, "System", kEntryFlags);
    config.AddHeap(kHeapTemporary, 262144, 16, "Temporary", kEntryFlags);
    config.AddTypedHeap(kHeapGameResource, kHeapTypeResource, 14411776, 16, "GameResource", kEntryFlags);
    config.AddHeap(kHeapNetwork, 393216, 16, "Network", kEntryFlags);
    config.AddHeap(kHeapAnimationUnpack, kAnimationHeapSize, 16, "AnimationUnpack", kOnDemandFlags);
    config.AddHeap(kHeapConversationUnpack, kConversationHeapSize, 16, "ConversationUnpack", kOnDemandFlags);
    config.AddHeap(kHeapDebug, 1024, 16, "Debug", kEntryFlags);
    config.AddEntry(kHeapDeviceMemory, kHeapTypeDeviceMemory, 0, 16, 512, "VRAM", kEntryFlags);
    config.AddEntry(kHeapTexture, kHeapTypeUnit, 2465792, 16, 64, "Texture", kEntryFlags);
    config.AddTypedHeap(kHeapVolatile, kHeapTypeVolatile, 851968, 128, "Volatile", kEntryFlags);
    config.AddTypedHeap(kHeapFileCache, kHeapTypeVolatile, 3342336, 128, "FileCache", kEntryFlags);

    if (!manager->Build(config))
        return false;
    // Memory cannot reach up into graphics, so the graphics allocation
    // classes are pointed at the heaps here, right after the build.
    SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
    SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
    manager->SelectTextureHeap(kHeapTexture);
    AcquireVolatileMemory();
    return true;
}

void ShutdownHeaps()
{
    SetGraphicsAllocators(nullptr, nullptr);
    if (CHeapManager* manager = GetHeapManager()) {
        manager->DropHeap(kHeapAnimationUnpack);
        manager->DropHeap(kHeapConversationUnpack);
        manager->DestroyAll();
    }
    DestroyHeapManager();
}

bool CreateAnimationHeap()
{
    CHeap* texture = GetHeap(kHeapTexture);
    if (texture == nullptr)
        return false;
    return AddOnDemandHeap(kHeapAnimationUnpack, kAnimationHeapSize, texture);
}

bool DropAnimationHeap() { return DropOnDemandHeap(kHeapAnimationUnpack); }

bool CreateConversationHeap()
{
    CHeap* resource = GetHeap(kHeapGameResource);
    if (resource == nullptr)
        return false;
    return AddOnDemandHeap(kHeapConversationUnpack, kConversationHeapSize, resource->GetBackHeap());
}

bool DropConversationHeap() { return DropOnDemandHeap(kHeapConversationUnpack); }

bool UseResourceHeapForTextures()
{
    CHeapManager* manager = GetHeapManager();
    return manager != nullptr && manager->SelectTextureHeap(kHeapGameResource);
}

bool UseTextureHeapForTextures()
{
    CHeapManager* manager = GetHeapManager();
    return manager != nullptr && manager->SelectTextureHeap(kHeapTexture);
}

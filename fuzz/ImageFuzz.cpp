// Decodes one image file (GIM, TIM2, BMP or TGA) as a texture load does,
// for every picture index a file may name, and binds what decodes.
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/text/FixedVector.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/TextureImage.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstddef>
#include <cstdint>

namespace {

// The heaps a texture load uses, over engine memory, made once.
bool BuildHeaps()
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
    // The table is as long as the configuration: ids 1..4 stay empty.
    for (uint32_t id = 1; id <= 4; ++id)
        config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
    config.AddTypedHeap(5, kHeapTypeResource, 6u << 20, 16, "game resource", 1);
    CHeapManager* manager = CreateHeapManager();
    if (manager == nullptr || !manager->Build(config))
        return false;
    SetTextureHeapId(kHeapGameResource);
    SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
    SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
    plat::GuInit();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = BuildHeaps();
    static uint32_t* list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(0x1000, 64));
    if (!ready || list == nullptr || size > 0x7FFFFFFF)
        return 0;
    for (int32_t picture = 0; picture < 2; ++picture) {
        CTextureImage* image = LoadTextureImage(data, int32_t(size), picture, picture == 1, nullptr);
        if (image == nullptr)
            continue;
        for (int32_t level = 0; level < 8; ++level)
            GetImageLevel(image, level, -1);
        plat::GuStart(plat::kGeContextCall, list, 0x1000);
        BindTextureImage(image);
        plat::GuFinish();
        ReleaseTextureImage(image);
    }
    return 0;
}

// Sets up one FLVER image as a model load does, then makes every lookup the
// model wrappers make and draws it into a list.
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/text/FixedVector.h"
#include "graphics/GeStateCache.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelDrawData.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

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
    CMaterialParamNameMap names;
    CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);
    plat::GuInit();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = BuildHeaps();
    if (!ready || size > (4u << 20))
        return 0;
    uint8_t* image = static_cast<uint8_t*>(AllocFromHeap(uint32_t(size > 0 ? size : 1), kHeapGameResource));
    if (image == nullptr)
        return 0;
    std::memcpy(image, data, size);
    CModelDrawData model;
    if (model.Setup(image, uint32_t(size), GetHeap(kHeapGameResource))) {
        const uint8_t* dummies[4];
        model.FindDummies(dummies, 4, 0, 0, 0);
        Vector4 low, high;
        for (int32_t i = 0; i < model.GetBoneCount(); ++i)
            model.GetBoneBox(i, Matrix44{}, &low, &high);
        for (int32_t i = 0; i < model.GetTextureNameCount(); ++i)
            (void)std::strlen(model.GetTextureName(i));
        // Recorded only: the list is never run.
        constexpr uint32_t kListBytes = 1u << 20;
        static void* list = plat::GeMainArenaAlloc(kListBytes, 64);
        plat::GuStart(plat::kGeContextCall, list, kListBytes);
        ResetGeState();
        model.DrawWith(nullptr, nullptr, nullptr);
        plat::GuFinish();
    }
    model.Release();
    FreeToOwnerHeap(image);
    return 0;
}

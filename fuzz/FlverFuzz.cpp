// Sets up one FLVER image as a model load does, then makes every lookup the
// model wrappers make and draws it into a list.
#include "EngineHeaps.h"
#include "foundation/memory/HeapAlloc.h"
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
    if (!BuildEngineHeaps())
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

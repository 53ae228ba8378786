// Decodes one image file (GIM, TIM2, BMP or TGA) as a texture load does,
// for every picture index a file may name, and binds what decodes.
#include "EngineHeaps.h"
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
    if (!BuildEngineHeaps())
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
    // A size of 0 is "not known": the file's own length is then trusted, so
    // only known sizes are fuzzed.
    if (!ready || list == nullptr || size == 0 || size > 0x7FFFFFFF)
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

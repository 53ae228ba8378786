// Reads one CCM font image as a font of the registry does: the range index,
// then measuring, drawing and copying a text of every kind of character.
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/TextRenderer.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool BuildHeaps()
{
    constexpr uint32_t kRootSize = 4u << 20;
    static void* block = plat::GeMainArenaAlloc(kRootSize, 64);
    CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootSize ? block : nullptr; }, [](void*) {});
    static HeapConfigEntry storage[4] = {};
    static CFixedVector<HeapConfigEntry> entries{storage, 4};
    static HeapConfig config{kHeapTypeStandard};
    config.AttachEntries(&entries);
    config.AddTypedHeap(255, kHeapTypeRoot, kRootSize, 64, "root", 1);
    config.AddHeap(0, 2u << 20, 64, "system", 1);
    CHeapManager* manager = CreateHeapManager();
    if (manager == nullptr || !manager->Build(config))
        return false;
    plat::GuInit();
    static float stack[64][16];
    plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
    return true;
}

// ASCII, a full-width space, kana, a circled digit, codes and a lead byte at the end.
constexpr char kText[] = "Go #C00FF00A#B#I#R\x82\xcd#r\n\x81\x40\x87\x40#A80Z\x82";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = BuildHeaps();
    static uint32_t* list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(0x10000, 64));
    if (!ready || list == nullptr || size > 0xFFFFFFFF)
        return 0;
    // An exact-size copy, so that a read past the image is a fault.
    const std::vector<uint8_t> image(data, data + size);
    CTextRenderer renderer;
    if (renderer.Init(0) != CTextRenderer::kOk)
        return 0;
    renderer.SetFont(image.data(), uint32_t(image.size()), false);
    renderer.AllocatePages(4);
    float width = 0, height = 0;
    renderer.MeasureText(kText, &width, &height, false);
    plat::GuStart(plat::kGeContextCall, list, 0x10000);
    if (renderer.Begin() == CTextRenderer::kOk) {
        renderer.shadow = 1;
        renderer.alignment = CTextRenderer::kAlignCentre | CTextRenderer::kAlignMiddle;
        renderer.DrawTextAt(kText, 240, 136, 0);
        renderer.End();
    }
    plat::GuFinish();
    char out[64];
    renderer.ReplaceMissingGlyphs(out, sizeof(out), kText, '?');
    renderer.StripControlCodes(out, sizeof(out), kText);
    return 0;
}

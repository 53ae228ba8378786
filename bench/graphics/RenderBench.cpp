// The render path against the frame budget of 1/30 s: a flush of 2,000
// submissions through the render buckets (sort, bucket states, draws), and
// 1,000 glyphs recorded by the text renderer and drawn by the software
// graphics engine.
#include "binder/BinderWriter.h"
#include "font/FontWriter.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/RenderManager.h"
#include "graphics/TextRenderer.h"
#include "image/ImageWriters.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// 256 KiB for one list, which must hold all the commands of an iteration.
constexpr uint32_t kListBytes = 0x40000;

// The root has to contain the 2 MiB system heap and the 8 MiB game-resource heap made from it
// below.
constexpr uint32_t kRootBytes = 12u << 20;

// System and game-resource heaps over engine memory, so that textures are
// readable by the engine; made once.
void Heaps()
{
    // The static's initialiser does the one-time work, so a second benchmark calling this function
    // does not build the heaps again. The three calls after it are repeated each time.
    static bool built = [] {
        static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
        // The source offers the same block for any request that fits in 12 MiB and null for a
        // larger one; the release is empty because the block is never returned.
        CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootBytes ? block : nullptr; },
                                  [](void*) {});
        // Static storage, since the configuration uses these entries in place after AttachEntries.
        static HeapConfigEntry storage[8] = {};
        static CFixedVector<HeapConfigEntry> entries{storage, 8};
        static HeapConfig config{kHeapTypeStandard};
        config.AttachEntries(&entries);
        config.AddTypedHeap(255, kHeapTypeRoot, kRootBytes, 64, "root", 1);
        config.AddHeap(0, 2u << 20, 64, "system", 1);
        // The table is as long as the configuration: ids 1..4 stay empty.
        for (uint32_t id = 1; id <= 4; ++id)
            config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
        config.AddTypedHeap(5, kHeapTypeResource, 8u << 20, 16, "game resource", 1);
        return CreateHeapManager()->Build(config);
    }();
    (void)built;
    // Follows the build because it names a heap that exists only from then on.
    SetTextureHeapId(kHeapGameResource);
    SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
    SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
}

// One buffer for both benchmarks. They run in turn and each iteration starts the list again from
// the beginning, so they do not disturb each other.
uint32_t* List()
{
    static uint32_t* list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
    return list;
}

// Records a single command that draws nothing, so the time measured is that of submitting, sorting
// and setting bucket states.
class NopItem : public CRenderItem
{
public:
    void Draw(const uintptr_t*) override { plat::GuSendCommand(plat::kGeNop, 0); }
};

void BM_FlushOfTwoThousandSubmissions(benchmark::State& state)
{
    Heaps();
    plat::GuInit();
    CRenderManager* manager = CreateRenderManager();
    // The manager is given pointers to these items, so the vector keeps its size from here on; a
    // reallocation would leave the pointers dangling.
    std::vector<NopItem> items(2000);
    // The standard fixes this generator's output, so a given seed sorts the same keys on every
    // platform.
    std::mt19937 random(7);
    std::vector<int32_t> keys(2000);
    // Keys lie in 0 to 2047 and may repeat, so the sort also meets ties.
    for (int32_t& key : keys)
        key = int32_t(random() % 2048);
    for (auto _ : state) {
        plat::GuStart(plat::kGeContextCall, List(), kListBytes);
        ResetGeState();
        // Opaque models, translucent effects and a few overlays.
        for (size_t i = 0; i < items.size(); ++i) {
            // 1,000 items go to bucket 2, the next 990 to bucket 6 and the last 10 to bucket 7.
            const int32_t bucket = i < 1000 ? 2 : i < 1990 ? 6 : 7;
            manager->Submit(bucket, &items[i], 0, 0, keys[i]);
        }
        // Must come between GuStart and GuFinish, because the items write their commands to the
        // open list as they are drawn.
        manager->Flush();
        plat::GuFinish();
    }
    DestroyRenderManager();
}
BENCHMARK(BM_FlushOfTwoThousandSubmissions)->Unit(benchmark::kMicrosecond);

void BM_ThousandGlyphsThroughTheSoftwareEngine(benchmark::State& state)
{
    Heaps();
    plat::GuInit();
    // Static because the matrix library keeps using the memory after this call. The four depths 8,
    // 8, 40 and 8 add up to the 64 matrices.
    static float stack[64][16];
    plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
    // A 16-pixel font of 'A'..'Z' on one 512 × 512 page.
    std::vector<font::CcmGlyph> glyphs;
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        font::CcmGlyph g;
        g.code = c;
        // Cells are 16 pixels apart in one row: 'B' runs from 16/512 to 30/512. The 26 letters
        // take 416 pixels, so they fit the page width.
        g.left = float(c - 'A') * 16 / 512.0f;
        g.right = g.left + 14 / 512.0f;
        g.bottom = 16 / 512.0f;
        g.cellWidth = 14;
        g.advance = 9;
        glyphs.push_back(g);
    }
    const std::vector<uint8_t> ccm = font::WriteCcm(16, 512, 1, glyphs);
    image::RgbaImage page;
    page.width = page.height = 512;
    // White texels whose alpha climbs in 16 steps, three texels each: 0, 17, 34 and so on to 255.
    // Multiplication binds tighter than the shift, so the alpha is complete before it moves to the
    // top byte.
    for (uint32_t i = 0; i < 512 * 512; ++i)
        page.texels.push_back((i / 3 % 16) * 17u << 24 | 0xFFFFFFu);
    std::vector<uint8_t> gim;
    image::WriteGim({{page, 4, 1, 3}}, &gim, nullptr);
    // The text renderer loads its pages from a binder, so the single image is wrapped in one.
    CBinderWriter pages;
    pages.AddEntry(0, "page.gim", gim);
    const std::vector<uint8_t> pack = pages.Build();
    CTextRenderer renderer;
    renderer.Init(0);
    // The font and the pack are passed as raw pointers; both vectors are declared before the
    // renderer and outlive it.
    renderer.SetFont(ccm.data(), uint32_t(ccm.size()), false);
    renderer.LoadTexturePack(pack.data(), uint32_t(pack.size()), nullptr);
    // 20 lines of 50 glyphs.
    std::string text;
    for (int line = 0; line < 20; ++line) {
        // Each line starts one letter later than the one before, so all 26 glyphs are used. 20 ×
        // 50 letters make the 1,000 glyphs, and the line breaks are extra characters.
        for (int i = 0; i < 50; ++i)
            text.push_back(char('A' + (line + i) % 26));
        text.push_back('\n');
    }
    for (auto _ : state) {
        plat::GuStart(plat::kGeContextDirect, List(), kListBytes);
        plat::GuDrawBuffer(plat::kGePixel8888, 0, 512);
        plat::GuOffset(2048 - 240, 2048 - 136);
        plat::GuViewport(2048, 2048, 480, 272);
        plat::GuScissor(0, 0, 480, 272);
        // Comes after the direct commands above, so the state cache assumes nothing about them or
        // the previous list when the renderer begins.
        ResetGeState();
        renderer.Begin();
        renderer.scaleX = 0.5f;
        renderer.lineSpacing = -3.0f;
        renderer.DrawTextAt(text.c_str(), 4, 4, 0);
        renderer.End();
        plat::GuFinish();
    }
    // The pixel count is that of the last list, one iteration's worth of text.
    state.counters["pixels"] = double(plat::GeGetStats().pixels);
    renderer.Release();
}
BENCHMARK(BM_ThousandGlyphsThroughTheSoftwareEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

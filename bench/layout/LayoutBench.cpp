// Per-frame cost of the layout engine against the frame budget of 1/30 s:
// one dialog of 200 items, each moved, scaled, tinted and turned by its own
// looping animation started by the dialog's primary schedule; and 1,000
// menu primitives recorded through the 2D layer and run by the software
// engine.
#include "BenchSupport.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "graphics/GeStateCache.h"
#include "menu/Menu2DLayer.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Three of the four benchmarks write a dialog as text, have drbtool turn it into a binary image
// and open it through a manager that loads the image from memory instead of a file. They time
// UpdateLayouts alone, the update with every item evaluated, or the update with drawing. The
// fourth needs no manager and records rectangles straight into the 2D layer. The heaps must exist
// before a manager is made, the image must be filled before its layout is opened, and the primary
// animation is started before the timed loop.
constexpr int kItems = 200;

class CPlainControlFactory : public CControlFactory
{
public:
    using CControlFactory::CControlFactory;
    // The control data and the layout are ignored: every call gives the same plain control,
    // allocated in the factory's heap.
    CLayoutControl* Create(const uint8_t*, CLayout*) override { return NewInHeap<CLayoutControl>(m_heap); }
};

class CBenchLayout : public CLayout
{
public:
    CBenchLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    // The factory is a member, so the pointer stays good as long as the layout lives.
    CControlFactory* ControlFactoryHook() override { return &m_factory; }

private:
    CPlainControlFactory m_factory;
};

class CBenchManager : public CLayoutManager
{
public:
    using CLayoutManager::CLayoutManager;
    // The file name goes unused: whichever set is loaded gets its own copy of image, 16-byte
    // aligned in the manager's heap, so image must be filled before a layout is opened. A null
    // from AttachLayout is passed on as a failed load.
    bool LoadLayoutFile(SetEntry* entry, const char*) override
    {
        auto* data = static_cast<uint8_t*>(GetHeap()->AllocAligned(static_cast<uint32_t>(image.size()), 16));
        std::memcpy(data, image.data(), image.size());
        return AttachLayout(entry, data, static_cast<uint32_t>(image.size()), 0) != nullptr;
    }
    CLayout* NewLayout(CHeap* heap) override { return NewInHeap<CBenchLayout>(heap, heap, this); }
    std::vector<uint8_t> image;
};

std::string Source()
{
    std::string s = "dialog Many rect=0,0,480,272 schedules=open,-,-,-,-\n";
    for (int i = 0; i < kItems; ++i)
        s += "  item i" + std::to_string(i) + "\n";
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        // Lengths run from 30 to 36 frames (items 0 and 7 get 30, item 6 gets 36), so the loops
        // drift out of step. None is shorter than 30, the frame of the last keys. The item number
        // is also the y of the middle position key: item 199 goes 199 down and back.
        s += "animation a" + n + " length=" + std::to_string(30 + i % 7) +
             " scale-anchor=4\n"
             "  track position\n    key frame=0 mode=1 value=0,0\n    key frame=15 mode=1 curve=bezier "
             "bezier=0.25,0.1,0.25,1 value=40," +
             n +
             "\n    key frame=30 mode=1 value=0,0\n"
             "  track scale\n    key frame=0 value=100,100\n    key frame=30 value=150,80\n"
             "  track colour\n    key frame=0 mode=1 type=1 colour=#FFFFFFFF\n    key frame=30 mode=1 type=1 "
             "colour=#80FF8040\n"
             "  track rotation\n    key frame=0 type=0 value=0\n    key frame=30 type=0 value=3\n";
    }
    s += "schedule open length=30\n";
    // Item i plays animation a<i>, so the names here must match those written in the loop above.
    for (int i = 0; i < kItems; ++i)
        s += "  target i" + std::to_string(i) + "\n    key start=0 length=30 kind=animation play=loop target=a" +
             std::to_string(i) + "\n";
    return s;
}

struct Fixture
{
    // First member, so the heaps are there when the constructor body asks for one and go only
    // after the destructor body has deleted the manager.
    CBenchHeaps heaps;
    CBenchManager* manager = nullptr;
    CLayoutDialog* dialog = nullptr;

    Fixture()
    {
        CHeap* heap = GetHeap(kHeapGameResource);
        manager = NewInHeap<CBenchManager>(heap, heap);
        manager->Init(nullptr);
        std::string error;
        drbtool::WriteFromText(Source(), &manager->image, &error);
        manager->RegisterSet("Bench", "Bench.drb", nullptr);
        manager->OpenLayout("Many", "Many", 0);
        dialog = manager->FindLayout("Many");
        // A missing dialog is left null for the benchmark to report, since a constructor has no
        // state to skip.
        if (dialog != nullptr)
            dialog->PlayPrimaryAnimation(0);
    }
    ~Fixture()
    {
        // The layout is closed and purged before its set is released, and the manager goes last
        // because the other three steps call it.
        manager->CloseLayout("Many", 0, true);
        manager->PurgeClosedLayouts();
        manager->ReleaseSet("Bench", true);
        DeleteInHeap(manager);
    }
};

void BM_UpdateLayouts200AnimatedItems(benchmark::State& state)
{
    Fixture f;
    // The null test has to come first, as the count is read through the dialog. The count test
    // keeps a partly built dialog from being timed as a full one.
    if (f.dialog == nullptr || f.dialog->GetItemCount() != kItems) {
        state.SkipWithError("layout not built");
        return;
    }
    for (auto _ : state)
        f.manager->UpdateLayouts(1.0f / 30);
    state.counters["items"] = kItems;
}
BENCHMARK(BM_UpdateLayouts200AnimatedItems)->Unit(benchmark::kMicrosecond);

// The update plus what drawing asks of each item's animations: its moved and
// scaled rectangle, colour and angle.
void BM_UpdateAndEvaluate200AnimatedItems(benchmark::State& state)
{
    Fixture f;
    if (f.dialog == nullptr || f.dialog->GetItemCount() != kItems) {
        state.SkipWithError("layout not built");
        return;
    }
    float sink = 0;
    for (auto _ : state) {
        f.manager->UpdateLayouts(1.0f / 30);
        for (int i = 0; i < kItems; ++i) {
            // Filled anew for each item, so that one item's movement and scale do not carry over
            // into the next.
            float rect[4] = {0, 0, 32, 32};
            const CLayoutItem::Evaluation e = f.dialog->GetItem(i)->EvaluateItemAnimations(rect);
            // Takes something from the rectangle, the angle and the colour, so the compiler cannot
            // drop the evaluation as unused.
            sink += rect[0] + e.angle + static_cast<float>(e.color & 0xFF);
        }
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_UpdateAndEvaluate200AnimatedItems)->Unit(benchmark::kMicrosecond);

// 1,000 rectangles of 24 × 16 over the screen, a quarter of them outlines
// and half of them with corner colours, alpha blended, recorded by the layer
// and drawn into an 8-8-8-8 target.
void BM_Record1000PrimitivesAndRun(benchmark::State& state)
{
    constexpr uint32_t kListBytes = 0x40000;
    // Static because the library may call this function several times while it settles on an
    // iteration count; the arena block is taken once and reused.
    static uint32_t* list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
    CMenu2DLayer layer;
    uint32_t primitives = 0;
    for (auto _ : state) {
        plat::GuInit();
        plat::GuStart(plat::kGeContextDirect, list, kListBytes);
        plat::GuDrawBuffer(plat::kGePixel8888, 0, 512);
        plat::GuDispBuffer(480, 272, 0, 512);
        // Puts the middle of the screen at 2048,2048, where the viewport is centred: 2048 - 1808 =
        // 240 and 2048 - 1912 = 136, half of 480 and of 272.
        plat::GuOffset(2048 - 240, 2048 - 136);
        plat::GuViewport(2048, 2048, 480, 272);
        plat::GuScissor(0, 0, 480, 272);
        plat::GuEnable(plat::kGuScissorTest);
        ResetGeState();
        layer.Begin();
        for (int i = 0; i < 1000; ++i) {
            // x stays within 0 to 455 and y within 0 to 255, so the far edges reach at most 480
            // and 272 and nothing is clipped. The pair first repeats after 14,592 steps, so no two
            // of the 1,000 rectangles coincide.
            const float x = static_cast<float>((i * 37) % 456), y = static_cast<float>((i * 11) % 256);
            const float rect[4] = {x, y, x + 24, y + 16};
            // The product wraps as unsigned and its low 24 bits are kept under a fixed top byte of
            // 0x80: i = 1 gives 0x803779B1.
            const uint32_t colour = 0x80000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
            // The test for 4 comes before the one for 2, which would also catch its multiples.
            // Each run of four gives an outline, a plain fill, a corner-coloured fill and a plain
            // fill: 250, 250 and 500 in all for outlines, corner colours and plain fills.
            if (i % 4 == 0)
                layer.DrawFrame(rect, colour, 2);
            else if (i % 2 == 0)
                layer.FillGouraudRect(rect, {colour, 0xFFFFFFFFu, colour, 0xFF000000u});
            else
                layer.FillRect(rect, colour);
        }
        layer.End();
        plat::GuFinish();
        primitives = plat::GeGetStats().primitives;
    }
    state.counters["primitives"] = primitives;
    // A rate counter is divided by the elapsed time, so 4 ms a frame would show as 250.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Record1000PrimitivesAndRun)->Unit(benchmark::kMillisecond);

// 200 items of mixed kinds (filled, outlined and four-colour rectangles,
// sprites, texts, null shapes) with the engine's own controls, each under
// its own looping animation: update plus drawing through the 2D layer,
// run by the software engine.
class CMixedManager : public CBenchManager
{
public:
    using CBenchManager::CBenchManager;
    // Names the engine's own version to step past CBenchManager's plain-control layout; loading
    // from image is still inherited.
    CLayout* NewLayout(CHeap* heap) override { return CLayoutManager::NewLayout(heap); }
};

std::string MixedSource()
{
    static const char* const kShapes[] = {
        "shape MonoRect rect=@ colour=#C0FF2040",
        "shape MonoFrame rect=@ line=2 colour=#FF40FF40",
        "shape GouraudRect rect=@ colours=#FFFF0000,#FF00FF00,#FF0000FF,#80FFFFFF",
        "shape Sprite rect=@ uv=0,0,16,16 flags=16 colour=#FFFFFFFF",
        "shape Text rect=@ source=text text=\"Text\" align=centre",
        "shape Null rect=@",
    };
    std::string s = "dialog Mixed rect=0,0,480,272 schedules=open,-,-,-,-\n";
    for (int i = 0; i < kItems; ++i) {
        // Rectangles end at 471,263 at the furthest, but the position track adds up to 20,10, so
        // some cross the screen's edge and meet the scissor.
        const int x = (i * 37) % 440, y = (i * 11) % 240;
        std::string shape = kShapes[i % 6];
        // Every shape text holds one @, replaced in a copy: item 13 gets 41,143,73,167. A text
        // without it would make replace throw, as find returns npos.
        shape.replace(shape.find("@"), 1,
                      std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 32) + "," +
                          std::to_string(y + 24));
        s += "  item i" + std::to_string(i) + "\n    " + shape + "\n    control Static\n";
    }
    // Alpha runs from 128 to 255 and starts over at item 128. Every fifth item, 40 in all, also
    // turns.
    for (int i = 0; i < kItems; ++i)
        s += "animation a" + std::to_string(i) +
             " length=30 rotation-anchor=4\n"
             "  track position\n    key frame=0 mode=1 curve=linear value=0,0\n"
             "    key frame=30 mode=1 curve=linear value=20,10\n"
             "  track colour\n    key frame=0 mode=1 type=0 alpha=" +
             std::to_string(128 + i % 128) + "\n" +
             (i % 5 == 0 ? "  track rotation\n    key frame=0 mode=1 value=0\n    key frame=30 mode=1 value=1\n" : "");
    s += "schedule open length=30\n";
    for (int i = 0; i < kItems; ++i)
        s += "  target i" + std::to_string(i) + "\n    key start=0 length=30 kind=animation play=loop target=a" +
             std::to_string(i) + "\n";
    return s;
}

void BM_UpdateAndDraw200MixedItems(benchmark::State& state)
{
    CBenchHeaps heaps;
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* manager = NewInHeap<CMixedManager>(heap, heap);
    manager->Init(nullptr);
    std::string error;
    if (!drbtool::WriteFromText(MixedSource(), &manager->image, &error)) {
        state.SkipWithError(error.c_str());
        // The manager was made by hand in the heap, so each way out of the function has to delete
        // it while heaps is still alive.
        DeleteInHeap(manager);
        return;
    }
    manager->RegisterSet("Bench", "Bench.drb", nullptr);
    manager->OpenLayout("Mixed", "Mixed", 0);
    CLayoutDialog* dialog = manager->FindLayout("Mixed");
    if (dialog == nullptr || dialog->GetItemCount() != kItems) {
        state.SkipWithError(("layout not built: " + error).c_str());
        DeleteInHeap(manager);
        return;
    }
    dialog->PlayPrimaryAnimation(0);
    constexpr uint32_t kListBytes = 0x80000;
    static uint32_t* list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
    CMenu2DLayer layer;
    uint32_t primitives = 0;
    for (auto _ : state) {
        manager->UpdateLayouts(1.0f / 30);
        plat::GuInit();
        plat::GuStart(plat::kGeContextDirect, list, kListBytes);
        plat::GuDrawBuffer(plat::kGePixel8888, 0, 512);
        plat::GuDispBuffer(480, 272, 0, 512);
        plat::GuOffset(2048 - 240, 2048 - 136);
        plat::GuViewport(2048, 2048, 480, 272);
        plat::GuScissor(0, 0, 480, 272);
        plat::GuEnable(plat::kGuScissorTest);
        ResetGeState();
        layer.Begin();
        // Has to stand between Begin and End, and after the update, so that it draws this frame's
        // animation state.
        manager->DrawLayouts(&layer);
        layer.End();
        plat::GuFinish();
        // Overwritten every frame, so the counter shows the last reading and not a sum.
        primitives = plat::GeGetStats().primitives;
    }
    state.counters["primitives"] = primitives;
    manager->CloseLayout("Mixed", 0, true);
    manager->PurgeClosedLayouts();
    manager->ReleaseSet("Bench", true);
    DeleteInHeap(manager);
}
BENCHMARK(BM_UpdateAndDraw200MixedItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

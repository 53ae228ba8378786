// Per-frame cost of the layout engine: one dialog of 200 items, each moved,
// scaled, tinted and turned by its own looping animation started by the
// dialog's primary schedule. The frame budget is 1/30 s.
#include "BenchSupport.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 200;

class CPlainControlFactory : public CControlFactory
{
public:
    using CControlFactory::CControlFactory;
    CLayoutControl* Create(const uint8_t*, CLayout*) override { return NewInHeap<CLayoutControl>(m_heap); }
};

class CBenchLayout : public CLayout
{
public:
    CBenchLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    CControlFactory* ControlFactoryHook() override { return &m_factory; }

private:
    CPlainControlFactory m_factory;
};

class CBenchManager : public CLayoutManager
{
public:
    using CLayoutManager::CLayoutManager;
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
    for (int i = 0; i < kItems; ++i)
        s += "  target i" + std::to_string(i) + "\n    key start=0 length=30 kind=animation play=loop target=a" +
             std::to_string(i) + "\n";
    return s;
}

struct Fixture
{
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
        if (dialog != nullptr)
            dialog->PlayPrimaryAnimation(0);
    }
    ~Fixture()
    {
        manager->CloseLayout("Many", 0, true);
        manager->PurgeClosedLayouts();
        manager->ReleaseSet("Bench", true);
        DeleteInHeap(manager);
    }
};

void BM_UpdateLayouts200AnimatedItems(benchmark::State& state)
{
    Fixture f;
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
            float rect[4] = {0, 0, 32, 32};
            const CLayoutItem::Evaluation e = f.dialog->GetItem(i)->EvaluateItemAnimations(rect);
            sink += rect[0] + e.angle + static_cast<float>(e.color & 0xFF);
        }
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_UpdateAndEvaluate200AnimatedItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

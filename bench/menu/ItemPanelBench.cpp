// The item panel's refill, which the item screens run after every move:
// CMenuItemPanel::Fill over 1,000 non-empty stacks of pools 1 and 2 (500
// each, 100 items with ItemParam rows, sort keys against their ids) into a
// panel of fifty cells, which lays its rows out once. Target: under 1 ms
// (optimised build: about 0.043 ms a refill on the development machine).
#include "BenchSupport.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuLayout.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the refill of an item panel built from text. The fixture attaches a parameter table, turns
// two dialogs into an image and opens the panel through this manager, which copies the image from
// memory instead of reading a file and makes menu layouts that share one widget registry holder.
// It then fills two storage pools, and the benchmark refills the panel from both in each
// iteration. The holder has to be made before the manager and deleted after it, since the manager
// only borrows it.
class CBenchManager : public CDefaultLayoutManager
{
public:
    CBenchManager(CHeap* heap, CMenuWidgetRegistryHolder* holder) : CDefaultLayoutManager(heap), m_holder(holder) {}
    bool LoadLayoutFile(SetEntry* entry, const char*) override
    {
        auto* data = static_cast<uint8_t*>(GetHeap()->AllocAligned(static_cast<uint32_t>(image.size()), 16));
        std::memcpy(data, image.data(), image.size());
        return AttachLayout(entry, data, static_cast<uint32_t>(image.size()), 0) != nullptr;
    }
    CLayout* NewLayout(CHeap* heap) override { return NewInHeap<CMenuLayout>(heap, heap, this, m_holder); }
    std::vector<uint8_t> image;

private:
    CMenuWidgetRegistryHolder* m_holder;
};

std::string Source()
{
    // Cell is the dialog that each of the panel's fifty items embeds by name, so its 22 by 22 size
    // must match the step of the grid below.
    std::string s = "dialog Cell rect=0,0,22,22\n"
                    "  item item_00\n    shape Sprite rect=1,1,21,21 uv=0,0,20,20 texture=0\n    control Static\n"
                    "  item heart_mark\n    shape MonoRect rect=15,1,21,7 colour=#FFE83060\n    control Static\n"
                    "dialog Item_menu_L_set rect=0,0,230,150\n";
    for (int i = 0; i < 50; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "item_%02d", i);
        // Ten cells to a row: item 49 lands at 203,108 and ends at 225,130, inside the 230 by 150
        // panel.
        const int x = 5 + (i % 10) * 22, y = 20 + (i / 10) * 22;
        s += std::string("  item ") + name + "\n    shape Dialog rect=" + std::to_string(x) + "," + std::to_string(y) +
             "," + std::to_string(x + 22) + "," + std::to_string(y + 22) + " dialog=Cell\n    control Static\n";
    }
    s += "  item SELECT_FRAME\n    shape MonoFrame rect=5,20,27,42 colour=#FFFFE040\n    control Static\n";
    return s;
}

struct Fixture
{
    CBenchHeaps heaps;
    // A member, so the attached bytes stay in place until the destructor body has destroyed the
    // parameter manager.
    std::vector<uint8_t> table;
    CMenuWidgetRegistryHolder* holder = nullptr;
    CBenchManager* manager = nullptr;
    CMenuItemPanel* panel = nullptr;
    std::unique_ptr<CItemStorage> storage = std::make_unique<CItemStorage>();

    Fixture()
    {
        CHeap* heap = GetHeap(kHeapGameResource);
        CParamManager::Create();
        CParamWriter items;
        // The value at 128 falls as the id rises, from 900 for item 100 to 801 for item 199, so id
        // order and key order are opposite.
        for (uint32_t id = 100; id < 200; ++id)
            items.AddRow(id, CParamRowBuilder(140)
                                 .S32(16, static_cast<int32_t>(id % 20))
                                 .U8(63, id % 3 == 0 ? 1 : 0)
                                 .U8(123, 99)
                                 .S32(128, 1000 - static_cast<int32_t>(id))
                                 .Bytes());
        table = items.Build();
        GetParamManager()->AttachTable(heap, 7, table.data(), static_cast<uint32_t>(table.size()));
        holder = NewInHeap<CMenuWidgetRegistryHolder>(heap, heap);
        manager = NewInHeap<CBenchManager>(heap, heap, holder);
        manager->Init(nullptr);
        std::string error;
        drbtool::WriteFromText(Source(), &manager->image, &error);
        manager->RegisterSet("Bench", "Bench.drb", nullptr);
        manager->OpenLayout("Item_menu_L_set", "Item_menu_L_set", 0);
        // Null both when the layout is missing and when it is of another class; the benchmark
        // checks for it before use.
        panel = dynamic_cast<CMenuItemPanel*>(manager->FindLayout("Item_menu_L_set"));
        // Each of the 100 ids gets five stacks in either pool, rising in one and falling in the
        // other: i = 0 puts item 100 in the warehouse and item 199 in the box. Counts start at 1,
        // so no stack is empty.
        for (uint32_t i = 0; i < 500; ++i) {
            storage->GetStackAt(i, kItemPoolWarehouse).Set(CItemId(static_cast<int32_t>(100 + i % 100)), 1 + i % 9);
            storage->GetStackAt(i, kItemPoolBox).Set(CItemId(static_cast<int32_t>(199 - i % 100)), 1 + i % 7);
        }
    }
    ~Fixture()
    {
        manager->CloseLayout("Item_menu_L_set", 0, true);
        manager->PurgeClosedLayouts();
        manager->ReleaseSet("Bench", true);
        DeleteInHeap(manager);
        DeleteInHeap(holder);
        CParamManager::Destroy();
    }
};

void BM_ItemPanelFill1000Stacks(benchmark::State& state)
{
    Fixture f;
    if (f.panel == nullptr || f.panel->GetRowCount() != 50) {
        state.SkipWithError("panel not built");
        return;
    }
    for (auto _ : state) {
        f.panel->Fill(*f.storage, kItemPoolWarehouse | kItemPoolBox, false);
        benchmark::DoNotOptimize(f.panel->GetItemId(0));
    }
    // Checked once after the loop, as every refill has the same input: 500 stacks from each pool
    // must be listed, or the timing is reported as an error.
    if (f.panel->GetCount() != 1000)
        state.SkipWithError("not every stack was listed");
    state.counters["stacks"] = f.panel->GetCount();
}
BENCHMARK(BM_ItemPanelFill1000Stacks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Menu layout files: registered from a file as a layout set, every template
// opened as a layout and played and updated as the menus do.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutSchedule.h"

#include <string>
#include <vector>

namespace {

// Items of every type as plain controls, so schedules reach them.
class CPlainControlFactory : public CControlFactory
{
public:
    using CControlFactory::CControlFactory;
    CLayoutControl* Create(const uint8_t*, CLayout*) override { return NewInHeap<CLayoutControl>(m_heap); }
};

class CFuzzLayout : public CLayout
{
public:
    CFuzzLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    CControlFactory* ControlFactoryHook() override { return &m_factory; }

private:
    CPlainControlFactory m_factory;
};

class CFuzzManager : public CLayoutManager
{
public:
    using CLayoutManager::CLayoutManager;
    CLayout* NewLayout(CHeap* heap) override { return NewInHeap<CFuzzLayout>(heap, heap, this); }
};

void WalkSet(CLayoutManager& manager, CLayout& set)
{
    const CDrbFile& file = set.GetFile();
    for (uint32_t i = 0; i < file.Count(DrbChunk::Texi); ++i)
        fuzzenv::TouchString(file.Name(file.TextureRecord(i), drb::kTexiFile));
    for (int32_t i = 0; i < set.GetAnimationCount(); ++i)
        if (const CLayoutAnimation* animation = set.GetAnimation(i)) {
            fuzzenv::TouchString(animation->GetName());
            const float rect[4] = {0, 0, 64, 32}, scale[2] = {1, 1};
            uint32_t color = kLayoutDefaultColor;
            float angle = 0;
            for (float t : {-1.0f, 0.0f, 7.5f, static_cast<float>(animation->GetLength()), 1e9f})
                animation->Evaluate(t, rect, scale, &color, &angle);
        }
    std::vector<std::string> names;
    for (uint32_t i = 0; i < file.Count(DrbChunk::Dlg) && i < 64; ++i)
        names.emplace_back(file.Name(file.DialogRecord(i), drb::kDlgName));
    for (const std::string& name : names) {
        manager.OpenLayout(name.c_str(), name.c_str(), 0);
        CLayoutDialog* dialog = manager.FindLayout(name.c_str());
        if (dialog == nullptr)
            continue;
        for (int32_t i = 0; i < dialog->GetItemCount(); ++i)
            fuzzenv::TouchString(dialog->GetItem(i)->GetName());
        dialog->PlayPrimaryAnimation(0);
        dialog->PlayOpenAnimation(-1, 1);
        dialog->PlayVariantAnimation(2, 2);
        dialog->DispatchCommand(0x180, 1, 0);
    }
    for (int32_t frame = 0; frame < 40; ++frame)
        manager.UpdateLayouts(frame == 20 ? 2.0f : 1.0f / 30);
    manager.DrawLayouts(nullptr);
    for (const std::string& name : names)
        manager.CloseLayout(name.c_str(), 0, true);
    manager.PurgeClosedLayouts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        const std::string path = fuzzenv::WriteHostFile("menu/fuzz.drb", data, size);
        CHeap* heap = GetHeap(kHeapGameResource);
        CFuzzManager* manager = NewInHeap<CFuzzManager>(heap, heap);
        if (manager != nullptr) {
            manager->Init(nullptr);
            if (manager->RegisterSet("Fuzz", path.c_str(), nullptr) == 1) {
                if (CLayout* set = manager->FindSet("Fuzz"))
                    WalkSet(*manager, *set);
                manager->ReleaseSet("Fuzz", false);
            }
            DeleteInHeap(manager);
        }
    }
    fuzzenv::CheckHeapsBack(before, "a layout file");
    return 0;
}

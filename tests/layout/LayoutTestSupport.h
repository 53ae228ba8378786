/*
 * Compiles layout sets from text written in a test and runs the layout engine over them on a small
 * heap. Register stores the compiled image under a path, and the manager's load hook finds it
 * there by the same path. The manager then makes a set object whose factory hooks supply dialogs
 * and controls that record what happens to them. LayoutTest closes layouts and releases sets
 * before comparing heap use with its starting figure, so memory left behind fails the test.
 */
#pragma once

#include "drb/DrbWriter.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace layouttest {

inline std::vector<uint8_t> Image(const std::string& source)
{
    std::vector<uint8_t> image;
    std::string error;
    // A source that does not compile is reported with the writer's message, but the test carries
    // on with whatever the image holds.
    EXPECT_TRUE(drbtool::WriteFromText(source, &image, &error)) << error;
    return image;
}

// A control that takes its id and group from "Button" parameters and is
// focusable when its id is above 0; it records the commands it is sent.
class CTestControl : public CLayoutControl
{
public:
    // Only the "Button" type fills m_id and m_group; other types keep the values they had.
    // "Refused" fails before the base Build runs, which gives tests a control that will not build.
    bool Build(const uint8_t* record, CLayout* set, CLayoutDialog* dialog) override
    {
        const CDrbFile& file = set->GetFile();
        const uint8_t* control = file.Ref(record, drb::kDlgoControl, DrbChunk::Ctrl);
        if (std::strcmp(file.Name(control, drb::kCtrlType), "Button") == 0) {
            const uint8_t* params = file.Ref(control, drb::kCtrlParams, DrbChunk::Ctpr);
            m_id = static_cast<int32_t>(LoadLe32(params));
            m_group = static_cast<int32_t>(LoadLe32(params + 4));
        }
        if (std::strcmp(file.Name(control, drb::kCtrlType), "Refused") == 0)
            return false;
        return CLayoutControl::Build(record, set, dialog);
    }
    bool IsFocusable() const override { return m_id > 0; }
    // The command is logged whether or not the control claims it; the answer is the handles flag,
    // false until a test sets it.
    bool HandleCommand(int32_t command, int32_t value) override
    {
        commands.push_back(command);
        (void)value;
        return handles;
    }

    std::vector<int32_t> commands;
    bool handles = false;
};

class CTestControlFactory : public CControlFactory
{
public:
    using CControlFactory::CControlFactory;
    CLayoutControl* Create(const uint8_t*, CLayout*) override { return NewInHeap<CTestControl>(m_heap); }
};

// A set whose items are test controls (control factory hook).
class CTestLayout : public CLayout
{
public:
    CTestLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    CControlFactory* ControlFactoryHook() override { return &m_factory; }

private:
    CTestControlFactory m_factory;
};

// A manager that loads layout files from images kept by path and makes test
// sets; it counts the textures handed back.
class CTestManager : public CLayoutManager
{
public:
    using CLayoutManager::CLayoutManager;

    // Copies the image into a fresh 16-byte aligned block and attaches it to the entry. An unknown
    // path fails before loads is raised, while an image that fails to attach has already been
    // counted.
    bool LoadLayoutFile(SetEntry* entry, const char* path) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return false;
        ++loads;
        auto* image = static_cast<uint8_t*>(GetHeap()->AllocAligned(static_cast<uint32_t>(it->second.size()), 16));
        std::memcpy(image, it->second.data(), it->second.size());
        if (AttachLayout(entry, image, static_cast<uint32_t>(it->second.size()), 7) == nullptr) {
            // After a failed attach the block still belongs to this method and would otherwise
            // show up in the leak check.
            GetHeap()->Free(image);
            return false;
        }
        return true;
    }
    CLayout* NewLayout(CHeap* heap) override
    {
        // makeSet wins over plainSets: with both set, the callback alone decides the type.
        if (makeSet != nullptr)
            return makeSet(heap, this);
        return plainSets ? NewInHeap<CLayout>(heap, heap, this) : NewInHeap<CTestLayout>(heap, heap, this);
    }
    void ReleaseSetTexture(CTextureResource* texture, LayoutTextureRelease) override
    {
        releasedSetTextures.push_back(texture);
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<CTextureResource*> releasedSetTextures;
    int32_t loads = 0;
    // Sets with the engine's own dialogs and controls.
    bool plainSets = false;
    CLayout* (*makeSet)(CHeap* heap, CLayoutManager* owner) = nullptr;
};

// The cast is unchecked, so the item must come from CTestControlFactory, which rules out sets made
// with plainSets. A null from FindItem stays null.
inline CTestControl* TestItem(CLayoutDialog* dialog, const char* name)
{
    return static_cast<CTestControl*>(dialog->FindItem(name));
}

}  // namespace layouttest

namespace layouttest {

// A dialog that logs its draws and opens, and can close a layout from its
// own update.
class CTestDialog : public CLayoutDialog
{
public:
    using CLayoutDialog::CLayoutDialog;
    void Draw(CDrawContext2D*) override { drawLog->push_back(GetName()); }
    void OnOpen() override { ++opens; }
    // The close request is made before the base update runs. closeInUpdate is not cleared here, so
    // the request is repeated on each call until a test empties the string.
    void Update(float dt) override
    {
        ++updates;
        if (!closeInUpdate.empty())
            GetManager()->CloseLayout(closeInUpdate.c_str(), 1, true);
        CLayoutDialog::Update(dt);
    }

    // Draw uses this unchecked; CTestDialogFactory sets it right after creating the dialog.
    std::vector<std::string>* drawLog = nullptr;
    std::string closeInUpdate;
    int32_t opens = 0;
    int32_t updates = 0;
};

// One list shared by the dialogs of all tests in the process, which is why LayoutTest::SetUp
// empties it.
inline std::vector<std::string>& DrawLog()
{
    static std::vector<std::string> log;
    return log;
}

class CTestDialogFactory : public CDialogFactory
{
public:
    explicit CTestDialogFactory(CHeap* heap) : m_heap(heap) {}
    CLayoutDialog* Create(const char*, int32_t index) override
    {
        CTestDialog* dialog = NewInHeap<CTestDialog>(m_heap, index);
        if (dialog != nullptr)
            dialog->drawLog = &DrawLog();
        return dialog;
    }

private:
    CHeap* m_heap;
};

// A set with test dialogs and test controls (hooks 1 and 2).
class CTestDialogLayout : public CTestLayout
{
public:
    CTestDialogLayout(CHeap* heap, CLayoutManager* owner) : CTestLayout(heap, owner), m_dialogs(heap) {}
    CDialogFactory* DialogFactoryHook() override { return &m_dialogs; }

private:
    CTestDialogFactory m_dialogs;
};

class CTestDialogManager : public CTestManager
{
public:
    using CTestManager::CTestManager;
    CLayout* NewLayout(CHeap* heap) override
    {
        return plainSets || makeSet != nullptr ? CTestManager::NewLayout(heap)
                                               : NewInHeap<CTestDialogLayout>(heap, heap, this);
    }
};

}  // namespace layouttest

namespace layouttest {

// The system heap under a root, and a test manager over it.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_entries gives the configuration room for four heaps. Two are used: a root of 8 MiB (8u
        // << 20 is 8388608 bytes) and a system heap of 4 MiB.
        CFixedVector<HeapConfigEntry> entries(m_entries, 4);
        HeapConfig config(kHeapTypeStandard);
        config.AttachEntries(&entries);
        config.AddTypedHeap(0, kHeapTypeRoot, 8u << 20, 16, "Root", 0);
        config.AddHeap(kHeapSystem, 4u << 20, 16, "System", 0);
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(config)) << GetHeapManager()->GetBuildError();
        heap = GetHeap(kHeapSystem);
        // Measured before the manager is created, so that the manager's own memory is part of the
        // leak check.
        usedBefore = heap->GetUsedSize();
        manager = NewInHeap<CTestDialogManager>(heap, heap);
        DrawLog().clear();
        manager->Init(nullptr);
    }
    void TearDown() override
    {
        while (manager->GetOpenCount() > 0) {
            manager->CloseLayout(manager->GetOpenEntry(0)->instanceName, 0, true);
            manager->PurgeClosedLayouts();
        }
        while (const CLayoutManager::SetEntry* entry = manager->GetSetEntryAt(0)) {
            // Copied because the failure message needs the name after ReleaseSet, when the entry
            // may no longer exist.
            const std::string name = entry->name;
            if (manager->ReleaseSet(name.c_str(), true) == 0) {
                ADD_FAILURE() << "set " << name << " cannot be released";
                // A set that cannot be released would stay at index 0 and keep this loop running
                // for ever.
                break;
            }
        }
        // The manager lives on the measured heap, so it goes before the comparison; the heap
        // manager goes last because both steps still use the heap.
        DeleteInHeap(manager);
        EXPECT_EQ(heap->GetUsedSize(), usedBefore) << "the layout engine leaked";
        DestroyHeapManager();
    }

    // Registers source as set name (file "<name>.drb").
    void Register(const char* name, const std::string& source)
    {
        const std::string path = std::string(name) + ".drb";
        // The image must be in the map before RegisterSet, since LoadLayoutFile looks nowhere
        // else. The name "Set" gives the path "Set.drb".
        manager->files[path] = Image(source);
        ASSERT_EQ(manager->RegisterSet(name, path.c_str(), nullptr), 1);
    }

    HeapConfigEntry m_entries[4] = {};
    CHeap* heap = nullptr;
    uint32_t usedBefore = 0;
    CTestDialogManager* manager = nullptr;
};

}  // namespace layouttest

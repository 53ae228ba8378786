#pragma once

#include "GraphicsTestSupport.h"

#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FlverModel.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/MaterialParamNameMap.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelResource.h"
#include "graphics/RenderManager.h"
#include "graphics/TextureImageHolder.h"
#include "image/ImageWriters.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Binder entries in heap blocks (engine memory), by name.
class TestModelBinder final : public CModelEntrySource
{
public:
    ~TestModelBinder() override
    {
        // Frees into the engine's heaps, so the binder has to be destroyed while they still exist.
        for (auto& entry : m_entries)
            FreeToOwnerHeap(entry.data);
    }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The bytes are copied, so the caller's vector may be a temporary, as it is in AddModel.
        auto* data = static_cast<uint8_t*>(AllocFromHeap(uint32_t(bytes.size()), kHeapGameResource));
        std::memcpy(data, bytes.data(), bytes.size());
        m_entries.push_back({name, data, int32_t(bytes.size())});
    }
    int32_t Count() const override { return int32_t(m_entries.size()); }
    const char* Name(int32_t i) const override
    {
        return i >= 0 && i < Count() ? m_entries[size_t(i)].name.c_str() : nullptr;
    }
    int32_t FindSizeByName(const char* name) const override
    {
        // The full name has to match, extension included. With duplicate names the entry added
        // first wins, here and in the data lookup, so size and data belong together.
        for (const Entry& e : m_entries)
            if (e.name == name)
                return e.size;
        return -1;
    }
    const uint8_t* FindDataByName(const char* name) const override
    {
        for (const Entry& e : m_entries)
            if (e.name == name)
                return e.data;
        return nullptr;
    }

private:
    struct Entry
    {
        std::string name;
        uint8_t* data;
        int32_t size;
    };
    std::vector<Entry> m_entries;
};

// A cached model with a visible reference count.
class TestModelResource final : public CModelResource
{
public:
    // Takes ownership of the model, which the destructor deletes in its heap.
    explicit TestModelResource(CFlverModel* model) : m_model(model) {}
    ~TestModelResource() { DeleteInHeap(m_model); }
    CModelDrawData* GetModelData() const override { return m_model != nullptr ? m_model->GetDrawData() : nullptr; }
    const char* GetModelName() const override { return m_model->GetName(); }
    void AddModelReference() override { ++refs; }
    // Only counts. Reaching 0 deletes nothing, so a test can still read refs after the last user
    // has gone.
    void ReleaseModelReference() override { --refs; }
    int refs = 0;

private:
    CFlverModel* m_model;
};

// Textures of the two shared caches (by name and by key), each a real
// one-colour image with a reference count.
class TestTextureCaches
{
public:
    struct Entry
    {
        std::unique_ptr<CTextureImageHolder> holder;
        CTextureImage* image = nullptr;
        int refs = 0;
        bool keyed = false;
    };

    // One shared object, because the services are plain functions that carry no pointer to a
    // particular cache.
    static TestTextureCaches& Get()
    {
        static TestTextureCaches caches;
        return caches;
    }
    void Install()
    {
        // Starts each test with empty caches, whatever an earlier one left.
        m_named.clear();
        m_keyed.clear();
        SetModelTextureServices({FindNamed, Release, AddRef});
        SetKeyedTextureServices({FindKeyed, Release, AddRef});
    }
    void Remove()
    {
        // Unhooks the callbacks first, so that no lookup can reach an entry while the images are
        // being freed.
        SetModelTextureServices({});
        SetKeyedTextureServices({});
        m_named.clear();
        m_keyed.clear();
    }
    // Adding an existing name puts a new image into the same entry and keeps its count; the old
    // image is freed, so no model may still be drawing it.
    Entry& AddNamed(const std::string& name, uint32_t colour) { return Fill(m_named[name], colour); }
    Entry& AddKeyed(uint32_t key, uint32_t colour)
    {
        Entry& entry = Fill(m_keyed[key], colour);
        entry.keyed = true;
        return entry;
    }
    Entry* Named(const std::string& name)
    {
        auto found = m_named.find(name);
        return found != m_named.end() ? &found->second : nullptr;
    }
    Entry* Keyed(uint32_t key)
    {
        auto found = m_keyed.find(key);
        return found != m_keyed.end() ? &found->second : nullptr;
    }

private:
    static Entry& Fill(Entry& entry, uint32_t colour)
    {
        image::GimPicture picture;
        // Two by two texels, all of the same colour, so sampling gives that colour wherever it
        // falls.
        picture.picture.width = picture.picture.height = 2;
        picture.picture.texels.assign(4, colour);
        std::vector<uint8_t> gim;
        std::string error;
        EXPECT_TRUE(image::WriteGim({picture}, &gim, &error)) << error;
        entry.holder = std::make_unique<CTextureImageHolder>();
        // Goes through the real loader, which makes the image valid for drawing. The holder owns
        // it, and entry.image merely points into it.
        EXPECT_EQ(entry.holder->Load(gim.data(), int32_t(gim.size()), 0, false, GetHeap(kHeapGameResource)), 1);
        entry.image = entry.holder->GetImage();
        return entry;
    }
    static CTextureImage** FindNamed(const char* name, void** handle)
    {
        Entry* entry = Get().Named(name);
        if (entry == nullptr)
            return nullptr;
        *handle = entry;
        // Returns the address of the entry's pointer, not the image, so a caller that keeps it
        // sees a later replacement.
        return &entry->image;
    }
    static CTextureImage** FindKeyed(uint32_t key, void** handle)
    {
        Entry* entry = Get().Keyed(key);
        if (entry == nullptr)
            return nullptr;
        *handle = entry;
        return &entry->image;
    }
    static void AddRef(void* entry) { ++static_cast<Entry*>(entry)->refs; }
    static void Release(void* entry) { --static_cast<Entry*>(entry)->refs; }

    // Map nodes do not move when others are added, which keeps handles and returned references
    // valid until the caches are cleared.
    std::map<std::string, Entry> m_named;
    std::map<uint32_t, Entry> m_keyed;
};

// The graphics system over the test heaps with the built-in material kinds,
// the test texture caches and models made from descriptions.
class GameModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_heaps.Build();
        m_memory.Install();
        // The heaps and the image memory are in place by now, and configuring comes before
        // initializing.
        g_graphicsSystem.Configure();
        ASSERT_TRUE(g_graphicsSystem.Initialize());
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);
        TestTextureCaches::Get().Install();
        // Moves the world 10 units away along negative z, so the camera in effect stands at z = 10
        // facing the origin.
        m_camera.view(3, 2) = -10;
    }
    void TearDown() override
    {
        // The resources delete their models in the heaps, so they go first, followed by the binder
        // that holds the bytes they were made from.
        m_resources.clear();
        m_binder.reset();
        TestTextureCaches::Get().Remove();
        DestroyMaterialManager();
        // The graphics system is global and outlives m_camera, so it must not keep the pointer.
        g_graphicsSystem.SetCurrentCamera(nullptr);
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        m_memory.Remove();
        m_heaps.Destroy();
        plat::UseRealClock();
    }

    // A cached model made from the description under name.
    TestModelResource* AddModel(const FlverModelDesc& desc, const std::string& name)
    {
        if (m_binder == nullptr)
            m_binder = std::make_unique<TestModelBinder>();
        // The entry carries the extension, while the lookup below is given the bare name.
        m_binder->Add(name + ".flver", WriteFlver(desc));
        CFlverModel* model = FindFlverInBinder(*m_binder, name.c_str(), false);
        EXPECT_NE(model, nullptr);
        // The expectation above does not leave the function, so the null is passed on for the test
        // to check.
        if (model == nullptr)
            return nullptr;
        // The fixture keeps ownership. The returned pointer stays valid until TearDown, even when
        // the vector grows, because only the unique pointers move.
        m_resources.push_back(std::make_unique<TestModelResource>(model));
        return m_resources.back().get();
    }

    // Opens a frame (with the camera, or none) and records into a list.
    void OpenFrame(CCamera* camera)
    {
        g_graphicsSystem.SetCurrentCamera(camera);
        g_graphicsSystem.BeginFrame(1);
    }
    void CloseFrame()
    {
        // The queued draws are written out first, while the frame's list is still open; closing,
        // presenting and ending follow in that order.
        GetRenderManager()->Flush();
        CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
        system.CloseFrameList(2);
        system.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    CCamera m_camera;
    std::unique_ptr<TestModelBinder> m_binder;
    std::vector<std::unique_ptr<TestModelResource>> m_resources;
};

#pragma once

#include "resource/ResourceTestSupport.h"

#include "foundation/memory/RootHeap.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/MaterialManager.h"
#include "platform/display/GeMemory.h"
#include "resource/cache/ResourceManager.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace restest {

// A resource manager a test makes: its class's Create and Destroy, and its
// global.
struct ManagerKind
{
    void (*create)();
    void (*destroy)();
    CResourceManager* (*get)();
};

// The kind of the manager behind global, as in Kind<g_textureManager>().
template <auto& Global>
ManagerKind Kind()
{
    using Manager = std::remove_pointer_t<std::remove_reference_t<decltype(Global)>>;
    return {&Manager::Create, &Manager::Destroy, []() -> CResourceManager* { return Global; }};
}

// A resource test with resource managers: those of the kinds it is given,
// made in that order with their buckets and destroyed in the reverse order
// once the loader is idle. A test that draws its models also gets the root
// heap in engine memory (decoded images must lie there), the graphics
// allocators over the game-resource heap and the material manager.
class ModelResourceTest : public ResourceTest
{
protected:
    static constexpr uint32_t kRootBytes = 24u << 20;

    explicit ModelResourceTest(std::vector<ManagerKind> kinds, bool drawsModels = true)
        : m_kinds(std::move(kinds)), m_drawsModels(drawsModels)
    {
    }

    void SetUp() override
    {
        if (m_drawsModels)
            CRootHeap::SetBlockSource(
                [](uint32_t size) -> void* {
                    static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
                    return size <= kRootBytes ? block : nullptr;
                },
                [](void*) {});
        ResourceTest::SetUp();
        if (HasFatalFailure())
            return;
        if (m_drawsModels) {
            SetTextureHeapId(kHeapGameResource);
            SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
            SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
            CreateMaterialManager(kHeapGameResource);
        }
        for (const ManagerKind& kind : m_kinds)
            kind.create();
        for (CResourceManager* m : Managers())
            ASSERT_TRUE(m->AllocateBuckets());
    }

    void TearDown() override
    {
        RunLoader();
        for (CResourceManager* m : Managers())
            m->FreeBuckets();
        for (auto kind = m_kinds.rbegin(); kind != m_kinds.rend(); ++kind)
            kind->destroy();
        if (m_drawsModels) {
            DestroyMaterialManager();
            SetGraphicsAllocators(nullptr, nullptr);
            SetOverrideHeap(nullptr);
        }
        ResourceTest::TearDown();
    }

    // The managers made, in the order of their kinds.
    std::vector<CResourceManager*> Managers() const
    {
        std::vector<CResourceManager*> managers;
        for (const ManagerKind& kind : m_kinds)
            managers.push_back(kind.get());
        return managers;
    }

private:
    std::vector<ManagerKind> m_kinds;
    bool m_drawsModels;
};

}  // namespace restest

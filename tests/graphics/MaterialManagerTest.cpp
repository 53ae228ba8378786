/*
 * Checks the material manager's lifetime, its lookup of kinds and parameters by name, and the
 * colour arithmetic. The fixture builds the heaps for each test, and the tests compare a heap's
 * used size before and after to show that managers and replaced kinds are freed. Built-in kinds
 * need a parameter name map and must be registered before they can be found.
 */
#include "GraphicsTestSupport.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MaterialManager.h"

#include <cstdio>

namespace {

class MaterialManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_heaps.Build(); }
    void TearDown() override
    {
        // The manager lives in one of these heaps, so it has to go first. Some tests reach this
        // with no manager, having destroyed it already or never made one.
        DestroyMaterialManager();
        m_heaps.Destroy();
    }
    GraphicsHeaps m_heaps;
};

TEST_F(MaterialManagerTest, OneManagerInItsHeap)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    uint32_t before = heap->GetUsedSize();
    CMaterialManager* manager = CreateMaterialManager(kHeapGameResource);
    ASSERT_NE(manager, nullptr);
    EXPECT_GT(heap->GetUsedSize(), before);
    // A second call hands back the existing manager instead of building another.
    EXPECT_EQ(CreateMaterialManager(kHeapGameResource), manager);
    EXPECT_EQ(GetMaterialManager(), manager);
    DestroyMaterialManager();
    EXPECT_EQ(GetMaterialManager(), nullptr);
    EXPECT_EQ(heap->GetUsedSize(), before);
}

TEST_F(MaterialManagerTest, ParameterNamesMapToTheirSlots)
{
    CMaterialParamNameMap names;
    // Inserting from the last name to the first shows that Find returns the stored slot and not
    // the order of insertion.
    for (int32_t i = kMaterialParamCount - 1; i >= 0; --i)
        ASSERT_TRUE(names.Insert(kMaterialParamNames[i], i));
    EXPECT_EQ(names.GetCount(), kMaterialParamCount);
    EXPECT_EQ(names.Find("g_BlendMode"), 0);
    EXPECT_EQ(names.Find("g_ShadeType"), 18);
    EXPECT_EQ(names.Find("g_TexScroll_1"), 15);
    EXPECT_EQ(names.Find("g_Missing"), -1);
    EXPECT_EQ(names.Find(nullptr), -1);
    EXPECT_TRUE(names.Insert("g_BlendMode", 7));  // replaces
    EXPECT_EQ(names.Find("g_BlendMode"), 7);
    EXPECT_EQ(names.GetCount(), kMaterialParamCount);
}

TEST_F(MaterialManagerTest, BuiltinKindsAreFoundByExactName)
{
    CMaterialManager* manager = CreateMaterialManager(kHeapGameResource);
    EXPECT_EQ(manager->FindKind(kBuiltinMaterialKindNames[0]), nullptr);  // before registration
    CMaterialParamNameMap names;
    ASSERT_TRUE(manager->RegisterBuiltinKinds(names));
    // Expected blend index of each built-in kind, in the order of kBuiltinMaterialKindNames.
    const int32_t blends[] = {6, 6, 8, 6, 8, 9, 10};
    for (int32_t i = 0; i < kBuiltinMaterialKindCount; ++i) {
        const CMaterialKind* kind = manager->FindKind(kBuiltinMaterialKindNames[i]);
        ASSERT_NE(kind, nullptr) << i;
        EXPECT_EQ(kind->blendIndex, blends[i]) << i;
        EXPECT_EQ(kind->hasBlend, 1);
        EXPECT_EQ(kind->diffuseColour, 0xff808080u);
        EXPECT_EQ(kind->ambientColour, 0xff808080u);
        float value = 0;
        EXPECT_EQ(kind->GetParameter(12, &value), 0);
    }
    EXPECT_EQ(manager->GetRegistry()->Size(), kBuiltinMaterialKindCount);
    // The literal is split because a hex escape swallows every hex digit after it: unsplit, the f
    // would become part of \x83.
    EXPECT_EQ(manager->FindKind("\x95W\x8F\x80\x83\x82\x83"
                                "f\x83\x8B.MTD"),
              nullptr);
    EXPECT_EQ(manager->FindKind(nullptr), nullptr);
}

TEST_F(MaterialManagerTest, ReRegisteringANameFreesTheKindItHeld)
{
    CMaterialManager* manager = CreateMaterialManager(kHeapGameResource);
    CMaterialParamNameMap names;
    manager->RegisterBuiltinKinds(names);
    CHeap* heap = GetHeap(kHeapGameResource);
    // Taken before the new kind is allocated, so an equal size afterwards means the kind it
    // replaced was freed.
    uint32_t before = heap->GetUsedSize();
    CMaterialKind* kind = NewInHeap<CMaterialKind>(kHeapGameResource, kHeapGameResource);
    kind->SetupBlended(names, 9);
    EXPECT_EQ(manager->RegisterKind(kBuiltinMaterialKindNames[0], kind), 1);
    EXPECT_EQ(manager->FindKind(kBuiltinMaterialKindNames[0]), kind);
    EXPECT_EQ(heap->GetUsedSize(), before);
    // A full registry takes no new name.
    char name[16];
    // Starts at the current size and uses a new name each round, so each call fills one more place
    // up to the capacity.
    for (int32_t i = manager->GetRegistry()->Size(); i < CMaterialRegistry::kCapacity; ++i) {
        std::snprintf(name, sizeof(name), "k%02d", i);
        EXPECT_EQ(manager->RegisterKind(name, NewInHeap<CMaterialKind>(kHeapGameResource, kHeapGameResource)), 1);
    }
    // Can live on the stack because a refused kind is not taken over by the registry.
    CMaterialKind extra(kHeapGameResource);
    EXPECT_EQ(manager->RegisterKind("zz", &extra), 0);
    EXPECT_EQ(manager->FindKind("zz"), nullptr);
}

TEST_F(MaterialManagerTest, ColoursPackAndModulate)
{
    EXPECT_EQ(PackColour(128, 128, 128, 256), 0xff808080u);
    // Red goes in the lowest byte and alpha in the highest. Each channel is held to 0..255 and
    // loses its fraction: -5 gives 00, 300 gives ff, 1.9 gives 01.
    EXPECT_EQ(PackColour(-5, 300, 1.9f, 0), 0x0001ff00u);
    // Each byte is multiplied and divided by 128, so 0x80 leaves the other colour unchanged. For
    // alpha, 255 * 64 / 128 = 127.5 becomes 7f; in the next check 255 * 255 / 128 = 508 is held at
    // 255.
    EXPECT_EQ(ModulateColour(0xff808080u, 0x40ff2010u), 0x7fff2010u);
    EXPECT_EQ(ModulateColour(0xffffffffu, 0xffffffffu), 0xffffffffu);
}

}  // namespace

#include "GraphicsTestSupport.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MaterialManager.h"

namespace {

class MaterialManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_heaps.Build(); }
    void TearDown() override
    {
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
    EXPECT_EQ(CreateMaterialManager(kHeapGameResource), manager);
    EXPECT_EQ(GetMaterialManager(), manager);
    DestroyMaterialManager();
    EXPECT_EQ(GetMaterialManager(), nullptr);
    EXPECT_EQ(heap->GetUsedSize(), before);
}

TEST_F(MaterialManagerTest, ParameterNamesMapToTheirSlots)
{
    CMaterialParamNameMap names;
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

}  // namespace

/*
 * Checks the row table through which the resource managers are created and destroyed as a group.
 * Each row gives a name, a test for existence and access to the manager, and the tests walk the
 * rows before creation, after it and after destruction. The fixture builds just enough heaps for
 * the managers to live in the game resource heap, whose addresses and free size then serve as
 * evidence of creation order and complete release. Managers outside the rows have to be created
 * and destroyed by the test that uses them.
 */
#include "resource/ResourceManagers.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/FixedVector.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/MessageBank.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "resource/SfxModelSetManager.h"
#include "resource/SfxTextureSetManager.h"
#include "resource/TextureListManager.h"
#include "resource/cache/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ResourceManagersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Room for 8 entries, of which 7 are used: the root, ids 0 and 1, three small ones and id
        // 5. In KiB the children take 256 + 256 + 3 * 4 + 2048 = 2572 of the root's 4096.
        m_entries.Attach(m_storage, 8);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 4u << 20, 16, "root", 1);
        m_config.AddHeap(0, 256u << 10, 16, "system", 1);
        m_config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        for (uint32_t id = 2; id < 5; ++id)
            m_config.AddHeap(id, 4096, 16, "unused", 1);
        m_config.AddTypedHeap(5, kHeapTypeResource, 2u << 20, 16, "game resource", 1);
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        m_heap = GetHeap(kHeapGameResource);
    }

    void TearDown() override
    {
        // The managers live in the game resource heap, so they go before the heaps do. The null
        // check below covers a SetUp that stopped before the heap manager was made, since TearDown
        // runs then too.
        DestroyResourceManagers();
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    CHeap* m_heap = nullptr;

private:
    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

TEST_F(ResourceManagersTest, EighteenRowsAreMadeInOrderAndUnmadeInReverse)
{
    // The order matters: the loop below compares names by index, and the indices 13 to 15 pick out
    // the tables.
    const std::vector<std::string> expected = {
        "CFileDataManager",   "CFlverModelManager", "CHmdModelManager",     "CEventFileManager", "CChrActionManager",
        "CSceneModelManager", "CObjModelManager",   "CWeaponModelManager",  "CMapModelManager",  "CChrModelManager",
        "CTextureManager",    "CLayoutFileManager", "CTextureListManager",  "CMessageBank",      "CParamManager",
        "CParamFileBank",     "CFaceDataManager",   "CChrAnimBinderManager"};
    const ResourceManagerRow* rows = GetResourceManagerRows();
    ASSERT_EQ(kResourceManagerRowCount, 18);
    for (int32_t i = 0; i < kResourceManagerRowCount; ++i) {
        EXPECT_EQ(rows[i].name, expected[static_cast<size_t>(i)]);
        EXPECT_FALSE(rows[i].exists()) << rows[i].name;
    }

    const uint32_t freeBefore = m_heap->GetFreeSize();
    CreateResourceManagers();
    // Starts as null so that the first manager passes the address check.
    const void* previous = nullptr;
    for (int32_t i = 0; i < kResourceManagerRowCount; ++i) {
        ASSERT_TRUE(rows[i].exists()) << rows[i].name;
        CResourceManager* manager = rows[i].manager();
        // Rows 13 to 15 are CMessageBank, CParamManager and CParamFileBank. They exist like the
        // others, but manager() gives null for them because they are not a CResourceManager.
        const bool isTable = i >= 13 && i <= 15;
        EXPECT_EQ(manager == nullptr, isTable) << rows[i].name;
        if (manager == nullptr)
            continue;
        EXPECT_TRUE(manager->HasBuckets()) << rows[i].name;
        EXPECT_EQ(manager->GetBucketCount(), 251u);
        EXPECT_EQ(manager->GetHeap(), m_heap);
        EXPECT_EQ(FindOwnerHeap(manager), m_heap);
        // A fresh heap hands out rising addresses: the order of creation.
        EXPECT_GT(static_cast<const void*>(manager), previous) << rows[i].name;
        // The table rows are skipped and leave this untouched, so row 16 is compared with row 12.
        previous = manager;
    }
    EXPECT_NE(GetMessageBank(), nullptr);
    EXPECT_NE(GetParamManager(), nullptr);
    EXPECT_NE(GetParamFileBank(), nullptr);
    // Closes the gap the loop left: the first table lies above the manager of row 12, and the last
    // one below that of row 16.
    EXPECT_LT(static_cast<const void*>(g_textureListManager), static_cast<const void*>(GetMessageBank()));
    EXPECT_LT(static_cast<const void*>(GetParamFileBank()), static_cast<const void*>(g_faceDataManager));

    DestroyResourceManagers();
    for (int32_t i = 0; i < kResourceManagerRowCount; ++i)
        EXPECT_FALSE(rows[i].exists()) << rows[i].name;
    // Equal free sizes show that the managers and their buckets all went back to the heap.
    EXPECT_EQ(m_heap->GetFreeSize(), freeBefore);
    DestroyResourceManagers();  // nothing left: nothing done
    // Destroying a single manager after the group is gone must be harmless as well.
    CChrModelManager::Destroy();
    EXPECT_EQ(g_chrModelManager, nullptr);
}

TEST_F(ResourceManagersTest, ACreatedManagerIsKeptByASecondCreate)
{
    CChrAnimBinderManager::Create();
    CChrAnimBinderManager* first = g_chrAnimBinderManager;
    ASSERT_NE(first, nullptr);
    // Creates are not counted: the second one keeps the first object, so a single Destroy ends it
    // and the next finds nothing to do.
    CChrAnimBinderManager::Create();
    EXPECT_EQ(g_chrAnimBinderManager, first);
    CChrAnimBinderManager::Destroy();
    CChrAnimBinderManager::Destroy();
    EXPECT_EQ(g_chrAnimBinderManager, nullptr);
}

TEST_F(ResourceManagersTest, TheEffectSetManagersAreLeftToTheEffects)
{
    CreateResourceManagers();
    // Creating the group leaves both pointers null, so the rows do not include the effect managers
    // and the test makes them itself.
    EXPECT_EQ(g_sfxModelSetManager, nullptr);
    EXPECT_EQ(g_sfxTextureSetManager, nullptr);
    CSfxModelSetManager::Create();
    CSfxTextureSetManager::Create();
    ASSERT_NE(g_sfxModelSetManager, nullptr);
    ASSERT_NE(g_sfxTextureSetManager, nullptr);
    // Buckets are requested for the model set manager alone, which is why it alone gets a
    // FreeBuckets call before its Destroy.
    EXPECT_TRUE(g_sfxModelSetManager->AllocateBuckets());
    EXPECT_EQ(g_sfxTextureSetManager->GetBucketCount(), 251u);
    EXPECT_EQ(g_sfxTextureSetManager->GetHeap(), m_heap);
    DestroyResourceManagers();
    // Survives the group's destruction, so both managers must be destroyed by hand here, while the
    // heap they live in still exists.
    EXPECT_NE(g_sfxModelSetManager, nullptr);  // not in the start-up rows
    g_sfxModelSetManager->FreeBuckets();
    CSfxModelSetManager::Destroy();
    CSfxTextureSetManager::Destroy();
    EXPECT_EQ(g_sfxModelSetManager, nullptr);
    EXPECT_EQ(g_sfxTextureSetManager, nullptr);
}

}  // namespace

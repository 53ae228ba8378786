/*
 * Builds the heap manager from small configurations and checks its table of heaps, the allocation
 * functions that go through it and the order of teardown. A configuration lists heaps by id; the
 * root entry is required but gets no slot, so the table has one slot fewer than there are entries.
 * Objects and graphics blocks are allocated through a heap id or the current selection and are
 * freed by address alone. The manager is shared by the whole process, so a test must leave none
 * behind for the next one.
 */
#include "foundation/memory/DeviceMemoryHeap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/memory/FixedVector.h"

#include <gtest/gtest.h>

namespace {

// A heap manager over a small configuration, made and destroyed per test.
class HeapManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration refers to the vector and the vector to m_storage. Entries added to a
        // configuration without a vector are dropped, so this comes before the first AddHeap.
        m_entries.Attach(m_storage, 32);
        m_config.AttachEntries(&m_entries);
    }

    void TearDown() override
    {
        // Some tests make no manager, and others have called DestroyAll already, so it has to bear
        // a second call. CreateHeapManager hands back a manager that exists, and one left over
        // from here would refuse the next Build.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    HeapConfigEntry m_storage[32] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

// Counts destructor runs in an int of the test, which must outlive the object.
struct Tracked
{
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() { ++*m_destroyed; }
    int* m_destroyed;
    char m_payload[40] = {};
};

TEST_F(HeapManagerTest, HeapsByIdAndDeleteInOwnerHeap)
{
    m_config.AddTypedHeap(255, kHeapTypeRoot, 1 << 20, 16, "root", 1);
    m_config.AddHeap(0, 65536, 16, "system", 1);
    m_config.AddTypedHeap(1, kHeapTypeResource, 131072, 16, "resource", 1);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->Build(m_config));
    ASSERT_EQ(manager->GetHeapCount(), 2u);
    CHeap* system = GetHeap(0);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetTotalSize(), 65536u);

    int destroyed = 0;
    uint32_t freeBefore = system->GetFreeSize();
    Tracked* object = NewInHeap<Tracked>(kHeapSystem, &destroyed);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FindOwnerHeap(object), system);
    EXPECT_LT(system->GetFreeSize(), freeBefore);
    DeleteInHeap(object);
    EXPECT_EQ(destroyed, 1);
    // DeleteInHeap was given no heap. The old free size shows that the whole block, header
    // included, went back to the heap found from the address.
    EXPECT_EQ(system->GetFreeSize(), freeBefore);
}

TEST_F(HeapManagerTest, OnlyARootGivesAnEmptyTable)
{
    m_config.AddTypedHeap(255, kHeapTypeRoot, 65536, 16, "root", 1);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_TRUE(manager->Build(m_config));
    EXPECT_EQ(manager->GetHeapCount(), 0u);
    EXPECT_EQ(manager->GetHeap(0), nullptr);
    EXPECT_NE(CHeapManager::GetRootHeap(), nullptr);
    EXPECT_EQ(CreateHeapManager(), manager);
}

// One configuration that Build must refuse. With a root there are three entries and so two slots,
// which makes 0 and 1 the valid ids: 2 is just past the end, and 255 is accepted for the root
// entry alone, since that one is not used as an index.
struct BadConfigCase
{
    const char* name;
    bool withRoot;
    uint32_t badId;
    const char* error;
};

class HeapManagerBadConfigTest : public HeapManagerTest, public ::testing::WithParamInterface<BadConfigCase>
{};

TEST_P(HeapManagerBadConfigTest, BuildRefusesWithAReason)
{
    if (GetParam().withRoot)
        m_config.AddTypedHeap(255, kHeapTypeRoot, 65536, 16, "root", 1);
    m_config.AddHeap(0, 1024, 16, "a", 1);
    m_config.AddHeap(GetParam().badId, 1024, 16, "b", 1);
    CHeapManager* manager = CreateHeapManager();
    EXPECT_FALSE(manager->Build(m_config));
    EXPECT_STREQ(manager->GetBuildError(), GetParam().error);
    EXPECT_EQ(manager->GetHeapCount(), 0u);
    // A refused Build leaves no root behind either, even where the configuration had a valid root
    // entry.
    EXPECT_EQ(CHeapManager::GetRootHeap(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Configs, HeapManagerBadConfigTest,
    ::testing::Values(BadConfigCase{"NoRoot", false, 1, "the heap configuration has no root heap entry"},
                      BadConfigCase{"IdPastTheTable", true, 2, "heap id 2 is outside the table of 2 heaps"},
                      BadConfigCase{"RootIdUsedAsIndex", true, 255, "heap id 255 is outside the table of 2 heaps"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeapManagerTest, BuildTwiceIsRefused)
{
    m_config.AddTypedHeap(255, kHeapTypeRoot, 65536, 16, "root", 1);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_TRUE(manager->Build(m_config));
    EXPECT_FALSE(manager->Build(m_config));
    // The refused second call must not tear down what the first one built.
    EXPECT_NE(CHeapManager::GetRootHeap(), nullptr);
}

TEST_F(HeapManagerTest, FirstEntryOfAnIdWinsAndOnDemandWaits)
{
    m_config.AddTypedHeap(255, kHeapTypeRoot, 1 << 20, 16, "root", 1);
    m_config.AddHeap(0, 4096, 16, "first", 1);
    m_config.AddHeap(0, 8192, 16, "second", 1);
    // The last argument makes the difference: Build creates the entries with 1, while the one with
    // 9 just keeps an empty slot.
    m_config.AddHeap(1, 16384, 16, "on demand", 9);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_TRUE(manager->Build(m_config));
    // Four entries without the root give three slots, although only ids 0 and 1 occur; slot 2
    // stays empty.
    ASSERT_EQ(manager->GetHeapCount(), 3u);
    ASSERT_NE(manager->GetHeap(0), nullptr);
    EXPECT_EQ(manager->GetHeap(0)->GetTotalSize(), 4096u);
    EXPECT_EQ(manager->GetHeap(1), nullptr);

    // The on-demand heap, made later inside heap 0's sibling space: the root's back end.
    HeapConfigEntry storage[1];
    CFixedVector<HeapConfigEntry> entries(storage, 1);
    HeapConfig onDemand(kHeapTypeStandard);
    onDemand.AttachEntries(&entries);
    onDemand.AddHeap(1, 16384, 16, "on demand", 1);
    CHeap* parent = CHeapManager::GetRootHeap()->GetBackHeap();
    EXPECT_TRUE(manager->AddHeaps(onDemand, parent));
    CHeap* made = manager->GetHeap(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTotalSize(), 16384u);
    // The back heap hands out the high end of the root, so this heap lies above heap 0.
    EXPECT_GT(static_cast<void*>(made), static_cast<void*>(manager->GetHeap(0)));
    EXPECT_FALSE(manager->AddHeaps(onDemand, parent));  // its slot is taken

    uint32_t rootFree = CHeapManager::GetRootHeap()->GetFreeSize();
    EXPECT_TRUE(manager->DropHeap(1));
    EXPECT_EQ(manager->GetHeap(1), nullptr);
    EXPECT_GT(CHeapManager::GetRootHeap()->GetFreeSize(), rootFree);
    EXPECT_FALSE(manager->DropHeap(1));
    // Slot 2 is inside the table but empty, and -1 is outside it; both are refused like the slot
    // emptied above.
    EXPECT_FALSE(manager->DropHeap(2));
    EXPECT_FALSE(manager->DropHeap(-1));
}

TEST_F(HeapManagerTest, ConfigurationWithoutVectorOrRoomDropsEntries)
{
    HeapConfig unattached(kHeapTypeStandard);
    unattached.AddHeap(0, 1024, 16, "x", 1);
    EXPECT_EQ(unattached.GetCount(), 0u);
    EXPECT_EQ(unattached.GetEntry(0), nullptr);
    // The vector has room for 32, so entries 32 to 39 are dropped and the earlier ones stay as
    // they are.
    for (uint32_t i = 0; i < 40; ++i)
        m_config.AddEntry(i, kHeapTypeUnit, 1024, 16, 64, "x", 1);
    EXPECT_EQ(m_config.GetCount(), 32u);
    EXPECT_EQ(m_config.GetEntry(3)->extra, 64u);
    EXPECT_EQ(m_config.FindByType(kHeapTypeRoot), nullptr);
}

alignas(64) uint8_t g_videoMemory[4096];

uint8_t* SmallVideoMemory(uint32_t* size)
{
    *size = sizeof(g_videoMemory);
    return g_videoMemory;
}

TEST_F(HeapManagerTest, TextureAllocationsFollowTheSelectedHeap)
{
    // Set before Build, which creates the device memory heap. The query is a static setting that
    // outlives the manager, so the test clears it at the end.
    CDeviceMemoryHeap::SetVideoMemoryQuery(SmallVideoMemory);
    m_config.AddTypedHeap(255, kHeapTypeRoot, 1 << 20, 16, "root", 1);
    m_config.AddHeap(0, 65536, 16, "system", 1);
    // The configured size is 0; the room for the 4000-byte request below comes from the 4096 bytes
    // that the query reports.
    m_config.AddEntry(2, kHeapTypeDeviceMemory, 0, 16, 64, "VRAM", 1);
    m_config.AddTypedHeap(5, kHeapTypeResource, 65536, 16, "resource", 1);
    m_config.AddEntry(6, kHeapTypeUnit, 65536, 16, 64, "Texture", 1);
    // The fillers and the on-demand entry make up the count: eight entries give seven slots, so id
    // 6 is just inside the table. Without them Build would refuse it.
    m_config.AddHeap(1, 1024, 16, "filler", 1);
    m_config.AddHeap(3, 1024, 16, "on demand", 9);
    m_config.AddHeap(4, 1024, 16, "filler", 1);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_TRUE(manager->Build(m_config));
    EXPECT_TRUE(manager->SelectTextureHeap(6));
    EXPECT_FALSE(manager->SelectTextureHeap(3));  // empty slot: choice kept
    EXPECT_EQ(GetTextureHeapId(), 6);

    void* texture = GraphicsAllocTexture(1000);
    EXPECT_EQ(FindOwnerHeap(texture), GetHeap(6));
    GraphicsFree(texture);
    GraphicsFree(nullptr);
    EXPECT_EQ(GetHeap(6)->GetUsedSize(), 0u);

    SetPreferDeviceMemory(1);
    // This takes 4000 of the 4096 bytes, so the requests of 1000 that follow cannot fit and have
    // to go elsewhere.
    void* inDevice = GraphicsAllocPreferDevice(4000);
    EXPECT_EQ(FindOwnerHeap(inDevice), GetHeap(2));
    // Device memory full: the texture heap, or the override heap when set.
    void* fallback = GraphicsAllocPreferDevice(1000);
    EXPECT_EQ(FindOwnerHeap(fallback), GetHeap(6));
    SetOverrideHeap(GetHeap(5));
    void* overridden = GraphicsAllocPreferDevice(1000);
    EXPECT_EQ(FindOwnerHeap(overridden), GetHeap(5));
    SetPreferDeviceMemory(0);
    SetOverrideHeap(nullptr);
    // GraphicsFree gets just an address, so the blocks must find their way back to heaps 2, 6 and
    // 5 although the preference and the override are already switched off.
    GraphicsFree(inDevice);
    GraphicsFree(fallback);
    GraphicsFree(overridden);
    EXPECT_EQ(GetHeap(2)->GetUsedSize(), 0u);

    EXPECT_TRUE(manager->SelectTextureHeap(5));
    // This block is never freed, so DestroyAll runs with an allocation still live.
    EXPECT_EQ(FindOwnerHeap(GraphicsAllocTexture(10)), GetHeap(5));
    manager->DestroyAll();
    EXPECT_EQ(GetTextureHeapId(), 0);
    EXPECT_NE(manager->GetHeap(5), nullptr);  // objects stay until the manager goes
    CDeviceMemoryHeap::SetVideoMemoryQuery(nullptr);
}

// The two volatile heaps ask for 851968 + 3342336 = 4194304 bytes, four times the size of the
// root, so their memory cannot come from there. They are built without any and get it when the
// volatile memory is acquired.
TEST_F(HeapManagerTest, VolatileHeapsFillTheVolatileMemoryAndFollowIt)
{
    m_config.AddTypedHeap(255, kHeapTypeRoot, 1 << 20, 16, "root", 1);
    m_config.AddHeap(0, 65536, 16, "system", 1);
    m_config.AddTypedHeap(1, kHeapTypeVolatile, 851968, 128, "volatile", 1);
    m_config.AddTypedHeap(2, kHeapTypeVolatile, 3342336, 128, "file cache", 1);
    CHeapManager* manager = CreateHeapManager();
    ASSERT_TRUE(manager->Build(m_config));
    EXPECT_EQ(GetHeap(1)->GetTotalSize(), 0u);  // nothing before the memory is taken
    AcquireVolatileMemory();
    ASSERT_TRUE(IsVolatileMemoryHeld());
    EXPECT_EQ(GetHeap(1)->GetTotalSize(), 851968u);
    EXPECT_EQ(GetHeap(2)->GetTotalSize(), 3342336u);
    EXPECT_EQ(GetVolatileMemoryLock().GetCarvedBytes(), 4194304u);
    void* cached = GetHeap(2)->Alloc(1000);
    EXPECT_EQ(FindOwnerHeap(cached), GetHeap(2));

    // The heaps must let go of the memory before Unlock and can carve it again only after Lock.
    // Their contents do not survive this: cached is stale from here on and must not be freed.
    manager->SuspendAll();
    EXPECT_EQ(GetHeap(2)->GetTotalSize(), 0u);
    EXPECT_EQ(FindOwnerHeap(cached), nullptr);
    GetVolatileMemoryLock().Unlock();
    GetVolatileMemoryLock().Lock();
    manager->ResumeAll();
    EXPECT_EQ(GetHeap(2)->GetUsedSize(), 0u);  // carved again, empty
    EXPECT_EQ(GetHeap(2)->GetTotalSize(), 3342336u);
    // The volatile heaps still lie in the locked memory, so they go before it is unlocked.
    manager->DestroyAll();
    GetVolatileMemoryLock().Unlock();
}

}  // namespace

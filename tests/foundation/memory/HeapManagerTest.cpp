#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/text/FixedVector.h"

#include <gtest/gtest.h>

namespace {

// A heap manager over a small configuration, made and destroyed per test.
class HeapManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_entries.Attach(m_storage, 32);
        m_config.AttachEntries(&m_entries);
    }

    void TearDown() override
    {
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    HeapConfigEntry m_storage[32] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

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
    EXPECT_EQ(system->GetFreeSize(), freeBefore);
}

} // namespace

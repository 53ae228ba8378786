#include "fs/SmallFileCache.h"

#include "resource/cache/CacheTestHeaps.h"

#include <string>
#include <vector>

namespace {

class SmallFileCacheTest : public CacheTestHeaps
{
protected:
    void SetUp() override
    {
        CacheTestHeaps::SetUp();
        ASSERT_TRUE(CreateFileCache());
        m_cache = GetFileCache();
        m_cache->SetFrozen(false);
    }

    void TearDown() override
    {
        DestroyFileCache();
        CacheTestHeaps::TearDown();
    }

    static std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 7);
        return bytes;
    }

    bool Add(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return FileCacheAdd(name.c_str(), bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    bool Has(const std::string& name)
    {
        const uint8_t* data = nullptr;
        return FileCacheFind(name.c_str(), &data) > 0;
    }

    CFileCache* m_cache = nullptr;
};

TEST_F(SmallFileCacheTest, KeepsFilesBelowTheSizeLimitOnce)
{
    const auto largest = Bytes(CFileCache::kMaxFileSize - 1, 3);
    ASSERT_TRUE(Add("game:/msg/tc700.zipfmg", largest));
    EXPECT_FALSE(Add("game:/msg/tc701.zipfmg", Bytes(CFileCache::kMaxFileSize, 3)));

    const uint8_t* data = nullptr;
    ASSERT_EQ(FileCacheFind("game:/msg/tc700.zipfmg", &data), CFileCache::kMaxFileSize - 1);
    EXPECT_EQ(std::vector<uint8_t>(data, data + largest.size()), largest);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    EXPECT_EQ(FindOwnerHeap(data), GetHeap(kHeapFileCache));

    // A second copy of a cached path is refused; the first stays.
    EXPECT_FALSE(Add("game:/msg/tc700.zipfmg", Bytes(16, 9)));
    EXPECT_EQ(FileCacheFind("game:/msg/tc700.zipfmg", &data), CFileCache::kMaxFileSize - 1);
    EXPECT_EQ(data[1], largest[1]);

    // A path the cache cannot store whole is refused rather than kept unfindable.
    const std::string longPath = "game:/" + std::string(58, 'p');
    ASSERT_EQ(longPath.size(), 64u);
    EXPECT_FALSE(Add(longPath, Bytes(16, 1)));
    EXPECT_EQ(FileCacheFind("game:/none", &data), 0);
    EXPECT_EQ(FileCacheFind("game:/msg/tc700.zipfmg", nullptr), 0);
    EXPECT_EQ(m_cache->GetEntryCount(), 1u);
}

TEST_F(SmallFileCacheTest, FreezeSavesOneLevelAndClears)
{
    const auto bytes = Bytes(100, 1);
    ASSERT_TRUE(Add("a", bytes));
    const uint32_t freeWithEntry = GetHeap(kHeapFileCache)->GetFreeSize();
    m_cache->Freeze();
    EXPECT_EQ(m_cache->GetEntryCount(), 0u);
    EXPECT_GT(GetHeap(kHeapFileCache)->GetFreeSize(), freeWithEntry);
    EXPECT_FALSE(Add("a", bytes));
    EXPECT_FALSE(Has("a"));
    m_cache->Thaw();
    EXPECT_TRUE(Add("a", bytes));

    // Two freezes, one thaw: the second freeze saved the frozen state.
    m_cache->Freeze();
    m_cache->Freeze();
    m_cache->Thaw();
    EXPECT_TRUE(m_cache->IsFrozen());
    EXPECT_FALSE(Add("b", bytes));
}

TEST_F(SmallFileCacheTest, PowerSuspendAndResume)
{
    const auto bytes = Bytes(4000, 5);
    ASSERT_TRUE(Add("game:/Param/Cast/Cast100.param", bytes));
    // Suspend: the application record (priority 200) freezes the cache, then
    // the volatile memory lock (priority 0) gives the file-cache heap away.
    m_cache->Freeze();
    GetVolatileMemoryLock().OnPowerSuspend();
    EXPECT_FALSE(IsVolatileMemoryHeld());
    EXPECT_EQ(m_cache->GetEntryCount(), 0u);
    EXPECT_FALSE(Add("x", bytes));

    // Without the volatile memory the cache refuses even when thawed.
    m_cache->SetFrozen(false);
    EXPECT_FALSE(Add("x", bytes));
    EXPECT_FALSE(Has("x"));
    m_cache->SetFrozen(true);

    // Resume: the memory comes back first (priority 255), then the thaw.
    GetVolatileMemoryLock().OnPowerResume();
    m_cache->Thaw();
    EXPECT_FALSE(m_cache->IsFrozen());
    EXPECT_FALSE(Has("game:/Param/Cast/Cast100.param"));
    EXPECT_TRUE(Add("game:/Param/Cast/Cast100.param", bytes));
    EXPECT_TRUE(Has("game:/Param/Cast/Cast100.param"));

    // A cache that was frozen when the suspend came stays frozen after it.
    m_cache->SetFrozen(true);
    m_cache->Freeze();
    m_cache->Thaw();
    EXPECT_TRUE(m_cache->IsFrozen());
}

TEST_F(SmallFileCacheTest, FullListEvictsOnlyAgedEntries)
{
    const auto small = Bytes(16, 2);
    for (uint32_t i = 0; i < CFileCache::kMaxEntries; ++i)
        ASSERT_TRUE(Add("f" + std::to_string(i), small)) << i;
    EXPECT_FALSE(Add("extra", small));

    // Age everything, then use all but f100 again: f100 alone is old.
    m_cache->AgeEntries();
    for (uint32_t i = 0; i < CFileCache::kMaxEntries; ++i)
        if (i != 100) {
            ASSERT_TRUE(Has("f" + std::to_string(i)));
        }
    EXPECT_TRUE(Add("extra", small));
    EXPECT_FALSE(Has("f100"));
    EXPECT_TRUE(Has("f99"));
    EXPECT_TRUE(Has("extra"));
    EXPECT_EQ(m_cache->GetEntryCount(), CFileCache::kMaxEntries);
}

TEST_F(SmallFileCacheTest, HeapShortageEvictsOldestLatestListedFirst)
{
    // Three files fill most of the heap; a fourth of their size needs room.
    const size_t size = 100000;
    ASSERT_TRUE(Add("a", Bytes(size, 1)));
    ASSERT_TRUE(Add("b", Bytes(size, 2)));
    m_cache->AgeEntries();
    ASSERT_TRUE(Add("c", Bytes(size, 3)));
    m_cache->AgeEntries();  // a and b age 2, c age 1
    ASSERT_LT(GetHeap(kHeapFileCache)->GetLargestFree(), size + CFileCache::kEntryOverhead);

    // The oldest go first, the latest listed of them first: b's room joins
    // c's neighbour only after a goes too; c is younger and stays.
    EXPECT_TRUE(Add("d", Bytes(size, 4)));
    EXPECT_FALSE(Has("a"));
    EXPECT_FALSE(Has("b"));
    EXPECT_TRUE(Has("c"));
    EXPECT_TRUE(Has("d"));

    // Among equal ages the latest listed goes first: c's room joins the free
    // tail, which is enough.
    m_cache->Clear();
    ASSERT_TRUE(Add("a", Bytes(size, 1)));
    ASSERT_TRUE(Add("b", Bytes(size, 2)));
    ASSERT_TRUE(Add("c", Bytes(size, 3)));
    m_cache->AgeEntries();
    EXPECT_TRUE(Add("d", Bytes(size, 4)));
    EXPECT_TRUE(Has("a"));
    EXPECT_TRUE(Has("b"));
    EXPECT_FALSE(Has("c"));

    // Entries used since the last aging (age 0) are never evicted.
    m_cache->Clear();
    ASSERT_TRUE(Add("a", Bytes(size, 1)));
    ASSERT_TRUE(Add("b", Bytes(size, 2)));
    ASSERT_TRUE(Add("c", Bytes(size, 3)));
    m_cache->AgeEntries();
    ASSERT_TRUE(Has("c"));  // c back to age 0
    EXPECT_TRUE(Add("d", Bytes(size, 4)));
    EXPECT_TRUE(Has("c"));
    EXPECT_FALSE(Has("a"));
    EXPECT_FALSE(Has("b"));
    m_cache->AgeEntries();
    ASSERT_TRUE(Has("c"));
    ASSERT_TRUE(Has("d"));
    EXPECT_FALSE(Add("e", Bytes(size, 5)));
}

}  // namespace

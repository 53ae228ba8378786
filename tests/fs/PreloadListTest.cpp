/*
 * Drives a preload queue frame by frame: Add queues a name, Update starts a load or passes a
 * finished one to the small-file cache, and RunLoader lets the loader work in between. A non-zero
 * request id means that a load is in progress or waiting to be collected. The fixture writes three
 * files and turns the file cache on, so finding a name in the cache proves that its preload went
 * all the way through.
 */
#include "FsTestSupport.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/PreloadList.h"
#include "fs/SmallFileCache.h"

#include <string>

namespace {

using fstest::FileSystemTest;

class PreloadListTest : public FileSystemTest
{
protected:
    int32_t PollsBeforeDone() const override { return 3; }
    bool WithFileCache() const override { return true; }

    void SetUp() override
    {
        FileSystemTest::SetUp();
        for (int i = 0; i < 3; ++i)
            WriteFile("host/f" + std::to_string(i) + ".bin", Pattern(100 + i, i + 1));
    }

    static std::string Name(int i) { return "host0:/f" + std::to_string(i) + ".bin"; }
    // FileCacheFind returns the size of the cached file and 0 on a miss, so only a positive result
    // counts as cached.
    static bool Cached(const std::string& name)
    {
        const uint8_t* data = nullptr;
        return FileCacheFind(name.c_str(), &data) > 0;
    }
};

TEST_F(PreloadListTest, QueueHoldsSixtyFourNames)
{
    CPreloadList list;
    EXPECT_FALSE(list.Add(nullptr));
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(list.Add(("n" + std::to_string(i)).c_str()));
    EXPECT_FALSE(list.Add("n64"));
    // Names and free slots sit in two rings that together account for 64 places: 64 queued leaves
    // 0 free, and an idle list has all 64 free.
    EXPECT_EQ(list.GetQueuedCount(), 64u);
    EXPECT_EQ(list.GetFreeCount(), 0u);
    EXPECT_STREQ(list.GetHeadName(), "n0");
    // Clear empties both rings: nothing can be added before a Reset.
    list.Clear();
    EXPECT_FALSE(list.Add("again"));
    list.Reset();
    EXPECT_TRUE(list.Add("again"));
}

TEST_F(PreloadListTest, LoadsOneAtATimeIntoTheCache)
{
    CPreloadList list;
    ASSERT_TRUE(list.Add(Name(0).c_str()));
    ASSERT_TRUE(list.Add(Name(1).c_str()));
    list.Update();
    EXPECT_NE(list.GetRequestId(), 0u);
    EXPECT_EQ(list.GetLoadState(), CPreloadList::kRunning);
    const uint32_t first = list.GetRequestId();
    list.Update();  // still running: nothing else starts
    EXPECT_EQ(list.GetRequestId(), first);
    RunLoader();
    EXPECT_EQ(list.GetLoadState(), CPreloadList::kLoaded);
    // The finished file goes to the cache and the next one starts at once.
    list.Update();
    EXPECT_TRUE(Cached(Name(0)));
    // A name stays queued while its load runs, so the count is 1 although the second file is
    // already being loaded.
    EXPECT_EQ(list.GetQueuedCount(), 1u);
    EXPECT_NE(list.GetRequestId(), 0u);
    RunLoader();
    list.Update();
    EXPECT_TRUE(Cached(Name(1)));
    EXPECT_EQ(list.GetQueuedCount(), 0u);
    EXPECT_EQ(list.GetRequestId(), 0u);
    EXPECT_EQ(list.GetFreeCount(), 64u);
}

TEST_F(PreloadListTest, ACachedNameCostsAFrameWithoutARead)
{
    const std::vector<uint8_t> bytes = Pattern(16);
    ASSERT_TRUE(FileCacheAdd(Name(0).c_str(), bytes.data(), 16));
    CPreloadList list;
    list.Add(Name(0).c_str());
    list.Add(Name(1).c_str());
    list.Update();
    // A cached name uses up the whole Update: it is dropped and nothing starts until the next
    // call. After a finished load, by contrast, the same Update starts the next file.
    EXPECT_EQ(list.GetRequestId(), 0u);
    EXPECT_EQ(list.GetQueuedCount(), 1u);
    list.Update();
    EXPECT_NE(list.GetRequestId(), 0u);
}

TEST_F(PreloadListTest, FailedOrUnstartableNamesAreDropped)
{
    CPreloadList list;
    // The two names fail at different stages: this one starts a request that then fails, while the
    // next never gets a request at all.
    list.Add("host0:/missing.bin");
    list.Add("nodevice:/x.bin");
    list.Update();
    RunLoader();
    list.Update();  // the missing file failed: dropped, the next one cannot start
    EXPECT_FALSE(Cached("host0:/missing.bin"));
    list.Update();
    EXPECT_EQ(list.GetQueuedCount(), 0u);
    EXPECT_EQ(list.GetRequestId(), 0u);
}

TEST_F(PreloadListTest, ClearingOrDestroyingDuringALoadCancelsIt)
{
    CPreloadList list;
    list.Add(Name(0).c_str());
    list.Update();
    ASSERT_NE(list.GetRequestId(), 0u);
    list.Clear();
    // Running the loader after the Clear gives a late completion its chance to arrive; it must
    // neither change the state nor fill the cache.
    RunLoader();
    EXPECT_EQ(list.GetLoadState(), CPreloadList::kNone);
    EXPECT_FALSE(Cached(Name(0)));

    // A list freed while its load runs must not be called back.
    auto* doomed = NewInHeap<CPreloadList>(kHeapGameResource);
    ASSERT_NE(doomed, nullptr);
    doomed->Add(Name(1).c_str());
    doomed->Update();
    ASSERT_NE(doomed->GetRequestId(), 0u);
    DeleteInHeap(doomed);
    RunLoader();
    EXPECT_FALSE(Cached(Name(1)));
}

TEST_F(PreloadListTest, AFrozenCacheKeepsNothing)
{
    GetFileCache()->SetFrozen(true);
    CPreloadList list;
    list.Add(Name(2).c_str());
    list.Update();
    RunLoader();
    list.Update();
    EXPECT_EQ(list.GetQueuedCount(), 0u);
    // Thawing before the look-up means that a miss shows the file was not stored, not merely that
    // the cache is frozen.
    GetFileCache()->SetFrozen(false);
    EXPECT_FALSE(Cached(Name(2)));
}

}  // namespace

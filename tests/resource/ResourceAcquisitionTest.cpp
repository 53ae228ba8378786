/*
 * Runs the shared acquire steps with a small resource kind whose built state is the byte sum of
 * one file. Entries sit in the kind's own cache under a name, while file contents sit in the file
 * data manager, and an entry holds its file reference either for life or just until it is built.
 * The synchronous path builds inside the load callback; the asynchronous one merely requests the
 * file there and leaves the build to UpdateLoad, called between file services. Each test must give
 * back what it acquired, because TearDown compares the heap's free size with the value at the
 * start.
 */
#include "resource/ResourceAcquisition.h"

#include "ResourceTestSupport.h"
#include "foundation/memory/HeapRegistry.h"
#include "fs/FileSync.h"

#include <optional>

namespace {

// A kind built from one whole file: the sum of its bytes.
class CSumResource final : public CResource
{
public:
    ~CSumResource() override
    {
        // Returns the reference a non-transient entry keeps for life. It needs g_fileDataManager
        // alive, so entries must go before that manager does.
        if (file != nullptr)
            g_fileDataManager->Release(file);
    }

    // Serves both paths, straight from Acquire and as the callback of PollFileDataLoad. Contents
    // without data, as after a failed read, answer 0 and leave built false. The bytes {1, 2, 3, 4}
    // give a sum of 10.
    int32_t Build(const CFileDataResource& contents)
    {
        if (contents.GetData() == nullptr)
            return 0;
        sum = 0;
        for (int32_t i = 0; i < contents.GetSize(); ++i)
            sum += contents.GetData()[i];
        built = true;
        return 1;
    }

    // A counted reference owned by the entry, or null when it holds none; whoever releases it
    // early must also clear it, or the destructor releases it again.
    CFileDataResource* file = nullptr;
    bool transient = false;
    bool built = false;
    uint32_t sum = 0;
};

class ResourceAcquisitionTest : public restest::ResourceTest
{
protected:
    // Holds jobs back, so a load is still unfinished right after AcquireAsync and the tests can
    // see that state.
    int32_t PollsBeforeDone() const override { return 2; }

    void SetUp() override
    {
        ResourceTest::SetUp();
        m_heap = GetHeap(kHeapGameResource);
        // Taken before the managers and buckets are made, so the check in TearDown covers them as
        // well as the entries.
        m_freeBefore = m_heap->GetFreeSize();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        m_kindStorage.emplace(m_heap, CResourceManager::kDefaultBucketCount);
        ASSERT_TRUE(Kind().AllocateBuckets());
        WriteHostFile("sum/abc.bin", {1, 2, 3, 4});
    }

    void TearDown() override
    {
        // Pending jobs are drained before any bucket goes. The kind is emptied ahead of the file
        // data manager because an entry's destructor releases its file through that manager.
        RunLoader();
        Kind().FreeBuckets();
        g_fileDataManager->FreeBuckets();
        CFileDataManager::Destroy();
        EXPECT_EQ(m_heap->GetFreeSize(), m_freeBefore);
        ResourceTest::TearDown();
    }

    CSumResource* Make() { return NewInHeap<CSumResource>(Kind().GetHeap()); }

    // Loads and builds in one call. After the build a transient file is released at once;
    // otherwise the entry takes over the reference, even when the build failed, and its destructor
    // gives it back.
    CSumResource* Acquire(const char* path, const char* name, bool transient)
    {
        return AcquireResource<CSumResource>(
            &Kind(), name, [this] { return Make(); },
            [&](CSumResource& entry) {
                CFileDataResource* file = g_fileDataManager->Acquire(path, FileContentsHeap(m_heap, transient), false);
                if (file == nullptr)
                    return false;
                const int32_t built = entry.Build(*file);
                if (transient)
                    g_fileDataManager->Release(file);
                else
                    entry.file = file;
                return built != 0;
            });
    }

    // Success here means the file was requested, not that anything was built. The transient flag
    // is stored in the entry because UpdateLoad needs it later, when the load ends.
    CSumResource* AcquireAsync(const char* path, const char* name, bool transient)
    {
        return AcquireResource<CSumResource>(
            &Kind(), name, [this] { return Make(); },
            [&](CSumResource& entry) {
                entry.transient = transient;
                entry.file = g_fileDataManager->AcquireAsync(path, FileContentsHeap(m_heap, transient), false);
                return entry.file != nullptr;
            });
    }

    static int32_t UpdateLoad(CSumResource& entry)
    {
        // A built transient entry has no file left, so it must answer before the poll is reached.
        // A 0 from this method means either still loading or failed.
        if (entry.built)
            return 1;
        return PollFileDataLoad(entry.file, entry.transient,
                                [&](const CFileDataResource& contents) { return entry.Build(contents); });
    }

    // Frames until UpdateLoad answers 1 (bounded).
    static int32_t PollBuilt(CSumResource& entry, int32_t limit = 200)
    {
        int32_t frames = 0;
        // Polls before it services, so an entry that is already built costs 0 frames. A result
        // equal to limit does not show that the build succeeded; check built for that.
        while (UpdateLoad(entry) == 0 && frames < limit) {
            ServiceFiles();
            ++frames;
        }
        return frames;
    }

    CHeap* m_heap = nullptr;
    uint32_t m_freeBefore = 0;
    CResourceManager& Kind() { return *m_kindStorage; }

    // Made once the heaps exist.
    std::optional<CResourceManager> m_kindStorage;
};

TEST_F(ResourceAcquisitionTest, AcquisitionsOfOneKeyShareTheEntryUntilTheLastRelease)
{
    CSumResource* first = Acquire("host0:/sum/abc.bin", "abc", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sum, 10u);
    CSumResource* second = Acquire("host0:/sum/abc.bin", "abc", false);
    EXPECT_EQ(second, first);
    // Two acquisitions give a count of 2. The first Release answers 0 because a user remains, the
    // second answers 1 because the entry is gone.
    EXPECT_EQ(first->GetRefCount(), 2);
    // The file is found by its bare name, although it was acquired by its full path.
    EXPECT_NE(g_fileDataManager->Find("abc.bin"), nullptr);  // held for the entry's life
    EXPECT_EQ(Kind().Release(second), 0);
    EXPECT_EQ(Kind().Release(first), 1);
    EXPECT_EQ(Kind().Find("abc"), nullptr);
    EXPECT_EQ(g_fileDataManager->Find("abc.bin"), nullptr);  // released with it

    EXPECT_EQ(Acquire(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(Acquire("host0:/sum/none.bin", "none", false), nullptr);  // failed load: nothing kept
    EXPECT_EQ(Kind().Find("none"), nullptr);
}

TEST_F(ResourceAcquisitionTest, ASynchronousCallerGetsTheUnfinishedAsynchronousEntryAndPollsIt)
{
    CSumResource* async = AcquireAsync("host0:/sum/abc.bin", "abc", false);
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(UpdateLoad(*async), 0);
    // The name is already cached, so the synchronous load callback does not run and the entry
    // comes back unbuilt. A synchronous caller must therefore still be ready to poll.
    CSumResource* sync = Acquire("host0:/sum/abc.bin", "abc", false);
    EXPECT_EQ(sync, async);
    EXPECT_FALSE(sync->built);
    EXPECT_GT(PollBuilt(*sync), 0);
    EXPECT_EQ(UpdateLoad(*async), 1);
    EXPECT_EQ(async->sum, 10u);
    Kind().Release(sync);
    Kind().Release(async);
}

TEST_F(ResourceAcquisitionTest, TransientContentsComeFromTheBackEndAndGoOnceBuilt)
{
    CHeap* back = m_heap->GetBackHeap();
    EXPECT_EQ(FileContentsHeap(m_heap, false), m_heap);
    EXPECT_EQ(FileContentsHeap(m_heap, true), back);
    EXPECT_EQ(FileContentsHeap(nullptr, true), nullptr);

    CSumResource* entry = AcquireAsync("host0:/sum/abc.bin", "abc", true);
    ASSERT_NE(entry, nullptr);
    const CFileDataResource* file = entry->file;
    ASSERT_NE(file, nullptr);
    // A fresh block from the front of the heap serves as the yardstick: the file lies above it, so
    // it came from the other end.
    void* front = m_heap->Alloc(16);
    EXPECT_GT(static_cast<const void*>(file), front);  // placed at the high end
    m_heap->Free(front);
    PollBuilt(*entry);
    EXPECT_TRUE(entry->built);
    EXPECT_EQ(entry->sum, 10u);
    // The poll released the file and cleared the pointer, which keeps the destructor from
    // releasing it twice.
    EXPECT_EQ(entry->file, nullptr);
    EXPECT_EQ(g_fileDataManager->Find("abc.bin"), nullptr);
    Kind().Release(entry);
}

TEST_F(ResourceAcquisitionTest, AFailedReadEndsThePollWithTheBuildsFailure)
{
    WriteHostFile("sum/lost.bin", {9});
    CSumResource* entry = AcquireAsync("host0:/sum/lost.bin", "lost", false);
    ASSERT_NE(entry, nullptr);
    // The file exists when it is requested and vanishes before the first ServiceFiles, so the
    // failure shows up in the running job and not in AcquireAsync.
    restest::stdfs::remove(m_base / "host" / "sum" / "lost.bin");
    int32_t frames = 0;
    while (!entry->file->IsFinished() && frames < 200) {
        ServiceFiles();
        ++frames;
    }
    ASSERT_TRUE(entry->file->IsFailed());
    // The answer is the same 0 as for a pending load, so only IsFinished and IsFailed on the file
    // tell the two apart. The failed entry stays acquired and still has to be released.
    EXPECT_EQ(UpdateLoad(*entry), 0);  // finished without data: the kind gives up
    EXPECT_FALSE(entry->built);
    Kind().Release(entry);
}

TEST_F(ResourceAcquisitionTest, NumberKeyedKindsFollowTheSameSteps)
{
    struct CSet final : CKeyedResource
    {};
    CKeyedResourceManager sets(m_heap, CKeyedResourceManager::kDefaultBucketCount);
    ASSERT_TRUE(sets.AllocateBuckets());
    auto make = [&] { return NewInHeap<CSet>(m_heap); };
    auto ok = [](CSet&) { return true; };
    auto fail = [](CSet&) { return false; };
    CSet* first = AcquireKeyedResource<CSet>(&sets, 7, make, ok);
    ASSERT_NE(first, nullptr);
    // The failing loader is passed on purpose: had it been called, the result would not be the
    // first entry. With key 8, a miss, the same loader yields null and leaves no entry behind.
    EXPECT_EQ(AcquireKeyedResource<CSet>(&sets, 7, make, fail), first);  // a hit loads nothing
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(AcquireKeyedResource<CSet>(&sets, 8, make, fail), nullptr);
    EXPECT_EQ(sets.Find(8), nullptr);
    sets.Release(first);
    EXPECT_EQ(sets.Release(first), 1);
    // This local manager is not covered by TearDown, which still expects the free size to be back
    // at its starting value.
    sets.FreeBuckets();
}

}  // namespace

/*
 * Checks the cache of whole files, which keys entries by the bare file name and counts references
 * to them. Each test writes files to a host folder, asks the manager for them synchronously,
 * asynchronously or from memory already loaded, and looks at the entry it gets back. An
 * asynchronous entry is handed out unfinished and completes while the test services files frame by
 * frame. The fixture creates the manager after the heaps and afterwards compares the free size of
 * the game-resource heap with its starting value, so an entry or buffer left behind fails the test
 * that leaked it.
 */
#include "resource/FileDataManager.h"

#include "ResourceTestSupport.h"
#include "foundation/memory/HeapRegistry.h"
#include "fs/FileSync.h"
#include "resource/FileDataResource.h"

#include <cstring>

namespace {

// Byte i is seed + 7 * i, cut to 8 bits: Bytes(5000, 1) starts 1, 8, 15. Seven is odd, so the
// pattern repeats only after 256 bytes, and another seed gives other contents, which lets a test
// tell which file was read.
std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// The null and size checks come first, so memcmp runs only on a real buffer of the expected
// length. An entry without data does not match, not even an empty vector.
bool Holds(const CFileDataResource* entry, const std::vector<uint8_t>& bytes)
{
    return entry != nullptr && entry->GetData() != nullptr && entry->GetSize() == static_cast<int32_t>(bytes.size()) &&
           std::memcmp(entry->GetData(), bytes.data(), bytes.size()) == 0;
}

class FileDataManagerTest : public restest::ResourceTest
{
protected:
    // Asynchronous reads take a few frames.
    int32_t PollsBeforeDone() const override { return 3; }

    void SetUp() override
    {
        ResourceTest::SetUp();
        m_heap = GetHeap(kHeapGameResource);
        // Taken before the manager exists, so that anything the manager, its buckets or its
        // entries take from this heap counts in the comparison in TearDown.
        m_freeBefore = m_heap->GetFreeSize();
        CFileDataManager::Create();
        m_manager = g_fileDataManager;
        ASSERT_NE(m_manager, nullptr);
        ASSERT_TRUE(m_manager->AllocateBuckets());
    }

    void TearDown() override
    {
        // Lets outstanding loader work finish while the manager and its entries still exist; the
        // heap is compared after Destroy but before the base class ends its own set-up.
        RunLoader();
        m_manager->FreeBuckets();
        CFileDataManager::Destroy();
        EXPECT_EQ(g_fileDataManager, nullptr);
        EXPECT_EQ(m_heap->GetFreeSize(), m_freeBefore);
        ResourceTest::TearDown();
    }

    // Frames until the entry is finished (bounded); the frames it took.
    static int32_t PollUntilFinished(const CFileDataResource* entry, int32_t limit = 1000)
    {
        // The entry is tested before a frame is serviced, so a finished entry gives 0. One that
        // never finishes gives the limit, which is why a result below 1000 proves the read ended.
        int32_t frames = 0;
        while (!entry->IsFinished() && frames < limit) {
            ServiceFiles();
            ++frames;
        }
        return frames;
    }

    CHeap* m_heap = nullptr;
    uint32_t m_freeBefore = 0;
    CFileDataManager* m_manager = nullptr;
};

TEST_F(FileDataManagerTest, PathsEndingInTheSameFileNameShareOneEntry)
{
    const auto bytes = Bytes(5000, 1);
    WriteHostFile("model/chr/c0000.bnd", bytes);
    WriteHostFile("other/c0000.bnd", Bytes(10, 9));

    // Backslashes separate directories just as slashes do: the file written as model/chr/c0000.bnd
    // is found and its key is c0000.bnd.
    CFileDataResource* first = m_manager->Acquire("host0:\\model\\chr\\c0000.bnd", nullptr, false);
    ASSERT_TRUE(Holds(first, bytes));
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_TRUE(first->IsFinished());
    EXPECT_STREQ(first->GetName(), "c0000.bnd");
    EXPECT_EQ(FindOwnerHeap(first->GetData()), m_heap);  // no heap given: the manager's

    // The file at this second path holds 10 bytes from seed 9, so a fresh read would fail the
    // Holds check below.
    CFileDataResource* second = m_manager->Acquire("host0:/other/c0000.bnd", nullptr, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_TRUE(Holds(second, bytes));  // not read again

    // Release gives 0 while references remain and 1 when the last one goes and the entry leaves
    // the cache.
    EXPECT_EQ(m_manager->Release(second), 0);
    EXPECT_EQ(m_manager->Release(first), 1);
    EXPECT_EQ(m_manager->Find("c0000.bnd"), nullptr);
}

TEST_F(FileDataManagerTest, FailedSynchronousAcquisitionsCacheNothing)
{
    EXPECT_EQ(m_manager->Acquire("host0:/missing.bin", nullptr, false), nullptr);
    EXPECT_EQ(m_manager->Find("missing.bin"), nullptr);
    EXPECT_EQ(m_manager->Acquire(nullptr, nullptr, false), nullptr);
    // The path is 7 + 260 = 267 characters long and is refused, as is a null path, with a null
    // result.
    const std::string tooLong = "host0:/" + std::string(260, 'a');
    EXPECT_EQ(m_manager->Acquire(tooLong.c_str(), nullptr, false), nullptr);
}

TEST_F(FileDataManagerTest, AnAsynchronousReadIsPolledOnceAFrameIntoTheCallersHeap)
{
    const auto bytes = Bytes(70000, 2);
    WriteHostFile("data/ramble.bnd", bytes);
    CHeap* temporary = GetHeap(kHeapTemporary);

    CFileDataResource* entry = m_manager->AcquireAsync("host0:/data/ramble.bnd", temporary, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FindOwnerHeap(entry), temporary);
    EXPECT_FALSE(entry->IsFinished());
    // While a read is pending the entry carries a nonzero request and no data pointer, so callers
    // have to wait for IsFinished before they use the contents.
    EXPECT_NE(entry->GetRequest(), 0u);
    EXPECT_EQ(entry->GetData(), nullptr);

    // A synchronous caller of the same name gets the unfinished entry.
    CFileDataResource* again = m_manager->Acquire("host0:/elsewhere/ramble.bnd", nullptr, false);
    EXPECT_EQ(again, entry);
    EXPECT_FALSE(again->IsFinished());

    EXPECT_GT(PollUntilFinished(entry), 1);
    ASSERT_TRUE(entry->IsFinished());
    EXPECT_TRUE(entry->IsLoaded());
    EXPECT_FALSE(entry->IsFailed());
    EXPECT_TRUE(Holds(entry, bytes));
    EXPECT_EQ(FindOwnerHeap(entry->GetData()), temporary);
    EXPECT_FALSE(entry->HasReceivingBuffer());

    // The synchronous call took a reference of its own on the shared entry, so two releases are
    // due.
    m_manager->Release(again);
    m_manager->Release(entry);
}

TEST_F(FileDataManagerTest, AFailedAsynchronousReadFinishesTheEntryEmpty)
{
    // The file has to exist when the read is requested, because a request for an absent file
    // returns null, as the end of this test shows. Removing it afterwards moves the failure into
    // the loader.
    WriteHostFile("gone.bin", Bytes(100, 6));
    const uint32_t systemFree = GetHeap(kHeapSystem)->GetFreeSize();
    CFileDataResource* entry = m_manager->AcquireAsync("host0:/gone.bin", m_heap, true);
    ASSERT_NE(entry, nullptr);
    restest::stdfs::remove(m_base / "host" / "gone.bin");  // before the loader opens it
    EXPECT_FALSE(entry->IsFinished());
    EXPECT_LT(PollUntilFinished(entry), 1000);  // a poller is not left waiting for ever
    EXPECT_TRUE(entry->IsFinished());
    EXPECT_TRUE(entry->IsFailed());
    EXPECT_FALSE(entry->IsLoaded());
    EXPECT_EQ(entry->GetData(), nullptr);
    EXPECT_EQ(entry->GetSize(), 0);
    EXPECT_FALSE(entry->HasReceivingBuffer());
    EXPECT_FALSE(entry->HasPathCopy());
    // A failed entry stays in the cache with its caller's reference and must be released like a
    // good one.
    EXPECT_EQ(m_manager->Release(entry), 1);
    EXPECT_EQ(GetHeap(kHeapSystem)->GetFreeSize(), systemFree);  // the delegate went too

    // A read that cannot even start gives no entry.
    EXPECT_EQ(m_manager->AcquireAsync("host0:/never.bin", m_heap, false), nullptr);
    EXPECT_EQ(m_manager->Find("never.bin"), nullptr);
}

TEST_F(FileDataManagerTest, TheSmallFileCacheServesAndKeepsAsynchronousReads)
{
    const auto bytes = Bytes(3000, 3);
    WriteHostFile("ChrAct2/c0100.ca2", bytes);

    CFileDataResource* read = m_manager->AcquireAsync("host0:/ChrAct2/c0100.ca2", m_heap, true);
    ASSERT_NE(read, nullptr);
    // With the last argument true, the entry keeps a copy of the path until the read is done,
    // since the contents go into the small-file cache under that path.
    EXPECT_TRUE(read->HasPathCopy());
    PollUntilFinished(read);
    ASSERT_TRUE(Holds(read, bytes));
    const uint8_t* cached = nullptr;
    EXPECT_EQ(FileCacheFind("host0:/ChrAct2/c0100.ca2", &cached), 3000);  // stored under its path
    // The last release takes the entry out of the manager, so the next request cannot simply share
    // it and has to be served from the small-file cache.
    EXPECT_EQ(m_manager->Release(read), 1);

    CFileDataResource* hit = m_manager->AcquireAsync("host0:/ChrAct2/c0100.ca2", m_heap, true);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsFinished());  // at once, no request
    EXPECT_EQ(hit->GetRequest(), 0u);
    EXPECT_TRUE(hit->IsLoaded());
    EXPECT_TRUE(Holds(hit, bytes));
    m_manager->Release(hit);
}

TEST_F(FileDataManagerTest, DroppedDataLeavesTheEntryCachedWithoutContents)
{
    const auto bytes = Bytes(4000, 4);
    WriteHostFile("tex/logo.gim", bytes);

    CFileDataResource* pending = m_manager->AcquireAsync("host0:/tex/logo.gim", m_heap, true);
    ASSERT_NE(pending, nullptr);
    pending->DropData();  // a read is pending: only the path copy goes
    EXPECT_FALSE(pending->HasPathCopy());
    EXPECT_TRUE(pending->HasReceivingBuffer());
    PollUntilFinished(pending);
    ASSERT_TRUE(Holds(pending, bytes));
    const uint8_t* cached = nullptr;
    // Without its path copy the finished read was not stored, so the lookup gives length 0,
    // although the entry itself received its data.
    EXPECT_EQ(FileCacheFind("host0:/tex/logo.gim", &cached), 0);

    pending->DropData();
    EXPECT_EQ(pending->GetData(), nullptr);
    // Dropping the data clears the pointer but keeps the size, so a nonzero size does not prove
    // that contents are there.
    EXPECT_EQ(pending->GetSize(), 4000);
    // The name is still cached, so the same entry comes back and the file is not read again; a
    // caller has to test GetData even after a successful Acquire.
    CFileDataResource* hit = m_manager->Acquire("host0:/tex/logo.gim", nullptr, false);
    EXPECT_EQ(hit, pending);
    EXPECT_EQ(hit->GetData(), nullptr);
    m_manager->Release(hit);
    m_manager->Release(pending);
}

TEST_F(FileDataManagerTest, AdoptedMemoryIsSharedAndACachedNameIgnoresNewMemory)
{
    // Comes from the heap that TearDown measures, so the test also fails if the adopting entry
    // does not free it.
    auto* owned = static_cast<uint8_t*>(AllocFromHeap(64, m_heap));
    ASSERT_NE(owned, nullptr);
    std::memset(owned, 0x11, 64);
    // Stack memory, passed with false as the last argument so that no entry tries to free it.
    uint8_t other[16] = {};

    CFileDataResource* entry = m_manager->Adopt("effect/sm0001.bnd", owned, 64, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetData(), owned);
    EXPECT_TRUE(entry->OwnsData());
    // Both paths end in sm0001.bnd, so the second call adds a reference and leaves the first block
    // of 64 bytes in place.
    CFileDataResource* hit = m_manager->Adopt("sm0001.bnd", other, 16, false);
    EXPECT_EQ(hit, entry);
    EXPECT_EQ(entry->GetRefCount(), 2);
    EXPECT_EQ(entry->GetData(), owned);
    EXPECT_EQ(m_manager->Adopt("empty.bnd", nullptr, 16, false), nullptr);

    // A path ending in a separator keys the empty name.
    CFileDataResource* unnamed = m_manager->Adopt("host0:/folder/", other, 16, false);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->GetName(), "");
    EXPECT_EQ(m_manager->Find(""), unnamed);
    m_manager->Release(unnamed);

    m_manager->Release(hit);
    EXPECT_EQ(m_manager->Release(entry), 1);  // frees the owned block
}

TEST_F(FileDataManagerTest, ReleasingAReadingEntryCancelsItsRead)
{
    // The fixture asks for three polls before a read is done, so the single service call below
    // leaves this one under way when the entry is released.
    WriteHostFile("big.bin", Bytes(200000, 5));
    const uint32_t systemFree = GetHeap(kHeapSystem)->GetFreeSize();
    CFileDataResource* entry = m_manager->AcquireAsync("host0:/big.bin", m_heap, false);
    ASSERT_NE(entry, nullptr);
    ServiceFiles();  // the read has begun
    ASSERT_FALSE(entry->IsFinished());
    EXPECT_EQ(m_manager->Release(entry), 1);
    RunLoader();  // nothing calls back into the destroyed entry
    EXPECT_EQ(GetHeap(kHeapSystem)->GetFreeSize(), systemFree);
    EXPECT_EQ(m_manager->Find("big.bin"), nullptr);
}

}  // namespace

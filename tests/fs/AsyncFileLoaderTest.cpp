/*
 * Drives the asynchronous file loader step by step and checks its two request rings, its staging
 * buffers, its integrity checks and its behaviour through failures, cancelling, suspend and a
 * drive that is not ready. Requests enter through the file manager's Enqueue and move on when
 * Service is called, while RunLoader carries them to the end. A LoadRecord filled by its callback
 * then shows the outcome. Requests without a destination get memory from the game resource heap,
 * which the test frees after a successful load.
 */
#include "FsTestSupport.h"

#include "foundation/memory/HeapBuffer.h"
#include "foundation/memory/HeapRegistry.h"
#include "fs/AesCipher.h"
#include "fs/AsyncFileLoader.h"
#include "platform/kernel/System.h"
#include "fs/IoDevice.h"
#include "fs/LoadRequest.h"
#include "loadcheck/LoadCheck.h"
#include "platform/umd/Umd.h"

#include <cstring>
#include <functional>

namespace {

using fstest::FileSystemTest;
using fstest::LoadRecord;
using fstest::NewRecorder;
namespace stdfs = std::filesystem;

// Each asynchronous job answers busy to five polls first: more than one
// step's three, so every wait of the loader spans two services.
class AsyncFileLoaderTest : public FileSystemTest
{
protected:
    int32_t PollsBeforeDone() const override { return 5; }

    CAsyncFileLoader& Loader() { return *GetFileManager().GetLoader(); }

    uint32_t Queue(const char* path, CLoadRequest request) { return GetFileManager().Enqueue(path, request); }

    // Makes a request for a whole file. No size is set, so the loader finds the length, and no
    // destination, so it allocates from the named heap. Ring 1 is the default queue and ring 0 the
    // urgent one. A null record leaves the callback empty for tests that attach their own.
    static CLoadRequest Whole(LoadRecord* record, int32_t ring = 1)
    {
        CLoadRequest request;
        request.callback = record != nullptr ? NewRecorder(record) : nullptr;
        request.heapId = kHeapGameResource;
        request.ring = ring;
        return request;
    }
};

TEST_F(AsyncFileLoaderTest, IdsStartAtTwoAndSkipZero)
{
    CLoadRequest request;
    // Queueing does not look for the file, so a missing one still gets an id and fails later, when
    // the loader runs.
    EXPECT_EQ(Queue("host0:/missing", request), 2u);
    EXPECT_EQ(Queue("host0:/missing", request), 3u);
    // The counter holds the last id given out. After 0xFFFFFFFE comes 0xFFFFFFFF, and the next
    // would wrap to 0, which Enqueue returns for a refusal, so it goes on to 1.
    Loader().SetIdCounter(0xFFFFFFFEu);
    EXPECT_EQ(Queue("host0:/missing", request), 0xFFFFFFFFu);
    EXPECT_EQ(Queue("host0:/missing", request), 1u);
    RunLoader();
}

TEST_F(AsyncFileLoaderTest, AFullRingSpillsIntoTheUrgentOneThenRefuses)
{
    CLoadRequest request;
    // A ring holds 24 requests. Nothing is serviced between the calls, so none of them leaves its
    // ring.
    for (int i = 0; i < 24; ++i)
        ASSERT_NE(Queue("host0:/missing", request), 0u);
    EXPECT_EQ(Loader().Ring(1).Count(), 24u);
    ASSERT_NE(Queue("host0:/missing", request), 0u);
    EXPECT_EQ(Loader().Ring(0).Count(), 1u);
    // The 25th request asked for ring 1, and its own ring field has been changed to match where it
    // landed.
    EXPECT_EQ(Loader().Ring(0).At(0).request.ring, 0);
    // The loop starts at 1 because the spilled request already takes one place. After it both
    // rings are full, with 48 requests queued.
    for (int i = 1; i < 24; ++i)
        ASSERT_NE(Queue("host0:/missing", request), 0u);
    EXPECT_EQ(Queue("host0:/missing", request), 0u);
    request.ring = 0;
    EXPECT_EQ(Queue("host0:/missing", request), 0u);
    // A refused request leaves its callback to the caller: the device frees it.
    LoadRecord record;
    CSystemHeapBuffer buffer;
    WriteFile("host/a.bin", Pattern(10));
    // The file exists, so the full rings are what makes this return 0.
    EXPECT_EQ(GetFileManager().BeginLoad(buffer, "host0:/a.bin", NewRecorder(&record)), 0u);
    EXPECT_TRUE(record.deleted);
    RunLoader();
    EXPECT_FALSE(Loader().IsBusy());
}

TEST_F(AsyncFileLoaderTest, UrgentFirstButAStartedRequestRunsToItsEnd)
{
    WriteFile("host/a.bin", Pattern(100, 1));
    WriteFile("host/b.bin", Pattern(100, 2));
    std::vector<int> order;
    // Notes the order in which loads finish. It also frees the destination, since no LoadRecord
    // keeps the pointer for the test.
    struct COrderCallback : CLoadCallback
    {
        COrderCallback(std::vector<int>* order, int tag) : m_order(order), m_tag(tag) {}
        void OnLoaded(int32_t, const CLoadSlot& slot) override
        {
            m_order->push_back(m_tag);
            FreeToOwnerHeap(slot.request.destination);
        }
        std::vector<int>* m_order;
        int m_tag;
    };
    auto queue = [&](const char* path, int tag, int ring) {
        CLoadRequest request = Whole(nullptr, ring);
        request.callback = NewInHeap<COrderCallback>(kHeapSystem, &order, tag);
        return Queue(path, request);
    };
    queue("host0:/a.bin", 1, 1);
    queue("host0:/b.bin", 2, 0);
    // Neither request has started yet, so the urgent ring is served first although its request was
    // queued second.
    RunLoader();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));

    order.clear();
    queue("host0:/a.bin", 1, 1);
    GetFileManager().Service();  // the default request has started
    // State 0 means not started. Once the default request has left it, the urgent one has to wait
    // for it to finish.
    EXPECT_NE(Loader().Ring(1).At(0).state, 0);
    queue("host0:/b.bin", 2, 0);
    RunLoader();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(AsyncFileLoaderTest, ReadsThroughTwoStagingBuffersHalfABufferFirst)
{
    std::vector<uint8_t> bytes = Pattern(0x100000);
    WriteFile("host/big.bin", bytes);
    LoadRecord record;
    Queue("host0:/big.bin", Whole(&record));
    std::vector<int32_t> progress;
    void* a = nullptr;
    void* b = nullptr;
    bool sawTaken = false;
    // The bound of 1000 turns a stalled loader into a failed test instead of a hang.
    for (int i = 0; i < 1000 && Loader().IsBusy(); ++i) {
        GetFileManager().Service();
        // The service may have finished the request, and the ring then no longer holds it, so this
        // is asked again before the slot is read.
        if (!Loader().IsBusy())
            break;
        const CLoadSlot& slot = Loader().Ring(1).At(0);
        if (progress.empty() || progress.back() != slot.bytesRead)
            progress.push_back(slot.bytesRead);
        if (slot.state >= 9 && slot.state <= 10 && !sawTaken) {
            EXPECT_FALSE(GetFileManager().TakeStagingBuffers(&a, &b));  // held by the loader
            sawTaken = true;
        }
    }
    ASSERT_TRUE(sawTaken);
    ASSERT_EQ(record.status, kLoadStatusLoaded);
    ASSERT_EQ(record.result, 0);
    EXPECT_EQ(record.delivered, 0x100000);
    ASSERT_NE(record.destination, nullptr);
    EXPECT_EQ(std::memcmp(record.destination, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(FindOwnerHeap(record.destination), GetHeap(kHeapGameResource));
    FreeToOwnerHeap(record.destination);
    std::vector<int32_t> expected = {0};
    // After 0 the count goes to 0x10000 and then rises by 0x20000, through 0x30000 up to 0xF0000.
    // The remaining 0x10000 bytes complete the file.
    for (int32_t read = 0x10000; read < 0x100000; read += 0x20000)
        expected.push_back(read);
    // The slot may be retired before its final count is seen, so that value is left out of the
    // comparison.
    progress.erase(std::remove(progress.begin(), progress.end(), 0x100000), progress.end());
    EXPECT_EQ(progress, expected);
    ASSERT_TRUE(GetFileManager().TakeStagingBuffers(&a, &b));  // given back
    EXPECT_EQ(a, m_stagingA);
    GetFileManager().ReturnStagingBuffers();
}

TEST_F(AsyncFileLoaderTest, WaitsWhileTheStagingBuffersAreLentElsewhere)
{
    WriteFile("host/a.bin", Pattern(5000));
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_TRUE(GetFileManager().TakeStagingBuffers(&a, &b));
    LoadRecord record;
    Queue("host0:/a.bin", Whole(&record));
    // Fifty services are far more than this small file needs, so state 9 is where the request
    // waits for the buffers and not a step it happened to be passing.
    for (int i = 0; i < 50; ++i)
        GetFileManager().Service();
    EXPECT_EQ(Loader().Ring(1).At(0).state, 9);
    EXPECT_EQ(record.calls, 0);
    GetFileManager().ReturnStagingBuffers();
    RunLoader();
    EXPECT_EQ(record.status, kLoadStatusLoaded);
    FreeToOwnerHeap(record.destination);
}

// The keys the file manager hands the loader's checks.
class CheckedLoadTest : public AsyncFileLoaderTest
{
protected:
    void SetUp() override
    {
        AsyncFileLoaderTest::SetUp();
        for (int i = 0; i < 16; ++i) {
            m_cipherKey[i] = static_cast<uint8_t>(0x10 + i);
            m_iv[i] = static_cast<uint8_t>(0x80 + 3 * i);
        }
        m_digestKey = Pattern(64, 5);
        m_checkValue = Pattern(8, 6);
        // The two records point into the vectors, so the vectors must not be resized or reassigned
        // while the file manager uses them.
        m_digestRecord = {m_digestKey.data(), 64};
        m_checkRecord = {m_checkValue.data(), 8};
        m_cipher = NewInHeap<CAesCipher>(kHeapSystem, m_cipherKey);
        GetFileManager().SetDecipher(m_cipher);
        GetFileManager().SetDigestKey(&m_digestRecord);
        GetFileManager().SetCheckValue(&m_checkRecord);
    }
    void TearDown() override
    {
        // The cipher is taken back and deleted before the base fixture is torn down, in the
        // reverse order of SetUp.
        DeleteInHeap(GetFileManager().TakeDecipher());
        AsyncFileLoaderTest::TearDown();
    }

    uint8_t m_cipherKey[16];
    uint8_t m_iv[16];
    std::vector<uint8_t> m_digestKey;
    std::vector<uint8_t> m_checkValue;
    KeyRecord m_digestRecord;
    KeyRecord m_checkRecord;
    CAesCipher* m_cipher = nullptr;
};

struct CheckedCase
{
    const char* name;
    bool compressed;
    bool enciphered;
    uint32_t checks;     // kLoadCheckCrc | kLoadCheckHmac
    int32_t sizeAdjust;  // the request asks for this many bytes more than the data holds
    // This flag and the next spoil the expected values in the request and not the data, so the
    // bytes load normally and the comparison is what fails.
    bool spoilCrc;
    bool spoilDigest;
    // Damages the deflated bytes in the file itself.
    bool spoilStream;
    int32_t expectedResult;
};

// googletest finds this function through the argument's namespace, so it has to stay beside
// CheckedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CheckedCase& c, std::ostream* os) { *os << c.name; }

class CheckedLoadCaseTest : public CheckedLoadTest, public ::testing::WithParamInterface<CheckedCase>
{};

TEST_P(CheckedLoadCaseTest, ResultCodesAndTheFillOfAFailedCheck)
{
    const CheckedCase& c = GetParam();
    const int32_t seed = 1234;
    // 0x30030 bytes is a multiple of 16, which the enciphered case without compression relies on.
    // It is also 48 bytes more than the first two staging steps, 0x10000 and 0x20000, hold
    // together.
    std::vector<uint8_t> plain = Pattern(0x30000 + 48, 9);
    std::vector<uint8_t> stored = c.compressed ? loadcheck::Deflate(plain) : plain;
    // Bytes 2 to 39 are overwritten and the length is kept, so the stream breaks in its content
    // and not by ending early.
    if (c.spoilStream)
        std::fill(stored.begin() + 2, stored.begin() + 40, 0xFF);
    int32_t storedLength = static_cast<int32_t>(stored.size());
    if (c.enciphered) {
        stored = loadcheck::Encipher(m_cipherKey, m_iv, stored);
        // The enciphered file is 16 bytes longer than what counts as its stored data, so they are
        // taken off.
        storedLength = static_cast<int32_t>(stored.size()) - 16;
    }
    WriteFile("host/data.bin", stored);

    const int32_t size = static_cast<int32_t>(plain.size()) + c.sizeAdjust;
    // Sixteen zero bytes follow the part that the loader may write, and the last check of the test
    // looks at the first of them.
    std::vector<uint8_t> destination(static_cast<size_t>(size) + 16, 0);
    LoadRecord record;
    CLoadRequest request;
    request.callback = NewRecorder(&record);
    request.destination = destination.data();
    request.capacity = size;
    request.size = size;
    request.seed = seed;
    request.flags = c.checks | (c.enciphered ? kLoadDecipher : 0);
    // A stored size of -1 marks the data as not compressed.
    request.storedSize = c.compressed ? storedLength : -1;
    if (c.enciphered && !c.compressed)
        request.size = size;  // plain enciphered data: the padded stream holds exactly size bytes
    // Both expected values are made from the plain bytes and the seed, so the loader's checks have
    // to cover the data as it is after deciphering and inflating.
    request.expectedCrc = loadcheck::KeyedCrc(m_checkValue, seed, plain) ^ (c.spoilCrc ? 1u : 0u);
    std::vector<uint8_t> digest = loadcheck::KeyedDigest(m_digestKey, seed, plain);
    if (c.spoilDigest)
        digest[7] ^= 0x40;
    std::memcpy(request.expectedDigest, digest.data(), 20);
    ASSERT_NE(Queue("host0:/data.bin", request), 0u);
    RunLoader();

    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.result, c.expectedResult);
    if (c.expectedResult == 0) {
        EXPECT_EQ(record.status, kLoadStatusLoaded);
        EXPECT_EQ(std::memcmp(destination.data(), plain.data(), plain.size()), 0);
    } else {
        // The broken stream is expected to end with the same fill, although that case asks for no
        // check.
        EXPECT_EQ(record.status, kLoadStatusFailed);
        // Every failed check overwrites the request's bytes.
        for (int32_t i = 0; i < size; ++i)
            ASSERT_EQ(destination[static_cast<size_t>(i)], 0x7F) << i;
        EXPECT_EQ(destination[static_cast<size_t>(size)], 0);  // and nothing past them
    }
}

// The values follow the order of the struct's fields. The two ShortInflate rows ask for 196657
// bytes while the stream gives 196656. This counts as a failed check and not as a broken stream,
// which has its own result in the last row.
INSTANTIATE_TEST_SUITE_P(
    Loads, CheckedLoadCaseTest,
    ::testing::Values(
        CheckedCase{"PlainBothChecks", false, false, kLoadCheckCrc | kLoadCheckHmac, 0, false, false, false, 0},
        CheckedCase{"InflatedBothChecks", true, false, kLoadCheckCrc | kLoadCheckHmac, 0, false, false, false, 0},
        CheckedCase{"EncipheredInflated", true, true, kLoadCheckCrc | kLoadCheckHmac, 0, false, false, false, 0},
        CheckedCase{"EncipheredPlain", false, true, kLoadCheckCrc, 0, false, false, false, 0},
        CheckedCase{"CrcMismatch", true, false, kLoadCheckCrc, 0, true, false, false, kLoadResultCrc},
        CheckedCase{"DigestMismatch", false, false, kLoadCheckHmac, 0, false, true, false, kLoadResultHmac},
        CheckedCase{"ShortInflateFailsTheCrc", true, false, kLoadCheckCrc, 1, false, false, false, kLoadResultCrc},
        CheckedCase{"ShortInflateFailsTheDigest", true, false, kLoadCheckHmac, 1, false, false, false, kLoadResultHmac},
        CheckedCase{"BrokenStream", true, false, 0, 0, false, false, true, kLoadResultSink}),
    [](const ::testing::TestParamInfo<CheckedCase>& info) { return std::string(info.param.name); });

TEST_F(AsyncFileLoaderTest, PlatformAndDestinationFailures)
{
    WriteFile("host/empty.bin", {});
    WriteFile("host/a.bin", Pattern(100));
    struct Case
    {
        const char* path;
        // A std::function and not a plain pointer, because the case with the small buffer captures
        // a local.
        std::function<void(CLoadRequest&)> adjust;
        int32_t result;
        int32_t detail;
    };
    std::vector<uint8_t> small(10);
    // The detail carries the platform's error code for the missing file and is 0 in the other
    // rows. An empty file and offset 100 in a file of 100 bytes both leave nothing to read and
    // count as platform failures. A buffer of 10 bytes for 100, or no heap to allocate from, is a
    // destination failure.
    const Case cases[] = {
        {"host0:/missing.bin", [](CLoadRequest&) {}, kLoadResultPlatform, plat::kIoErrorNotFound},
        {"host0:/empty.bin", [](CLoadRequest&) {}, kLoadResultPlatform, 0},
        {"host0:/a.bin", [](CLoadRequest& r) { r.offset = 100; }, kLoadResultPlatform, 0},
        {"host0:/a.bin",
         [&](CLoadRequest& r) {
             r.destination = small.data();
             r.capacity = 10;
         },
         kLoadResultNoDestination, 0},
        {"host0:/a.bin", [](CLoadRequest& r) { r.heapId = kHeapNone; }, kLoadResultNoDestination, 0},
        {"host0:/a.bin", [](CLoadRequest& r) { r.size = 200; }, kLoadResultPlatform, 0},  // the file ends early
        {"host0:/a.bin",
         [](CLoadRequest& r) {
             r.flags = kLoadHandleGiven;
             r.handle = 40;
         },
         kLoadResultPlatform, 0},  // a given handle needs a given size
    };
    for (const Case& c : cases) {
        LoadRecord record;
        CLoadRequest request = Whole(&record);
        c.adjust(request);
        ASSERT_NE(Queue(c.path, request), 0u);
        RunLoader();
        EXPECT_EQ(record.calls, 1) << c.path;
        EXPECT_EQ(record.status, kLoadStatusFailed) << c.path;
        EXPECT_EQ(record.result, c.result) << c.path;
        EXPECT_EQ(record.detail, c.detail) << c.path;
        EXPECT_TRUE(record.deleted);
    }
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), 0u);  // failed loads free what the loader allocated
}

TEST_F(AsyncFileLoaderTest, ACancelledRequestWaitsForItsOpenThenClosesSilently)
{
    WriteFile("host/a.bin", Pattern(100));
    LoadRecord record;
    uint32_t id = Queue("host0:/a.bin", Whole(&record));
    GetFileManager().Service();  // the open is in flight
    const CLoadSlot& slot = Loader().Ring(1).At(0);
    EXPECT_EQ(slot.state, 1);
    // The handle is noted now, because the slot is gone by the time the test checks that it was
    // closed.
    int32_t handle = slot.handle;
    // 0 is not a request's id and id + 100 has not been given out, so both are turned down.
    EXPECT_FALSE(GetFileManager().CancelRequest(0));
    EXPECT_FALSE(GetFileManager().CancelRequest(id + 100));
    EXPECT_TRUE(GetFileManager().CancelRequest(id));
    // Cancelling deletes the callback at once, while the slot stays behind until its open has
    // finished. The callback is therefore not told of a result, and the call count stays 0.
    EXPECT_TRUE(record.deleted);
    EXPECT_TRUE(Loader().IsBusy());  // still queued until its call is done
    RunLoader();
    EXPECT_EQ(record.calls, 0);
    EXPECT_NE(plat::IoClose(handle), 0);  // closed by the loader
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), 0u);
}

TEST_F(AsyncFileLoaderTest, NothingAdvancesWhileThePowerStateIsNotNormal)
{
    WriteFile("host/a.bin", Pattern(100));
    LoadRecord record;
    Queue("host0:/a.bin", Whole(&record));
    GetFileManager().Service();
    int32_t state = Loader().Ring(1).At(0).state;
    SetPowerSuspended();
    // Twenty services exceed the five busy polls of the open in flight, so the state would have
    // moved on if the loader were not held.
    for (int i = 0; i < 20; ++i)
        GetFileManager().Service();
    EXPECT_EQ(Loader().Ring(1).At(0).state, state);
    EXPECT_EQ(record.calls, 0);
    SetPowerNormal();
    RunLoader();
    EXPECT_EQ(record.status, kLoadStatusLoaded);
    FreeToOwnerHeap(record.destination);
}

TEST_F(AsyncFileLoaderTest, DiscRequestsRotateUntilTheDriveIsReady)
{
    stdfs::create_directories(m_base / "disc/PSP_GAME/USRDIR");
    WriteFile("disc/a.bin", Pattern(100, 1));
    WriteFile("disc/b.bin", Pattern(100, 2));
    ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));  // in the drive, not activated
    LoadRecord first;
    LoadRecord second;
    uint32_t idA = Queue("disc0:/a.bin", Whole(&first));
    uint32_t idB = Queue("disc0:/b.bin", Whole(&second));
    // One service finds the drive not ready and moves the front request behind the other without
    // starting it.
    GetFileManager().Service();
    EXPECT_EQ(GetFileManager().GetUmdDriveState(), CFileManager::kUmdPresent);  // the watcher's report
    EXPECT_EQ(Loader().Ring(1).At(0).id, idB);                                  // a went to the back
    EXPECT_EQ(Loader().Ring(1).At(1).id, idA);
    for (int i = 0; i < 9; ++i)
        GetFileManager().Service();
    // After ten services neither request has been opened and neither has failed, so a drive that
    // is not ready is waited for and not reported.
    EXPECT_EQ(Loader().Ring(1).At(0).state, 0);
    EXPECT_EQ(first.calls + second.calls, 0);
    // Activating the drive is enough here: the new state is picked up while the loader runs,
    // without a call to set it.
    ASSERT_GE(plat::UmdActivate(1, "disc0:"), 0);
    RunLoader();
    EXPECT_EQ(GetFileManager().GetUmdDriveState(), CFileManager::kUmdReady);
    EXPECT_EQ(first.status, kLoadStatusLoaded);
    EXPECT_EQ(second.status, kLoadStatusLoaded);
    ASSERT_NE(second.destination, nullptr);
    EXPECT_EQ(std::memcmp(second.destination, Pattern(100, 2).data(), 100), 0);
    FreeToOwnerHeap(first.destination);
    FreeToOwnerHeap(second.destination);
    plat::UmdReset();
}

TEST_F(AsyncFileLoaderTest, DriveReportsApplyTheirBitsInOrder)
{
    CFileManager& files = GetFileManager();
    // The bits are applied from low to high and the last one decides. 0x02 | 0x10 passes through
    // present and ends at initialised, and 0x01 | 0x20 ends at ready although 0x01 alone gives
    // none.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x01, CFileManager::kUmdNone},
        {0x02, CFileManager::kUmdPresent},
        {0x02 | 0x08, CFileManager::kUmdInitialising},
        {0x02 | 0x10, CFileManager::kUmdInitialised},
        {0x02 | 0x20, CFileManager::kUmdReady},
        {0x01 | 0x20, CFileManager::kUmdReady},
    };
    for (const auto& [bits, state] : cases) {
        files.ApplyUmdReport(bits, false);
        EXPECT_EQ(files.GetUmdDriveState(), state) << bits;
    }
    // 0x04 is the "changed" bit. With false it is applied before 0x20, so ready stands. With true
    // it comes after, and the state falls back to none.
    files.ApplyUmdReport(0x04 | 0x20, false);
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);
    files.ApplyUmdReport(0x04 | 0x20, true);  // read directly: "changed" comes last
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdNone);
}

// Retries twice, then gives up.
class CRetryingDevice : public CIoDevice
{
public:
    CRetryingDevice() : CIoDevice("retry:", "host0:") {}
    // Called for a failed request that has kLoadRetry set, before a failure is reported. The
    // device ends the retries by clearing that flag in the slot's own request. The comparison is
    // with exactly 2, so the count has to be set back to 0 before the device serves another
    // request.
    void PrepareRetry(CLoadSlot& slot) override
    {
        ++m_retries;
        m_lastResult = slot.result;
        if (m_retries == 2)
            slot.request.flags &= ~kLoadRetry;
    }
    int32_t m_lastResult = 0;
    int m_retries = 0;
};

TEST_F(AsyncFileLoaderTest, RetriesKeepTheIdUntilTheDeviceStops)
{
    CRetryingDevice* device = NewInHeap<CRetryingDevice>(kHeapSystem);
    GetFileManager().AddDevice(device, 0);
    LoadRecord record;
    CLoadRequest request = Whole(&record);
    request.flags = kLoadRetry;
    // The path begins with "host0:" and not with this device's own prefix, so this pointer is what
    // ties the request to the device.
    request.device = device;
    uint32_t id = Queue("host0:/missing.bin", request);
    for (int i = 0; i < 100 && device->m_retries == 0; ++i)
        GetFileManager().Service();
    ASSERT_EQ(device->m_retries, 1);
    EXPECT_EQ(device->m_lastResult, kLoadResultPlatform);
    EXPECT_EQ(record.calls, 0);  // no failure while it will be retried
    ASSERT_TRUE(Loader().IsBusy());
    EXPECT_EQ(Loader().Ring(1).At(0).id, id);
    EXPECT_EQ(Loader().Ring(1).At(0).retryCount, 1);
    // Static, so that the handler below can reach it without a capture. It is cleared in case the
    // test is repeated in one process.
    static std::vector<std::string> s_faults;
    s_faults.clear();
    plat::SetFileFaultHandler([](const char* path, const char* what, bool fatal) {
        s_faults.push_back(std::string(path) + ": " + what + (fatal ? " (fatal)" : ""));
    });
    RunLoader();
    EXPECT_EQ(device->m_retries, 2);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.status, kLoadStatusFailed);
    // Once the retries are spent the file is named, once however often it fails.
    device->m_retries = 0;
    LoadRecord again;
    Queue("host0:/missing.bin", [&] {
        CLoadRequest r = Whole(&again);
        r.flags = kLoadRetry;
        r.device = device;
        return r;
    }());
    RunLoader();
    EXPECT_EQ(again.status, kLoadStatusFailed);
    plat::SetFileFaultHandler(nullptr);
    // Two requests for the same path have run out of retries since the handler was set, yet one
    // fault was reported.
    ASSERT_EQ(s_faults.size(), 1u);
    EXPECT_NE(s_faults[0].find("missing.bin"), std::string::npos) << s_faults[0];
    EXPECT_NE(s_faults[0].find("cannot be read after every retry"), std::string::npos) << s_faults[0];
}

TEST_F(AsyncFileLoaderTest, DrainEmptiesBothRings)
{
    WriteFile("host/a.bin", Pattern(3000));
    LoadRecord records[4];
    // i % 2 puts requests 0 and 2 into the urgent ring and 1 and 3 into the default one.
    for (int i = 0; i < 4; ++i)
        Queue("host0:/a.bin", Whole(&records[i], i % 2));
    // Drain carries the loader on until nothing is queued, so the test makes no Service or
    // RunLoader call of its own.
    GetFileManager().Drain();
    EXPECT_FALSE(Loader().IsBusy());
    for (LoadRecord& record : records) {
        EXPECT_EQ(record.status, kLoadStatusLoaded);
        FreeToOwnerHeap(record.destination);
    }
}

}  // namespace

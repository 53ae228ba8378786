/*
 * Runs queued file requests as a state machine that starts one asynchronous platform call and
 * polls it in the following state. Service picks a ring and repeats StepRequest on its front slot
 * until the step has to wait, is done or defers. A slot goes through open, an optional size query,
 * seek, alternating reads and feeds, and close; failures after the open also go through close. The
 * staging buffers and m_stagingIndex are shared by all requests, which works because a started
 * slot stays the chosen one until it ends.
 */
#include "fs/AsyncFileLoader.h"

#include "platform/kernel/System.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/system/SystemCallbacks.h"
#include "fs/Cipher.h"
#include "fs/FileDevice.h"
#include "fs/FileManager.h"
#include "fs/LoadCallback.h"
#include "fs/LoadSinkInflate.h"
#include "fs/LoadSinkPlain.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kSectorSize = 2048;

// Each wait state polls the call started by the state before it. PickRing takes any value other
// than kStateOpen to mean that the request has started.
enum : int32_t {
    kStateOpen = 0,
    kStateWaitOpen = 1,
    kStateWaitSize = 2,
    kStateSeek = 3,
    kStateWaitSeek = 4,
    kStateRead = 9,
    kStateWaitRead = 10,
    kStateClose = 13,
    kStateWaitClose = 14,
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Rounds up to a whole number of units: 5000 with unit 2048 gives 6144. A unit of 1 or less leaves
// the value alone.
int32_t RoundUp(int32_t value, int32_t unit) { return unit <= 1 ? value : (value + unit - 1) / unit * unit; }

// Bytes per platform unit. Slots in sector units seek, read and get results in sectors, while the
// request's sizes and offsets stay in bytes.
int32_t Unit(const CLoadSlot& slot) { return (slot.loaderFlags & kSlotSectorUnits) ? kSectorSize : 1; }

// The first byte is the lowest: 78 56 34 12 gives 0x12345678.
uint32_t LittleEndianWord(const uint8_t bytes[4])
{
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

}  // namespace

CAsyncFileLoader::CAsyncFileLoader(CFileManager& fileManager) : m_fileManager(fileManager) {}

CAsyncFileLoader::~CAsyncFileLoader()
{
    for (CLoadRing& ring : m_rings) {
        while (!ring.IsEmpty()) {
            CLoadSlot& slot = ring.At(0);
            if (slot.id != 0)
                Cancel(slot.id);
            // Only handles the loader opened itself are closed; a given handle belongs to the
            // device that supplied it.
            if (slot.handle >= 0 && !(slot.request.flags & kLoadHandleGiven))
                plat::IoClose(slot.handle);
            FinishSlot(slot);
            ring.PopFront();
        }
    }
}

uint32_t CAsyncFileLoader::Enqueue(const char* path, const CLoadRequest& request, uint32_t id, uint16_t retryCount)
{
    // Any nonzero ring counts as the default ring 1. When it is full the request moves to ring 0,
    // and when that is full too, nothing is queued.
    int32_t ring = (request.ring == 0) ? 0 : 1;
    while (ring >= 0 && m_rings[ring].IsFull())
        --ring;
    if (ring < 0)
        return 0;
    // A retry passes its old id, so the id the caller holds can still cancel the request. New ids
    // skip 0 on wraparound, since 0 means no request.
    if (id == 0) {
        ++m_nextId;
        if (m_nextId == 0)
            ++m_nextId;
        id = m_nextId;
    }
    // A retry also starts from a new slot: only the request, path, id and retry count carry over,
    // not read progress or the sink.
    CLoadSlot slot;
    slot.request = request;
    slot.request.ring = ring;
    // A destination supplied by the caller must not be freed here, and kHeapNone makes
    // ReleaseDestination skip it.
    if (slot.request.destination != nullptr)
        slot.request.heapId = kHeapNone;
    std::snprintf(slot.path, sizeof(slot.path), "%s", path != nullptr ? path : "");
    slot.state = kStateOpen;
    slot.id = id;
    slot.retryCount = retryCount;
    // Only the bare device name, with nothing after the colon, selects sector units.
    if (std::strcmp(slot.path, "umd1:") == 0)
        slot.loaderFlags |= kSlotSectorUnits;
    m_rings[ring].Push(slot);
    return id;
}

// A started request comes first even if it is in ring 1 and an urgent one has since arrived in
// ring 0. Otherwise the lowest ring that holds anything wins; -1 means both are empty.
int32_t CAsyncFileLoader::PickRing() const
{
    for (int32_t i = 0; i < kRingCount; ++i) {
        if (!m_rings[i].IsEmpty() && m_rings[i].At(0).state != kStateOpen)
            return i;
    }
    for (int32_t i = 0; i < kRingCount; ++i) {
        if (!m_rings[i].IsEmpty())
            return i;
    }
    return -1;
}

void CAsyncFileLoader::Service()
{
    int32_t ringIndex = PickRing();
    if (ringIndex < 0)
        return;
    CLoadRing& ring = m_rings[ringIndex];
    int32_t step = kStepWait;
    bool stepped = false;
    // The power state is checked before every step, so one call may run several steps but stops
    // between them once power is no longer normal. The slot then keeps its state for a later call.
    while (GetSystemCallbacks().GetPowerState() == kPowerStateNormal) {
        step = StepRequest(ring.At(0));
        stepped = true;
        PollSystemCallbacks();
        if (step != kStepAgain)
            break;
    }
    if (!stepped)
        return;
    if (step == kStepDone) {
        // The slot is copied because popping gives up its place in the ring; that place is then
        // there for the retry.
        CLoadSlot done = ring.At(0);
        ring.PopFront();
        if (done.request.flags & kLoadRetry) {
            // No limit here: the device decides, by clearing the retry bit.
            if (done.request.device != nullptr)
                done.request.device->PrepareRetry(done);
            std::fprintf(stderr, "loader: retrying %s (%u)\n", done.path, unsigned{done.retryCount} + 1u);
            // The callback travels with the retry, so it is deleted only if the request cannot be
            // queued again.
            if (Enqueue(done.path, done.request, done.id, static_cast<uint16_t>(done.retryCount + 1)) == 0)
                DeleteInHeap(done.request.callback);
        } else {
            DeleteInHeap(done.request.callback);
        }
    } else if (step == kStepDefer) {
        // A deferred request is still in its open state and holds no handle, so it can go to the
        // back and let others in its ring run.
        CLoadSlot deferred = ring.At(0);
        ring.PopFront();
        ring.Push(deferred);
    }
}

bool CAsyncFileLoader::IsBusy() const
{
    for (const CLoadRing& ring : m_rings) {
        if (!ring.IsEmpty())
            return true;
    }
    return false;
}

bool CAsyncFileLoader::Cancel(uint32_t id)
{
    if (id == 0)
        return false;
    for (CLoadRing& ring : m_rings) {
        for (uint32_t i = 0; i < ring.Count(); ++i) {
            CLoadSlot& slot = ring.At(i);
            if (slot.id != id)
                continue;
            DeleteInHeap(slot.request.callback);
            // With the callback gone, the retry bit cleared and the id at 0, the slot can no
            // longer notify, be queued again or be found by a second Cancel. StepRequest sees
            // kSlotCancelled once any outstanding call has ended, and closes the file.
            slot.request.callback = nullptr;
            slot.request.flags &= ~kLoadRetry;
            slot.id = 0;
            if (slot.sink != nullptr)
                slot.sink->Finish();
            slot.loaderFlags |= kSlotCancelled;
            ReleaseDestination(slot);
            return true;
        }
    }
    return false;
}

// Service takes no steps while power is not normal, so this keeps sleeping until power returns and
// the rings empty.
void CAsyncFileLoader::Drain()
{
    while (IsBusy()) {
        plat::DelayThread(1000);
        Service();
    }
}

void CAsyncFileLoader::RetargetHandle(int32_t handle, CFileDevice* device)
{
    for (CLoadRing& ring : m_rings) {
        for (uint32_t i = 0; i < ring.Count(); ++i) {
            // Only the request's handle changes. A slot already past its open state works on with
            // the copy in slot.handle and picks up the new one if it is retried.
            if (ring.At(i).request.device == device)
                ring.At(i).request.handle = handle;
        }
    }
}

// Polls up to three times, waiting before the second and third. A result still at 1 makes the step
// return kStepWait, and the same state polls again on the next Service.
int32_t CAsyncFileLoader::PollAsync(int32_t handle, int64_t* result)
{
    int32_t polled = 1;
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            plat::IoDelayUntilAsyncDone(handle, 100);
        polled = plat::IoPollAsync(handle, result);
        if (polled != 1)
            break;
    }
    return polled;
}

// Failures stay silent while the retry bit is set, so the callback hears only the final outcome. A
// request that failed without ever being retried reaches its callback without a fault report.
void CAsyncFileLoader::Notify(CLoadSlot& slot, int32_t status)
{
    if (slot.request.callback == nullptr)
        return;
    if (status == kLoadStatusFailed && (slot.request.flags & kLoadRetry))
        return;  // it will be retried
    if (status == kLoadStatusFailed && slot.retryCount > 0) {
        // The retries are spent: the file is named once, and its caller goes
        // on without it (or reports that it cannot).
        CString256 name;
        if (slot.request.device == nullptr || !slot.request.device->NameRequest(slot, name))
            name.Format("%s (entry %d)", slot.path, slot.request.entryId);
        plat::ReportFileFault(name.Data(),
                              slot.result == kLoadResultSink ? "cannot be unpacked after every retry"
                              : slot.result == kLoadResultCrc || slot.result == kLoadResultHmac
                                  ? "fails its check after every retry"
                                  : "cannot be read after every retry",
                              false);
    }
    slot.request.callback->OnLoaded(status, slot);
}

void CAsyncFileLoader::Fail(CLoadSlot& slot, int32_t code, int32_t detail)
{
    slot.result = code;
    slot.detail = detail;
    if (slot.request.destination != nullptr &&
        (code == kLoadResultSink || code == kLoadResultCrc || code == kLoadResultHmac)) {
        // After a failed unpack or check the destination may hold partial or wrong bytes, so they
        // are overwritten. The smaller of size and capacity keeps the fill inside the buffer: size
        // 3000 in a capacity of 4096 fills 3000 bytes.
        int32_t fill = std::min(slot.request.size, slot.request.capacity);
        if (fill > 0)
            std::memset(slot.request.destination, 0x7F, static_cast<size_t>(fill));
    }
    if (!(slot.loaderFlags & kSlotCancelled))
        Notify(slot, kLoadStatusFailed);
}

// Returning kStepWait ends the current Service call, so the close starts on the next one.
int32_t CAsyncFileLoader::FailAndClose(CLoadSlot& slot, int32_t code, int32_t detail)
{
    Fail(slot, code, detail);
    slot.state = kStateClose;
    return kStepWait;
}

int32_t CAsyncFileLoader::CloseNow(CLoadSlot& slot)
{
    slot.state = kStateClose;
    return kStepAgain;
}

// Frees only memory the loader allocated from a heap. The pointer and capacity are reset while
// heapId stays, so a retry allocates again in its seek state.
void CAsyncFileLoader::ReleaseDestination(CLoadSlot& slot)
{
    if (slot.request.heapId == kHeapNone || slot.request.destination == nullptr)
        return;
    FreeToOwnerHeap(slot.request.destination);
    slot.request.destination = nullptr;
    slot.request.capacity = 0;
}

// Common end of every slot that got as far as closing. After a successful load the destination is
// already null here, so the callback owner's data is not freed.
void CAsyncFileLoader::FinishSlot(CLoadSlot& slot)
{
    DeleteInHeap(slot.sink);
    slot.sink = nullptr;
    ReturnStaging();
    ReleaseDestination(slot);
}

bool CAsyncFileLoader::TakeStaging()
{
    // Held from the first chunk of a request to its end.
    if (m_stagingSize > 0)
        return true;
    void* a = nullptr;
    void* b = nullptr;
    if (!m_fileManager.TakeStagingBuffers(&a, &b))
        return false;
    m_staging[0] = static_cast<uint8_t*>(a);
    m_staging[1] = static_cast<uint8_t*>(b);
    m_stagingSize = m_fileManager.GetStagingSize();
    m_stagingIndex = 0;
    return true;
}

void CAsyncFileLoader::ReturnStaging()
{
    // Requests that end before their first read hold no buffers, and nothing is returned for them.
    if (m_stagingSize <= 0 && m_staging[0] == nullptr)
        return;
    m_fileManager.ReturnStagingBuffers();
    m_staging[0] = nullptr;
    m_staging[1] = nullptr;
    m_stagingSize = 0;
}

// Advances one slot by one state. kStepAgain runs the next state at once, kStepWait leaves the
// slot for a later Service, kStepDone removes it and kStepDefer moves it to the back. Cancellation
// is acted on in the wait states only after the poll stops reporting busy, so no close is issued
// over a pending call.
int32_t CAsyncFileLoader::StepRequest(CLoadSlot& slot)
{
    CLoadRequest& request = slot.request;
    const bool cancelled = (slot.loaderFlags & kSlotCancelled) != 0;
    const bool handleGiven = (request.flags & kLoadHandleGiven) != 0;
    const int32_t unit = Unit(slot);
    int64_t result = 0;

    switch (slot.state) {
    case kStateOpen: {
        if (cancelled)
            return kStepDone;
        // Checked before anything is opened, so a drive that is not ready costs the request only
        // its turn, not a retry.
        if ((StartsWith(slot.path, "disc0:") || StartsWith(slot.path, "umd1:")) &&
            m_fileManager.GetUmdDriveState() != CFileManager::kUmdReady)
            return kStepDefer;
        if (handleGiven) {
            slot.handle = request.handle;
        } else {
            int32_t handle = plat::IoOpenAsync(slot.path, plat::kIoReadOnly, 0777);
            if (handle < 0) {
                // Nothing is open yet, so a failure here ends the request directly instead of
                // going through close.
                Fail(slot, kLoadResultPlatform, handle);
                return kStepDone;
            }
            slot.handle = handle;
        }
        slot.state = kStateWaitOpen;
        return kStepAgain;
    }
    case kStateWaitOpen: {
        if (!handleGiven) {
            int32_t polled = PollAsync(slot.handle, &result);
            if (polled == 1)
                return kStepWait;
            if (polled < 0 || result < 0) {
                // The open itself failed, so there is no handle to close.
                slot.handle = -1;
                Fail(slot, kLoadResultPlatform, polled < 0 ? polled : static_cast<int32_t>(result));
                return kStepDone;
            }
        }
        if (cancelled) {
            slot.state = kStateClose;
            return kStepWait;
        }
        // A known size skips the size query. A size of 0 means from the offset to the end of the
        // file, which is found by seeking to the end.
        if (request.size > 0) {
            slot.state = kStateSeek;
            return kStepAgain;
        }
        if (handleGiven) {
            // A request that brings its handle must give its size; asking the
            // shared handle for its end would leave a call pending on it.
            return FailAndClose(slot, kLoadResultPlatform, 0);
        }
        int32_t started = plat::IoLseekAsync(slot.handle, 0, plat::kIoSeekEnd);
        if (started < 0)
            return FailAndClose(slot, kLoadResultPlatform, started);
        slot.state = kStateWaitSize;
        return kStepAgain;
    }
    case kStateWaitSize: {
        int32_t polled = PollAsync(slot.handle, &result);
        if (polled == 1)
            return kStepWait;
        if (cancelled)
            return CloseNow(slot);
        // The product is 64-bit, so a size beyond int32_t is caught before the cast: 1048576
        // sectors are 2147483648 bytes, one too many. An empty or oversized file fails with detail
        // 0, a platform error with its own code.
        if (polled < 0 || result <= 0 || result * unit > std::numeric_limits<int32_t>::max())
            return FailAndClose(slot, kLoadResultPlatform,
                                polled < 0 ? polled : static_cast<int32_t>(std::min<int64_t>(result, 0)));
        slot.fileSize = static_cast<int32_t>(result * unit);
        // A file of 10000 bytes read from offset 4000 leaves 6000.
        request.size = slot.fileSize - request.offset;
        if (request.size <= 0)
            return FailAndClose(slot, kLoadResultPlatform, 0);
        slot.state = kStateSeek;
        return kStepAgain;
    }
    case kStateSeek: {
        if (cancelled)
            return CloseNow(slot);
        // Memory is taken only once the size is known. A caller's own buffer skips this but must
        // still pass the capacity check below.
        if (request.destination == nullptr && request.heapId != kHeapNone) {
            request.destination =
                static_cast<uint8_t*>(AllocFromHeap(static_cast<size_t>(request.size), request.heapId));
            if (request.destination != nullptr)
                request.capacity = request.size;
        }
        if (request.destination == nullptr || request.capacity < request.size)
            return FailAndClose(slot, kLoadResultNoDestination, 0);
        // In sector units the offset has to be a multiple of 2048, since the division drops any
        // remainder: 6144 seeks to sector 3.
        int32_t started = plat::IoLseekAsync(slot.handle, request.offset / unit, plat::kIoSeekSet);
        if (started != 0)
            return FailAndClose(slot, kLoadResultPlatform, started);
        slot.state = kStateWaitSeek;
        return kStepAgain;
    }
    case kStateWaitSeek: {
        int32_t polled = PollAsync(slot.handle, &result);
        if (polled == 1)
            return kStepWait;
        if (cancelled)
            return CloseNow(slot);
        if (polled < 0 || result < 0)
            return FailAndClose(slot, kLoadResultPlatform, polled < 0 ? polled : static_cast<int32_t>(result));
        // The seek's result is the new position in the same units; any other position would read
        // the wrong data.
        if (result != request.offset / unit)
            return FailAndClose(slot, kLoadResultPlatform, 0);
        CCipher* cipher = (request.flags & kLoadDecipher) ? m_fileManager.GetDecipher() : nullptr;
        // A storedSize above 0 marks compressed data: that many bytes are read from the file,
        // while request.size is the unpacked length the sink may write.
        if (request.storedSize > 0) {
            slot.total = request.storedSize;
            slot.sink = NewInHeap<CLoadSinkInflate>(kHeapSystem, request.destination, request.size, cipher);
        } else {
            slot.total = request.size;
            slot.sink = NewInHeap<CLoadSinkPlain>(kHeapSystem, request.destination, request.size, cipher);
        }
        if (slot.sink == nullptr)
            return FailAndClose(slot, kLoadResultSink, 0);
        // Both checks are switched on before the first Feed, so that they cover the data from its
        // start.
        if (request.flags & kLoadCheckCrc)
            slot.sink->EnableCrc(true, m_fileManager.GetCheckValue(), request.seed);
        if (request.flags & kLoadCheckHmac)
            slot.sink->EnableHmac(true, m_fileManager.GetDigestKey(), request.seed);
        // The cipher's header is stored with the data, so it counts towards the bytes to read.
        if (cipher != nullptr)
            slot.total += cipher->HeaderSize();
        slot.state = kStateRead;
        return kStepAgain;
    }
    case kStateRead: {
        if (cancelled)
            return CloseNow(slot);
        // If the file manager cannot lend its buffers now, the slot stays in this state and asks
        // again on the next Service.
        if (!TakeStaging())
            return kStepWait;
        // Two units at least, so that half a buffer still holds a whole sector.
        if (m_staging[0] == nullptr || m_staging[1] == nullptr || m_stagingSize < 2 * unit)
            return FailAndClose(slot, kLoadResultPlatform, 0);
        const int32_t blockSize = std::max(slot.sink->BlockSize(), 1);
        const int32_t remaining = RoundUp(slot.total - slot.bytesRead, blockSize);
        const int32_t half = m_stagingSize / 2;
        int32_t chunk;
        // With buffers of 65536 bytes, 150000 bytes are read as 32768, 65536, 32768 and 18928:
        // half a buffer first, full ones while more than a full one remains, then the tail in
        // pieces of at most half.
        if (slot.bytesRead == 0)
            chunk = std::min(remaining, half);
        else if (remaining > m_stagingSize)
            chunk = m_stagingSize;
        else
            chunk = std::min(remaining, half);
        // The length must be whole units because the platform is given chunk / unit; the limit
        // keeps the rounded length inside the buffer.
        chunk = std::min(RoundUp(chunk, unit), m_stagingSize);
        int32_t started =
            plat::IoReadAsync(slot.handle, m_staging[m_stagingIndex], static_cast<uint32_t>(chunk / unit));
        if (started != 0)
            return FailAndClose(slot, kLoadResultPlatform, started);
        slot.state = kStateWaitRead;
        return kStepAgain;
    }
    case kStateWaitRead: {
        // While the previous chunk still has bytes to pump, poll without
        // sleeping: its decoding overlaps the read instead of following it.
        const bool pending = slot.sink != nullptr && slot.sink->PendingLength() > 0;
        int32_t polled = pending ? plat::IoPollAsync(slot.handle, &result) : PollAsync(slot.handle, &result);
        // Runs on every pass, even while the read is still busy, so the previous chunk keeps being
        // decoded between polls.
        if (slot.sink != nullptr)
            slot.sink->Pump();
        if (polled == 1)
            return kStepWait;
        if (cancelled)
            return CloseNow(slot);
        // A result of 0 means the file ended before slot.total bytes had arrived, which counts as
        // a failure.
        if (polled < 0 || result <= 0)
            return FailAndClose(slot, kLoadResultPlatform, polled < 0 ? polled : static_cast<int32_t>(result));
        const int32_t blockSize = std::max(slot.sink->BlockSize(), 1);
        const int32_t got = static_cast<int32_t>(result) * unit;
        // Keeps the rest of the last sector away from the sink. With 5000 bytes left, three
        // sectors bring 6144; only 5000 count, rounded up to 5008 for a block size of 16.
        const int32_t chunk = std::min(RoundUp(std::min(got, slot.total - slot.bytesRead), blockSize), m_stagingSize);
        // Counts whole sectors read, so it may end above slot.total, which is why the test below
        // is for less than.
        slot.bytesRead += got;
        int32_t fed = slot.sink->Feed(m_staging[m_stagingIndex], chunk);
        // The next read goes into the other buffer, because the sink may still be working through
        // the chunk just fed.
        m_stagingIndex ^= 1;
        if (fed < 0)
            return FailAndClose(slot, kLoadResultSink, fed);
        if (slot.bytesRead < slot.total) {
            slot.state = kStateRead;
            return kStepAgain;
        }
        // The sink may still hold unprocessed input after the last Feed, so it is flushed before
        // its error, length and checksums are read.
        int32_t flushed = slot.sink->Flush();
        slot.sink->Finish();
        if (flushed < 0 || slot.sink->Error() < 0)
            return FailAndClose(slot, kLoadResultSink, flushed < 0 ? flushed : slot.sink->Error());
        slot.delivered = slot.sink->Produced();
        if (request.flags & kLoadCheckCrc) {
            uint8_t crc[4];
            slot.sink->GetCrc(crc);
            // A matching checksum is not enough: the sink must also have produced exactly
            // request.size bytes.
            if (LittleEndianWord(crc) != request.expectedCrc || slot.delivered != request.size)
                return FailAndClose(slot, kLoadResultCrc, -1);
        }
        if (request.flags & kLoadCheckHmac) {
            uint8_t digest[kSha1DigestSize];
            slot.sink->GetDigest(digest);
            if (std::memcmp(digest, request.expectedDigest, sizeof(digest)) != 0 || slot.delivered != request.size)
                return FailAndClose(slot, kLoadResultHmac, -1);
        }
        // The callback runs while the slot still holds the destination. Only afterwards is the
        // pointer cleared, which keeps FinishSlot from freeing it, and the cleared retry bit stops
        // Service from queueing the request again.
        Notify(slot, kLoadStatusLoaded);
        request.flags &= ~kLoadRetry;
        request.destination = nullptr;  // now the callback owner's
        request.heapId = kHeapNone;
        slot.state = kStateClose;
        return kStepAgain;
    }
    case kStateClose: {
        // A given handle is shared with the device's other requests, so it stays open.
        if (handleGiven) {
            FinishSlot(slot);
            return kStepDone;
        }
        int32_t started = plat::IoCloseAsync(slot.handle);
        if (started < 0) {
            FinishSlot(slot);
            return kStepDone;
        }
        slot.state = kStateWaitClose;
        return kStepAgain;
    }
    case kStateWaitClose: {
        int32_t polled = PollAsync(slot.handle, &result);
        if (polled == 1)
            return kStepWait;
        FinishSlot(slot);
        if (polled == 0 && result >= 0)
            slot.handle = -1;
        return kStepDone;
    }
    default:
        return kStepDone;
    }
}

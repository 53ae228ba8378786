/*
 * Builds the surroundings the file system tests share: heaps, a temporary folder tree mapped to
 * device names, an initialised file manager with staging buffers, and a callback that copies load
 * notices into a plain record. SetUp goes from the heaps up to the file manager, since each stage
 * allocates from or refers to an earlier one, and TearDown starts at the file manager and destroys
 * the heaps late. Derived fixtures vary the set-up through two virtual functions. The record
 * belongs to the test and must outlive the callback that writes to it.
 */
#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/system/SystemCallbacks.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/memory/VolatileMemLock.h"
#include "fs/FileManager.h"
#include "fs/SmallFileCache.h"
#include "fs/LoadCallback.h"
#include "fs/LoadSlot.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Power.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fstest {

namespace stdfs = std::filesystem;

// The heaps the file system allocates from (system, temporary, game
// resource), a stick and a host folder, and an initialised file manager with
// its staging buffers. Asynchronous jobs finish after a set number of polls.
class FileSystemTest : public ::testing::Test
{
protected:
    // 0x20000 is 131072 bytes, so the two buffers take 256 KiB of the 2 MiB system heap.
    static constexpr int32_t kStagingSize = 0x20000;

    void SetUp() override
    {
        plat::IoReset();
        m_entries.Attach(m_storage, 16);
        m_config.AttachEntries(&m_entries);
        // The shifts give sizes in MiB (<< 20) and KiB (<< 10). All other heaps together ask for
        // about 19.3 MiB with the file cache, which stays below the 24 MiB given here.
        m_config.AddTypedHeap(255, kHeapTypeRoot, 24u << 20, 16, "root", 1);
        m_config.AddHeap(0, 2u << 20, 16, "system", 1);
        m_config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        m_config.AddHeap(2, 4096, 16, "unused", 1);
        m_config.AddHeap(3, 4096, 16, "unused", 1);
        m_config.AddHeap(4, 4096, 16, "unused", 1);
        m_config.AddTypedHeap(5, kHeapTypeResource, 16u << 20, 16, "game resource", 1);
        if (WithFileCache()) {
            // Small heaps fill ids 6 to 9 so that the cache heap gets id 10. The table then has 12
            // entries, and m_storage has room for 16.
            for (uint32_t id = 6; id < 10; ++id)
                m_config.AddHeap(id, 4096, 16, "unused", 1);
            m_config.AddHeap(10, 1u << 20, 16, "file cache", 1);
        }
        CHeapManager* manager = CreateHeapManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Build(m_config));
        if (WithFileCache()) {
            // The volatile memory is taken before the cache is created; TearDown goes the other
            // way and unlocks it after the cache is destroyed.
            AcquireVolatileMemory();
            ASSERT_TRUE(CreateFileCache());
            GetFileCache()->SetFrozen(false);
        }

        // mkdtemp writes the folder's unique name over the X characters, so this must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/lumitara-fs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        stdfs::create_directories(m_base / "stick" / "PSP");
        stdfs::create_directories(m_base / "host");
        plat::IoMapDevice("ms0:", (m_base / "stick").string());
        plat::IoMapDevice("host0:", (m_base / "host").string());
        // Called from SetUp and not from a constructor, so the virtual call reaches the derived
        // fixture's value.
        plat::IoSetAsyncPollsBeforeDone(PollsBeforeDone());

        CFileManager& files = GetFileManager();
        ASSERT_TRUE(files.Init(0));
        m_stagingA = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        m_stagingB = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        files.SetStagingBuffers(m_stagingA, m_stagingB, kStagingSize);
    }

    void TearDown() override
    {
        // The power state is held outside the fixture, so a test that suspended it must not leave
        // it that way for the next one.
        SetPowerNormal();
        CFileManager& files = GetFileManager();
        files.Shutdown();
        // The manager drops its pointers before the buffers are freed below, and the buffers are
        // freed while their heap still exists.
        files.SetStagingBuffers(nullptr, nullptr, -1);
        files.SetKeepAlive(nullptr);
        files.SetDecipher(nullptr);
        files.SetDigestKey(nullptr);
        files.SetCheckValue(nullptr);
        FreeToOwnerHeap(m_stagingA);
        FreeToOwnerHeap(m_stagingB);
        plat::CheckCallbacks();
        if (WithFileCache()) {
            DestroyFileCache();
            GetVolatileMemoryLock().Unlock();
        }
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }

    virtual int32_t PollsBeforeDone() const { return 0; }
    virtual bool WithFileCache() const { return false; }

    // Creates missing parent folders and replaces an existing file. The stream closes when the
    // function returns, so the bytes are in the file before the caller starts a load.
    void WriteFile(const stdfs::path& relative, const std::vector<uint8_t>& bytes)
    {
        stdfs::path path = m_base / relative;
        stdfs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

public:
    // Repeatable test bytes: the same seed gives the same sequence, and a shorter pattern is the
    // start of a longer one.
    static std::vector<uint8_t> Pattern(size_t size, uint32_t seed = 1)
    {
        std::vector<uint8_t> bytes(size);
        uint32_t state = seed;
        for (uint8_t& byte : bytes) {
            // Unsigned arithmetic wraps at 32 bits by definition. Bits 16 to 23 are used because
            // the low bits of such a generator repeat after very few steps. With seed 1 the first
            // state is 1103527590, which gives the byte 198.
            state = state * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(state >> 16);
        }
        return bytes;
    }

protected:
    static void SetPowerSuspended() { GetSystemCallbacks().DispatchPower(0, plat::kPowerSuspending, nullptr); }
    static void SetPowerNormal() { GetSystemCallbacks().DispatchPower(0, plat::kPowerResumeComplete, nullptr); }

    // Services the file manager until the loader is empty (bounded).
    static int32_t RunLoader(int32_t limit = 10000)
    {
        int32_t steps = 0;
        while (!GetFileManager().IsIdle() && steps < limit)
            ++steps;
        return steps;
    }

    stdfs::path m_base;
    void* m_stagingA = nullptr;
    void* m_stagingB = nullptr;

private:
    // Backing array for m_entries, which m_config uses in turn, so all three are members and live
    // as long as the test.
    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

// Records every notice; counts its own deletion.
struct LoadRecord
{
    int32_t calls = 0;
    int32_t status = 0;
    int32_t result = 0;
    int32_t detail = 0;
    int32_t delivered = 0;
    uint8_t* destination = nullptr;
    bool deleted = false;
};

class CRecordingCallback : public CLoadCallback
{
public:
    explicit CRecordingCallback(LoadRecord* record) : m_record(record) {}
    // Lets a test tell a callback that was deleted from one that was merely called.
    ~CRecordingCallback() override { m_record->deleted = true; }
    void OnLoaded(int32_t status, const CLoadSlot& slot) override
    {
        // Counted, while the other fields are overwritten, so a repeated notice shows up and the
        // record keeps the latest values.
        ++m_record->calls;
        m_record->status = status;
        m_record->result = slot.result;
        m_record->detail = slot.detail;
        m_record->delivered = slot.delivered;
        m_record->destination = slot.request.destination;
    }

private:
    LoadRecord* m_record;
};

// Allocates from the system heap, so it works only after SetUp has built the heaps.
inline CLoadCallback* NewRecorder(LoadRecord* record) { return NewInHeap<CRecordingCallback>(kHeapSystem, record); }

}  // namespace fstest

/*
 * Gives each test its own heap tree, caches, host folder and file manager, and takes them down
 * again afterwards. A derived fixture calls this SetUp before its own work and this TearDown after
 * it, since whatever it allocates lives in these heaps. Sizes and the asynchronous delay come from
 * virtual methods that SetUp reads, so a fixture changes them by overriding.
 */
#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/memory/FixedVector.h"
#include "fs/FileManager.h"
#include "fs/InflatedDataCache.h"
#include "fs/SmallFileCache.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace restest {

namespace stdfs = std::filesystem;

// The heaps the resources use (system, temporary, game resource, the
// conversation heap and the file-cache heap), both caches, and a file
// manager serving "host0:" from a temporary folder. Asynchronous jobs finish
// after PollsBeforeDone polls.
class ResourceTest : public ::testing::Test
{
protected:
    // 131072 bytes for each of the two buffers, so together they take 256 KiB of the 2 MiB system
    // heap.
    static constexpr int32_t kStagingSize = 0x20000;

    void SetUp() override
    {
        plat::IoReset();
        m_entries.Attach(m_storage, 16);
        // Twelve of the 16 entries are used. With the default sizes the children take 2048 + 512 +
        // 12 + 8192 + 12 + 128 + 384 = 11288 KiB of the root's 24576, and an override that
        // enlarges a heap has to fit in the rest.
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 24u << 20, 16, "root", 1);
        m_config.AddHeap(0, 2u << 20, 16, "system", 1);
        m_config.AddHeap(1, 512u << 10, 16, "temporary", 1);
        for (uint32_t id = 2; id < 5; ++id)
            m_config.AddHeap(id, 4096, 16, "unused", 1);
        m_config.AddTypedHeap(5, kHeapTypeResource, GameResourceHeapSize(), 16, "game resource", 1);
        for (uint32_t id = 6; id < 9; ++id)
            m_config.AddHeap(id, 4096, 16, "unused", 1);
        m_config.AddHeap(9, ConversationHeapSize(), 16, "conversation", 1);
        m_config.AddTypedHeap(10, kHeapTypeVolatile, 393216, 128, "file cache", 1);
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        // Taken before the file cache is created and held until TearDown unlocks it, after that
        // cache is destroyed.
        AcquireVolatileMemory();
        ASSERT_TRUE(CreateFileCache());
        GetFileCache()->SetFrozen(false);
        ASSERT_TRUE(CreateResourceCache());

        // mkdtemp writes the unique name into this array, so it must be writable and not a pointer
        // to a literal. Runs side by side thus get separate folders.
        char pattern[] = "/tmp/lumitara-res-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        stdfs::create_directories(m_base / "host");
        stdfs::create_directories(m_base / "stick");
        plat::IoMapDevice("host0:", (m_base / "host").string());
        plat::IoMapDevice("ms0:", (m_base / "stick").string());
        plat::IoSetAsyncPollsBeforeDone(PollsBeforeDone());

        CFileManager& files = GetFileManager();
        ASSERT_TRUE(files.Init(0));
        m_stagingA = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        m_stagingB = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        files.SetStagingBuffers(m_stagingA, m_stagingB, kStagingSize);
    }

    void TearDown() override
    {
        CFileManager& files = GetFileManager();
        // The order matters: the file manager shuts down, then lets go of the staging buffers, and
        // only then are they freed, so it never holds a pointer to freed memory.
        files.Shutdown();
        files.SetStagingBuffers(nullptr, nullptr, -1);
        FreeToOwnerHeap(m_stagingA);
        FreeToOwnerHeap(m_stagingB);
        plat::CheckCallbacks();
        DestroyResourceCache();
        DestroyFileCache();
        GetVolatileMemoryLock().Unlock();
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }

    // These are read during SetUp and not in a constructor, so a derived fixture's override takes
    // effect.
    virtual int32_t PollsBeforeDone() const { return 0; }
    virtual uint32_t ConversationHeapSize() const { return 128u << 10; }
    virtual uint32_t GameResourceHeapSize() const { return 8u << 20; }

    // Writes bytes to host0:/<relative>.
    void WriteHostFile(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        // Missing folders are made on the way, so "sum/abc.bin" creates host/sum first. An
        // existing file is replaced.
        stdfs::path path = m_base / "host" / relative;
        stdfs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Services the file manager until the loader is empty (bounded).
    static int32_t RunLoader(int32_t limit = 10000)
    {
        // An idle loader gives 0. A result equal to limit means the wait was given up, and no
        // failure is reported for it.
        int32_t steps = 0;
        while (!GetFileManager().IsIdle() && steps < limit)
            ++steps;
        return steps;
    }

    // Open to derived tests so that they can change host files directly, for example to remove one
    // during a load.
    stdfs::path m_base;

private:
    void* m_stagingA = nullptr;
    void* m_stagingB = nullptr;
    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

}  // namespace restest

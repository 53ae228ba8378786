/*
 * Builds the engine surroundings the fuzz targets run in, once a process: heaps, caches, a
 * temporary folder mapped as devices, and the file manager. A target writes its input under the
 * mapped host folder and loads it by the device path it gets back. Heap use summed before and
 * after an input shows whether it kept memory, and the touch functions force reads of whatever a
 * lookup answered. The globals are filled by the one build and undone at exit.
 */
#include "FuzzEnvironment.h"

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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fuzzenv {

namespace {

constexpr int32_t kStagingSize = 0x20000;
// Ids 0 to 10, as configured in Build; a heap added there with a higher id is not counted until
// this grows. The root, id 255, is left out.
constexpr HeapId kHeapCount = 11;

std::string g_base;
std::string g_host;
// Volatile, so the compiler cannot drop the reads whose sum ends up here.
volatile uint32_t g_sink;

void* g_stagingA = nullptr;
void* g_stagingB = nullptr;

// At exit, in the order the engine's own shutdown takes: the file manager,
// the caches, the heaps (one lives in the volatile memory), the volatile
// memory, then the folder.
void TearDown()
{
    CFileManager& files = GetFileManager();
    files.Shutdown();
    // Takes the buffers away from the file manager before they are freed, so it is not left with
    // dangling pointers.
    files.SetStagingBuffers(nullptr, nullptr, -1);
    FreeToOwnerHeap(g_stagingA);
    FreeToOwnerHeap(g_stagingB);
    DestroyResourceCache();
    DestroyFileCache();
    if (CHeapManager* manager = GetHeapManager())
        manager->DestroyAll();
    DestroyHeapManager();
    GetVolatileMemoryLock().Unlock();
    plat::IoReset();
    std::error_code error;
    // The error-code form does not throw on a file system error, which at exit would end the
    // process.
    std::filesystem::remove_all(g_base, error);
}

void Build()
{
    // Static because the configuration points to the vector and the vector to this storage. 12 of
    // the 16 places are used: the root and ids 0 to 10.
    static HeapConfigEntry storage[16] = {};
    static CFixedVector<HeapConfigEntry> entries;
    static HeapConfig config{kHeapTypeStandard};
    plat::IoReset();
    entries.Attach(storage, 16);
    config.AttachEntries(&entries);
    config.AddTypedHeap(255, kHeapTypeRoot, 24u << 20, 16, "root", 1);
    config.AddHeap(0, 2u << 20, 16, "system", 1);
    config.AddHeap(1, 512u << 10, 16, "temporary", 1);
    for (uint32_t id = 2; id < 5; ++id)
        config.AddHeap(id, 4096, 16, "unused", 1);
    config.AddTypedHeap(5, kHeapTypeResource, 8u << 20, 16, "game resource", 1);
    for (uint32_t id = 6; id < 8; ++id)
        config.AddHeap(id, 4096, 16, "unused", 1);
    config.AddHeap(8, 128u << 10, 16, "animation unpacking", 1);
    config.AddHeap(9, 128u << 10, 16, "conversation", 1);
    config.AddTypedHeap(10, kHeapTypeVolatile, 393216, 128, "file cache", 1);
    if (CreateHeapManager() == nullptr || !GetHeapManager()->Build(config)) {
        std::fprintf(stderr, "fuzz: cannot build the heaps\n");
        std::abort();
    }
    AcquireVolatileMemory();
    if (!CreateFileCache() || !CreateResourceCache()) {
        std::fprintf(stderr, "fuzz: cannot make the caches\n");
        std::abort();
    }
    GetFileCache()->SetFrozen(false);

    const char* shm = "/dev/shm";
    // Shared memory is preferred, as every input writes a file and this keeps it off the disk.
    std::string pattern = std::string(std::filesystem::is_directory(shm) ? shm : "/tmp") + "/lumitara-fuzz-XXXXXX";
    // Replaces the X's in place, so afterwards the pattern holds the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz: cannot make a temporary folder\n");
        std::abort();
    }
    g_base = pattern;
    g_host = g_base + "/host";
    std::filesystem::create_directories(g_host);
    std::filesystem::create_directories(g_base + "/stick/PSP");
    plat::IoMapDevice("host0:", g_host);
    plat::IoMapDevice("ms0:", g_base + "/stick");
    plat::IoSetAsyncPollsBeforeDone(0);

    CFileManager& files = GetFileManager();
    if (!files.Init(0)) {
        std::fprintf(stderr, "fuzz: cannot start the file manager\n");
        std::abort();
    }
    g_stagingA = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
    g_stagingB = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
    files.SetStagingBuffers(g_stagingA, g_stagingB, kStagingSize);
    // Registered last: the folder strings were constructed earlier, so they are still alive when
    // TearDown runs.
    std::atexit(TearDown);
}

}  // namespace

void Init()
{
    // A static local is initialised once, so Build runs on the first call only and later calls
    // cost next to nothing.
    static const bool built = (Build(), true);
    (void)built;
}

// The name is relative and may hold folders, which are made: "menu/fuzz.drb" answers
// "host0:/menu/fuzz.drb". An earlier file of that name is replaced.
std::string WriteHostFile(const std::string& name, const uint8_t* data, size_t size)
{
    Init();
    const std::filesystem::path path = std::filesystem::path(g_host) / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed here so that the bytes are flushed before the engine opens the file.
    out.close();
    return "host0:/" + name;
}

const std::string& HostFolder()
{
    Init();
    return g_host;
}

void RunLoader()
{
    // The bound ends the wait after 10000 polls, so a load that never finishes cannot hang the
    // run.
    for (int32_t steps = 0; steps < 10000 && !GetFileManager().IsIdle(); ++steps) {
    }
}

uint64_t HeapsUsed()
{
    uint64_t used = 0;
    for (HeapId id = 0; id < kHeapCount; ++id)
        if (CHeap* heap = GetHeap(id))
            used += heap->GetUsedSize();
    return used;
}

// Only growth aborts: 1000 bytes before and 1016 after reports 16 kept, while a lower figure
// passes, as an input may free what was held earlier.
void CheckHeapsBack(uint64_t before, const char* what)
{
    const uint64_t after = HeapsUsed();
    if (after > before) {
        std::fprintf(stderr, "fuzz: %s kept %llu heap bytes\n", what, static_cast<unsigned long long>(after - before));
        std::abort();
    }
}

void Touch(const void* data, int64_t size)
{
    // Null and sizes of zero or less read nothing, so callers can pass on the answers of failed
    // lookups unchecked.
    if (data == nullptr || size <= 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (int64_t i = 0; i < size; ++i)
        sum += bytes[i];
    g_sink = g_sink + sum;
}

void TouchString(const char* text)
{
    if (text != nullptr)
        Touch(text, static_cast<int64_t>(std::strlen(text)));
}

}  // namespace fuzzenv

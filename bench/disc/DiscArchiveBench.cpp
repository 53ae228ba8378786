// Reads every file of a generated 64 MiB disc archive through "game:" (the
// archive device, the loader and the disc's raw sectors of a folder disc),
// beside read(2) of the same byte ranges of LUMITARA.BND.
#include "discarchive/DiscArchive.h"
#include "BenchSupport.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/ArchiveDevice.h"
#include "fs/FileManager.h"
#include "fs/IndexedHeapBuffer.h"
#include "platform/io/FileIo.h"
#include "platform/umd/Umd.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packs 256 files of pseudo-random bytes into an archive in a temporary folder, mounts that folder
// as the disc, and reads the files back in two ways: by path through the file manager, and by
// plain system calls at ranges taken from the archive's header. Both benchmarks share the fixture
// that GetFixture builds on first use, and both count the same 64 MiB a pass, so their byte rates
// can be compared. The fixture's destructor removes the folder.
constexpr int kFileCount = 256;
constexpr size_t kTotalBytes = 64u << 20;

struct Fixture
{
    Fixture()
    {
        // mkdtemp rewrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/lumitara-discbench-XXXXXX";
        folder = mkdtemp(pattern);
        // Files of uneven sizes around 256 KiB, 64 MiB in all.
        std::vector<discarchive::ArchiveFile> files;
        size_t left = kTotalBytes;
        uint32_t state = 11;
        for (int i = 0; i < kFileCount; ++i) {
            // Sizes run from 259144 to 265144 bytes, and the last file takes what is left, 268144,
            // so the sum is exactly kTotalBytes, which BM_ReadThroughGame checks.
            size_t size = i + 1 == kFileCount ? left : (kTotalBytes / kFileCount) - 3000 + (i % 7) * 1000;
            left -= size;
            std::vector<uint8_t> bytes(size);
            for (uint8_t& byte : bytes) {
                // The fixed seed gives the same bytes in every run. The low bits of such a
                // generator repeat after a few steps, so the byte comes from bits 16 to 23.
                state = state * 1103515245u + 12345u;
                byte = static_cast<uint8_t>(state >> 16);
            }
            discarchive::ArchiveFile file;
            file.path = "data/file" + std::to_string(i) + ".bin";
            file.id = static_cast<uint32_t>(i + 1);
            // The size is noted before the bytes are moved away; the offset stays 0 until the
            // archive has been laid out.
            ranges.push_back({0, size});
            file.pieces.push_back(std::move(bytes));
            files.push_back(std::move(file));
        }
        discarchive::Archive archive;
        std::string error;
        usrdir = folder + "/PSP_GAME/USRDIR";
        if (!discarchive::Build(std::move(files), {}, &archive, &error) ||
            !discarchive::WriteArchive(archive, usrdir, &error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(1);
        }
        // Each file's byte range in the data file, from the entry table.
        for (int i = 0; i < kFileCount; ++i) {
            // The entries are 40 bytes each and start at byte 28; entry i is taken to be file i,
            // so this relies on the table keeping the order of the list.
            const uint8_t* entry = archive.header.data() + 28 + 40 * i;
            uint32_t location = entry[4] | entry[5] << 8 | entry[6] << 16 | static_cast<uint32_t>(entry[7]) << 24;
            // Bit 0 is dropped and the next 22 bits count sectors of 2048 bytes: a location of
            // 0x21 gives sector 16, offset 32768.
            ranges[static_cast<size_t>(i)].first = static_cast<size_t>((location >> 1) & 0x3FFFFF) * 2048;
        }

        // The disc is mounted before the device opens, since the disc0: paths below lead into this
        // folder.
        plat::UmdMountDisc(folder);
        CFileManager& manager = GetFileManager();
        manager.Init(CFileManager::kModeFromDisc);
        stagingA = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
        stagingB = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
        manager.SetStagingBuffers(stagingA, stagingB, 0x20000);
        CArchiveDevice* device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
        if (!device->Open("disc0:/PSP_GAME/USRDIR/LUMITARA.BHD", "disc0:/PSP_GAME/USRDIR/LUMITARA.BND", nullptr,
                          "disc0:/PSP_GAME/USRDIR/LUMITARA.FAT")) {
            std::fprintf(stderr, "bench: the archive does not open\n");
            std::exit(1);
        }
        manager.AddDevice(device, 0);
    }
    ~Fixture()
    {
        // The manager stops before its staging buffers are freed, and the disc is reset before its
        // folder is deleted.
        GetFileManager().Shutdown();
        FreeToOwnerHeap(stagingA);
        FreeToOwnerHeap(stagingB);
        plat::UmdReset();
        std::filesystem::remove_all(folder);
    }

    CBenchHeaps heaps;  // first: built before and torn down after everything else
    std::string folder;
    std::string usrdir;
    std::vector<std::pair<size_t, size_t>> ranges;  // offset in the data file, size
    void* stagingA = nullptr;
    void* stagingB = nullptr;
};

std::unique_ptr<Fixture> s_fixture;

Fixture& GetFixture()
{
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    return *s_fixture;
}

void BM_ReadThroughGame(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CFileManager& files = GetFileManager();
    std::vector<std::string> paths;
    for (int i = 0; i < kFileCount; ++i)
        paths.push_back("game:/data/file" + std::to_string(i) + ".bin");
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& path : paths) {
            CIndexedHeapBuffer buffer(kHeapGameResource);
            total += static_cast<size_t>(files.LoadFile(buffer, path.c_str()));
            benchmark::DoNotOptimize(buffer.GetData());
        }
        // A short or failed load changes the sum, so one comparison a pass covers all 256 files.
        if (total != kTotalBytes)
            state.SkipWithError("a read came back short");
    }
    (void)fixture;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotalBytes));
}

void BM_ReadSyscallOfTheDataFile(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string path = fixture.usrdir + "/LUMITARA.BND";
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        for (const auto& [offset, size] : fixture.ranges) {
            std::vector<uint8_t> buffer(size);
            lseek(fd, static_cast<off_t>(offset), SEEK_SET);
            size_t got = 0;
            // read may return fewer bytes than asked, so the loop goes on until the range is full,
            // and stops early at the end of the file or on an error.
            while (got < size) {
                ssize_t n = read(fd, buffer.data() + got, size - got);
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotalBytes));
}

// Wall-clock time is used because a read can spend time blocked, which CPU time leaves out.
BENCHMARK(BM_ReadSyscallOfTheDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadThroughGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}

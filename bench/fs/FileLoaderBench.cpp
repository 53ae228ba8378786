// Loads 64 MiB in files of 2 MiB through the asynchronous loader, plain and
// inflating zlib streams, beside read(2) of the same bytes and zlib's own
// uncompress and ISA-L's own inflate of the same streams.
#include "BenchSupport.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileManager.h"
#include "fs/LoadCallback.h"
#include "fs/LoadRequest.h"
#include "fs/LoadSlot.h"
#include "loadcheck/LoadCheck.h"
#include "platform/io/FileIo.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#if LUMITARA_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

// With kFileSize this makes 32 × 2 MiB = 64 MiB of file content per iteration, the figure each
// benchmark here reports through SetBytesProcessed.
constexpr int kFileCount = 32;
constexpr size_t kFileSize = 2u << 20;

// Holds what the benchmarks share: the files on disk, the same zlib streams in memory, and the
// loader with its staging buffers. It is built outside the timed loops, because each benchmark
// calls GetFixture before its loop starts.
struct Fixture
{
    Fixture()
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/lumitara-bench-XXXXXX";
        folder = mkdtemp(pattern);
        // LoadAll opens "host0:/plain0.bin" and the like, which this mapping leads to the
        // temporary folder. The read benchmark uses the real path of the same files.
        plat::IoMapDevice("host0:", folder);
        // Text-like bytes: compressible, not trivially so.
        std::vector<uint8_t> bytes(kFileSize);
        // A fixed seed gives the same bytes, and so the same compressed sizes, on every run.
        uint32_t state = 7;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
            state = state * 1103515245u + 12345u;
            // Takes bits 16 to 19, because the low bits of such a generator repeat after short
            // periods. The result is one of the 16 letters 'a' to 'p', about four bits of
            // information in each eight-bit byte.
            bytes[i] = static_cast<uint8_t>('a' + ((state >> 16) % 16));
        }
        for (int i = 0; i < kFileCount; ++i) {
            // Only the first byte differs from file to file, which is enough to make each file's
            // contents distinct without generating 2 MiB again.
            bytes[0] = static_cast<uint8_t>(i);
            Write(folder + "/plain" + std::to_string(i) + ".bin", bytes);
            std::vector<uint8_t> stream = loadcheck::Deflate(bytes, 6);
            Write(folder + "/packed" + std::to_string(i) + ".bin", stream);
            // Kept in file order: streams[i] is the content of packed<i>.bin. LoadAll needs its
            // length, and the direct inflate benchmarks read it from memory without touching the
            // disk.
            streams.push_back(stream);
        }
        GetFileManager().Init(0);
        // Two buffers of 0x20000 bytes (128 KiB) each. A plain file of 2 MiB is 16 times that
        // size.
        stagingA = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
        stagingB = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
        GetFileManager().SetStagingBuffers(stagingA, stagingB, 0x20000);
    }
    ~Fixture()
    {
        // The loader is shut down first, since it was given both staging buffers and must not use
        // them after they return to their heap. The heaps themselves go last, as the first
        // declared member.
        GetFileManager().Shutdown();
        FreeToOwnerHeap(stagingA);
        FreeToOwnerHeap(stagingB);
        std::filesystem::remove_all(folder);
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    CBenchHeaps heaps;  // first: built before and torn down after everything else
    std::string folder;
    std::vector<std::vector<uint8_t>> streams;
    void* stagingA = nullptr;
    void* stagingB = nullptr;
};

// Held by pointer so that main can destroy it at a chosen moment, instead of leaving it to static
// destruction.
std::unique_ptr<Fixture> s_fixture;

// Builds the fixture on first use, so a run filtered down to no benchmark that needs it writes no
// files. The check has no lock; the callers here reach it one after another.
Fixture& GetFixture()
{
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    return *s_fixture;
}

// Frees each delivered file at once, as a resource would after parsing it.
class CFreeingCallback : public CLoadCallback
{
public:
    // The counter is a local of LoadAll. The pointer stays valid because LoadAll waits for the
    // loader to go idle before that local leaves scope.
    explicit CFreeingCallback(int* done) : m_done(done) {}
    // Counts successful loads only, but hands the destination back to its heap whatever the
    // status, so that memory does not pile up over the iterations.
    void OnLoaded(int32_t status, const CLoadSlot& slot) override
    {
        if (status == kLoadStatusLoaded)
            ++*m_done;
        FreeToOwnerHeap(slot.request.destination);
    }

private:
    int* m_done;
};

// Shared body of the two loader benchmarks. The timed part covers building each request, queueing
// it, waiting for it and running its callback.
void LoadAll(benchmark::State& state, bool packed)
{
    Fixture& fixture = GetFixture();
    CFileManager& files = GetFileManager();
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kFileCount; ++i) {
            CLoadRequest request;
            request.callback = NewInHeap<CFreeingCallback>(kHeapSystem, &done);
            // No destination is set here, only the heap to use; the callback later frees the
            // buffer through its owner heap.
            request.heapId = kHeapGameResource;
            std::string path = "host0:/" + std::string(packed ? "packed" : "plain") + std::to_string(i) + ".bin";
            // A packed request carries both lengths: size is the inflated 2 MiB, storedSize the
            // length of the stream on disk. A plain request leaves both fields at their defaults.
            if (packed) {
                request.size = static_cast<int32_t>(kFileSize);
                request.storedSize = static_cast<int32_t>(fixture.streams[static_cast<size_t>(i)].size());
            }
            // One request at a time: the rings hold 24.
            files.Enqueue(path.c_str(), request);
            // Spins rather than sleeps, so no wake-up delay of this thread is added to the time.
            // It also means the files never overlap, and the result is the sum of 32 separate
            // loads.
            while (!files.IsIdle()) {
            }
        }
        // Only loads that ended with kLoadStatusLoaded were counted, so one failure among the 32
        // marks the benchmark as failed instead of giving a flattering time.
        if (done != kFileCount)
            state.SkipWithError("a load failed");
    }
    // Counts inflated bytes for packed files too, so the throughput of all the benchmarks in this
    // group can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileCount * static_cast<int64_t>(kFileSize));
}

void BM_LoaderPlain(benchmark::State& state) { LoadAll(state, false); }
void BM_LoaderInflate(benchmark::State& state) { LoadAll(state, true); }

// The baseline for BM_LoaderPlain: the same files, with open and close inside the timing, read
// into one buffer that is reused and never reallocated.
void BM_ReadSyscall(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer(kFileSize);
    for (auto _ : state) {
        for (int i = 0; i < kFileCount; ++i) {
            std::string path = fixture.folder + "/plain" + std::to_string(i) + ".bin";
            int fd = open(path.c_str(), O_RDONLY);
            size_t got = 0;
            // read may return fewer bytes than asked for, so the loop continues from where it
            // stopped. Zero or a negative result ends it.
            while (got < kFileSize) {
                ssize_t n = read(fd, buffer.data() + got, kFileSize - got);
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            close(fd);
            // Makes the buffer count as used, so the compiler cannot drop work whose result nobody
            // reads.
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileCount * static_cast<int64_t>(kFileSize));
}

void BM_ZlibInflate(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer(kFileSize);
    for (auto _ : state) {
        for (const std::vector<uint8_t>& stream : fixture.streams) {
            // uncompress takes the capacity in this variable and overwrites it with the length
            // produced, so it is set afresh for each stream.
            uLongf length = static_cast<uLongf>(buffer.size());
            uncompress(buffer.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileCount * static_cast<int64_t>(kFileSize));
}

#if LUMITARA_HAVE_ISAL
// One-shot streaming inflate of each whole stream, header and check word by
// ISA-L itself.
void BM_IsalInflate(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer(kFileSize);
    // The state is a large structure with its own internal buffers, so it lives on the heap and is
    // reused for all the streams.
    auto inflater = std::make_unique<inflate_state>();
    for (auto _ : state) {
        for (const std::vector<uint8_t>& stream : fixture.streams) {
            // Clears what the previous stream left behind. The flag and the four buffer fields
            // must be set after this call, since it resets them.
            isal_inflate_init(inflater.get());
            inflater->crc_flag = ISAL_ZLIB;
            // The library's field is not const-qualified, though the input is only read.
            inflater->next_in = const_cast<uint8_t*>(stream.data());
            inflater->avail_in = static_cast<uint32_t>(stream.size());
            inflater->next_out = buffer.data();
            inflater->avail_out = static_cast<uint32_t>(buffer.size());
            // A good return code alone is not proof of a whole stream, as the call also returns it
            // when input or output space runs out. The finished block state shows that the end was
            // reached.
            if (isal_inflate(inflater.get()) != ISAL_DECOMP_OK || inflater->block_state != ISAL_BLOCK_FINISH)
                state.SkipWithError("ISA-L refused a stream");
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_IsalInflate)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Wall-clock time is used because the loader is asynchronous: work done off the calling thread
// would be missing from that thread's CPU time. The baselines use the same clock to stay
// comparable.
BENCHMARK(BM_ReadSyscall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoaderInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The callback destroys the fixture, which shuts the loader down and removes the temporary folder
// while the program is still in main.
int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}

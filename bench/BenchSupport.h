#pragma once

#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

// The heaps the file benchmarks load into (system, temporary, game resource
// under a 24 MiB root), built at construction and torn down at destruction.
class CBenchHeaps
{
public:
    CBenchHeaps()
    {
        m_entries.Attach(m_storage, 16);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 24u << 20, 16, "root", 1);
        m_config.AddHeap(0, 2u << 20, 16, "system", 1);
        m_config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        for (uint32_t id = 2; id < 5; ++id)
            m_config.AddHeap(id, 4096, 16, "unused", 1);
        m_config.AddTypedHeap(5, kHeapTypeResource, 16u << 20, 16, "game resource", 1);
        CreateHeapManager()->Build(m_config);
    }
    ~CBenchHeaps()
    {
        GetHeapManager()->DestroyAll();
        DestroyHeapManager();
    }
    CBenchHeaps(const CBenchHeaps&) = delete;
    CBenchHeaps& operator=(const CBenchHeaps&) = delete;

private:
    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

// Runs the registered benchmarks, then teardown. Fixtures are torn down here
// rather than by static destruction, which at exit may already have taken
// the platform layer's own objects (the lock table) away.
inline int RunBenchmarks(int argc, char** argv, void (*teardown)())
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    teardown();
    benchmark::Shutdown();
    return 0;
}

#ifndef LUMITARA_SAMPLE_FONTS
#define LUMITARA_SAMPLE_FONTS ""
#endif

// Copies the build's sample-disc fonts into dir/font: with "game:" over dir,
// the graphics system's start-up finds them wherever the benchmark runs.
inline void CopySampleFonts(const std::filesystem::path& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir / "font", error);
    std::filesystem::copy(LUMITARA_SAMPLE_FONTS, dir / "font",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                          error);
}

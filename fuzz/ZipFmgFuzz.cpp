// Compressed message files (".zipfmg"): kept pinned, inflated through the
// inflated-data cache on Resume, read, suspended and resumed as a
// conversation does.
#include "FuzzEnvironment.h"
#include "MessageWalk.h"
#include "foundation/memory/HeapManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        const std::string path = fuzzenv::WriteHostFile("msg/fuzz.zipfmg", data, size);
        CMessageTable table(GetHeap(kHeapGameResource));
        if (table.LoadPinned(path.c_str(), false)) {
            table.Resume();
            WalkMessages(table);
            table.Suspend();
            table.Resume();
            WalkMessages(table);
            table.Suspend();
            table.Suspend();
        }
        table.Release();
    }
    if (CResourceCache* cache = GetResourceCache())
        cache->Clear();
    fuzzenv::CheckHeapsBack(before, "a compressed message file");
    return 0;
}

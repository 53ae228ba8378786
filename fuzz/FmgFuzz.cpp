// Message files: served from memory and loaded whole from a file, with every
// lookup the game makes.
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
        CMessageTable table(GetHeap(kHeapGameResource));
        if (table.Attach(data, static_cast<uint32_t>(size)))
            WalkMessages(table);
        table.Release();
    }
    {
        const std::string path = fuzzenv::WriteHostFile("msg/fuzz.fmg", data, size);
        CMessageTable table(GetHeap(kHeapGameResource));
        if (table.Load(path.c_str(), false))
            WalkMessages(table);
    }
    fuzzenv::CheckHeapsBack(before, "a message file");
    return 0;
}

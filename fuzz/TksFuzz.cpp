// Talk scripts: the input read as a plain script and as a packed one, each
// looked up and read as a conversation does (every page the image names,
// its choices, then ids around them).
#include "FuzzEnvironment.h"
#include "field/TalkScript.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"

namespace {

void ReadAll(CTalkScript& script, const uint8_t* data, size_t size)
{
    // Ids the bytes could name, so lookups hit as well as miss.
    for (size_t at = 0; at + 4 <= size && at < 512; at += 4) {
        const auto id = static_cast<int32_t>(LoadLe32(data + at));
        for (const int32_t probe : {id, static_cast<int32_t>(static_cast<uint32_t>(id) + 1), id / 2}) {
            CTalkEntryRecord record;
            script.ReadEntry(&record, probe);
            script.FindEntry(probe, false);
            const int32_t count = script.GetChoiceCount(probe);
            for (int32_t row = 0; row < count && row < 64; ++row) {
                if (const CTalkChoiceRow* choice = script.GetChoice(probe, row))
                    fuzzenv::Touch(choice, sizeof(*choice));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Packed copies never exceed 51,200 bytes; plain scripts are as small.
    if (size > (1u << 16))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        CTalkScript plain(GetHeap(kHeapGameResource));
        // Attached rather than loaded: the small-file cache would answer a
        // later input with an earlier one's bytes.
        if (plain.Attach(data, static_cast<uint32_t>(size)))
            ReadAll(plain, data, size);

        CTalkScript packed(GetHeap(kHeapGameResource));
        if (packed.LoadCompressed(fuzzenv::WriteHostFile("talk/fuzz.ziptks", data, size).c_str())) {
            packed.Acquire();
            packed.Acquire();
            ReadAll(packed, data, size);
            packed.Release();
            packed.Release();
            ReadAll(packed, data, size);
            packed.Acquire();
            ReadAll(packed, data, size);
        }
    }
    if (CResourceCache* cache = GetResourceCache())
        cache->Clear();
    fuzzenv::CheckHeapsBack(before, "a talk script");
    return 0;
}

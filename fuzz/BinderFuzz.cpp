// Binders loaded whole from a file through the small-file cache, with the
// game's lookups: by file-name part, by index, the data and sizes answered.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapManager.h"
#include "fs/BinderFile.h"
#include "fs/SmallFileCache.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        const std::string path = fuzzenv::WriteHostFile("fuzz.bnd", data, size);
        CBinderFile binder(GetHeap(kHeapGameResource));
        if (binder.Load(path.c_str()) == 1) {
            const CPackReader& reader = binder.GetReader();
            const int32_t count = reader.GetEntryCount();
            for (int32_t i = 0; i < count && i < 4096; ++i) {
                fuzzenv::Touch(binder.GetDataByIndex(i), binder.GetSizeByIndex(i));
                if (const char* name = reader.GetEntryName(i)) {
                    const std::string copy = name;
                    const int32_t index = binder.FindIndexByName(copy.c_str());
                    fuzzenv::Touch(binder.GetDataByIndex(index), binder.GetSizeByIndex(index));
                    fuzzenv::Touch(binder.GetDataByName(("game:/x/" + copy).c_str()), 0);
                }
            }
            binder.GetDataByIndex(count);
            binder.FindIndexByName("");
            binder.Load(path.c_str());
        }
        binder.Release();
    }
    // The cache keeps small files by name: the next input must be read anew.
    if (CFileCache* cache = GetFileCache())
        cache->Clear();
    fuzzenv::CheckHeapsBack(before, "a binder");
    return 0;
}

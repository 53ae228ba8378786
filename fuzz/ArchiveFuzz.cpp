// The disc archive: an entry table (.BHD), a name tree (.FAT) and the pieces'
// data (.BND), cut from the input (see SplitInput.h), opened as the boot
// opens "game:", then every lookup the game makes of it (by name, "id:N" and
// "index:N"), each file's size, and reads of every file found: whole, and in
// parts at sector offsets.
#include "FuzzEnvironment.h"
#include "SplitInput.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/ArchiveDevice.h"
#include "fs/IndexedHeapBuffer.h"
#include "fs/SmallFileCache.h"

#include <string>

namespace {

// Opens an archive cut from the input and reads whatever can be found in it. The entry point
// writes the three parts as host files, opens the device on them, and passes ReadFile the fixed
// names, then the index and id of up to 64 entries, then malformed selectors. ReadFile loads each
// file it finds whole and in parts and touches the bytes. Device and buffers are gone and the file
// cache is emptied before heap use is compared.
const char* const kNames[] = {
    "/Param/ResidentParam.bnd",
    "/msg/Dialog.fmg",
    "/font/jis2ucs.bin",
    "/a/b/c/Deep.dat",
    "/model/three.bnd",
    "font/packed.bin",
    "/Param/plain.bin",
    "\\MODEL\\THREE.BND",
    "/",
    "/missing",
};

void ReadFile(CArchiveDevice& device, const std::string& path)
{
    int32_t first = -1;
    int32_t pieces = 0;
    // Lookup takes the bare path, while the size and load calls below want the "game:" prefix.
    if (!device.Lookup(path.c_str(), &first, &pieces))
        return;
    const std::string game = "game:" + path;
    const int32_t size = device.GetSize(game.c_str());
    {
        // The scope frees the whole-file buffer before the partial reads allocate theirs.
        CIndexedHeapBuffer buffer(kHeapGameResource);
        if (device.Load(buffer, game.c_str()))
            fuzzenv::Touch(buffer.GetData(), buffer.GetSize());
    }
    // Each part is at most 4096 bytes and is clipped to the file's end. A size of 5000 gives reads
    // of 4096, 2952 and 904 bytes. Offsets ascend, so the first one at or past the end stops the
    // loop, and a size of 0 or less reads nothing.
    for (int32_t offset : {0, 2048, 4096}) {
        if (size <= offset)
            break;
        CIndexedHeapBuffer buffer(kHeapGameResource);
        if (device.LoadPart(buffer, game.c_str(), offset, size - offset < 4096 ? size - offset : 4096, -1) > 0)
            fuzzenv::Touch(buffer.GetData(), buffer.GetSize());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const auto parts = SplitInput(data, size, 3);
    fuzzenv::WriteHostFile("arc/LUMITARA.BHD", parts[0].data(), parts[0].size());
    fuzzenv::WriteHostFile("arc/LUMITARA.FAT", parts[1].data(), parts[1].size());
    fuzzenv::WriteHostFile("arc/LUMITARA.BND", parts[2].data(), parts[2].size());
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        // The inner scope closes the device before the heaps are compared.
        CArchiveDevice device("game:", "");
        if (device.Open("host0:/arc/LUMITARA.BHD", "host0:/arc/LUMITARA.BND", nullptr, "host0:/arc/LUMITARA.FAT")) {
            for (const char* name : kNames)
                ReadFile(device, name);
            const int32_t count = device.EntryCount();
            const std::vector<uint8_t>& header = parts[0];
            for (int32_t i = 0; i < count && i < 64; ++i) {
                ReadFile(device, "index:" + std::to_string(i));
                const size_t at = CArchiveDevice::kHeaderBytes + static_cast<size_t>(i) * CArchiveDevice::kEntryBytes;
                if (at + 4 <= header.size()) {
                    // The entry's first four bytes, lowest first: 34 12 00 00 in hex make 0x1234
                    // and the path "id:4660". The top byte is widened to unsigned because shifting
                    // 0x80 or more by 24 would not fit a signed int.
                    const uint32_t id = header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                                        (static_cast<uint32_t>(header[at + 3]) << 24);
                    ReadFile(device, "id:" + std::to_string(id));
                }
            }
            // Selectors at the edges of number parsing: no digits, negative, 2^32 as the first
            // value beyond 32 bits, a still larger index, and a trailing letter.
            for (const char* odd : {"id:", "id:-1", "id:4294967296", "index:-1", "index:99999999999", "id:1x"})
                ReadFile(device, odd);
        }
    }
    // Data kept in the cache would otherwise count as memory not given back.
    if (CFileCache* cache = GetFileCache())
        cache->Clear();
    fuzzenv::CheckHeapsBack(before, "the disc archive");
    return 0;
}

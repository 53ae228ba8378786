// ISO 9660 images: the input written as an image file, opened as a disc, then
// the paths the game reads looked up and read, and the first sectors read.
#include "FuzzEnvironment.h"
#include "platform/umd/Disc.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (2u << 20))
        return 0;
    fuzzenv::Init();
    const std::string path = fuzzenv::HostFolder() + "/fuzz.iso";
    fuzzenv::WriteHostFile("fuzz.iso", data, size);
    std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscImage(path);
    if (disc == nullptr)
        return 0;
    std::vector<uint8_t> buffer(4 * plat::umd::kSectorBytes);
    for (const char* name :
         {"", "PSP_GAME", "PSP_GAME/USRDIR", "PSP_GAME/USRDIR/LUMITARA.BHD", "PSP_GAME/USRDIR/LUMITARA.BND",
          "PSP_GAME/USRDIR/LUMITARA.FAT", "PSP_GAME/PARAM.SFO", "psp_game/usrdir/a.bin", "PSP_GAME/USRDIR/dir/b.txt"}) {
        plat::umd::DiscEntry entry;
        if (!disc->Find(name, &entry) || entry.directory)
            continue;
        for (uint64_t offset : {uint64_t{0}, entry.size > 0 ? entry.size - 1 : 0, entry.size})
            if (disc->ReadFile(entry, offset, buffer.data(), static_cast<uint32_t>(buffer.size())) > 0)
                fuzzenv::Touch(buffer.data(), static_cast<int64_t>(buffer.size()));
    }
    const uint32_t sectors = disc->SectorCount();
    for (uint32_t sector = 0; sector < sectors && sector < 64; sector += 4)
        disc->ReadSectors(sector, 4, buffer.data());
    return 0;
}

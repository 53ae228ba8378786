// ISO 9660 images opened as the drive opens a player's disc, then the lookups
// and reads the game makes of it: its files by name (each read whole, in the
// chunks the loader uses, and once past its end) and its raw sectors.
#include "platform/umd/Disc.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile uint32_t g_sink;

constexpr size_t kMaxImageBytes = 8u << 20;
constexpr uint32_t kChunkBytes = 64 * 1024;

const char* const kGamePaths[] = {
    "",
    "PSP_GAME",
    "PSP_GAME/PARAM.SFO",
    "PSP_GAME/USRDIR",
    "PSP_GAME/USRDIR/LUMITARA.BHD",
    "PSP_GAME/USRDIR/LUMITARA.BND",
    "PSP_GAME/USRDIR/LUMITARA.FAT",
    "psp_game/usrdir/font/jis2ucs.bin",
    "\\PSP_GAME\\USRDIR\\font\\ucs2jis.bin",
};

void Touch(const std::vector<uint8_t>& bytes, int64_t got)
{
    uint32_t sum = 0;
    for (int64_t i = 0; i < std::min<int64_t>(got, static_cast<int64_t>(bytes.size())); ++i)
        sum += bytes[static_cast<size_t>(i)];
    g_sink = g_sink + sum;
}

void ReadWhole(const plat::umd::Disc& disc, const plat::umd::DiscEntry& entry)
{
    std::vector<uint8_t> chunk(kChunkBytes);
    for (uint64_t offset = 0; offset < entry.size; offset += kChunkBytes)
        Touch(chunk, disc.ReadFile(entry, offset, chunk.data(), kChunkBytes));
    Touch(chunk, disc.ReadFile(entry, entry.size, chunk.data(), kChunkBytes));
}

void ReadSectors(const plat::umd::Disc& disc)
{
    constexpr uint32_t kSectorsAtOnce = 16;
    std::vector<uint8_t> sectors(kSectorsAtOnce * plat::umd::kSectorBytes);
    const uint32_t count = disc.SectorCount();
    for (uint32_t first : {0u, 16u, count > kSectorsAtOnce ? count - kSectorsAtOnce : 0u, count})
        Touch(sectors, disc.ReadSectors(first, kSectorsAtOnce, sectors.data()) * plat::umd::kSectorBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxImageBytes)
        return 0;
    // The image lives in memory behind a descriptor's path, which both the
    // library and the disc open as they would a host file.
    static const int s_fd = memfd_create("isoimage", MFD_CLOEXEC);
    static const std::string s_path = "/proc/self/fd/" + std::to_string(s_fd);
    if (s_fd < 0 || ftruncate(s_fd, 0) != 0 || (size != 0 && pwrite(s_fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    std::string error;
    std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscImage(s_path, &error);
    if (!disc)
        return 0;
    for (const char* path : kGamePaths) {
        plat::umd::DiscEntry entry;
        if (disc->Find(path, &entry))
            ReadWhole(*disc, entry);
    }
    ReadSectors(*disc);
    return 0;
}

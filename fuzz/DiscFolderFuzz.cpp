// The disc folder index: a folder laid out from the input, opened as a disc,
// then every path looked up and read, and the disc's sectors read in runs.
// The input is one entry a line: "path=contents" makes a file (the folders on
// its path too), "path/" a folder, "@path>target" a symbolic link. Path
// components "." and ".." are dropped, so nothing is made outside the folder.
#include "FuzzEnvironment.h"
#include "platform/umd/Disc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The path's components without "." and ".." and empty ones (at most 8).
std::string SafeRelative(const std::string& path)
{
    std::string out;
    size_t start = 0;
    int depth = 0;
    while (start <= path.size() && depth < 8) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start).substr(0, 64);
        if (!part.empty() && part != "." && part != "..") {
            out += (out.empty() ? "" : "/") + part;
            ++depth;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    fuzzenv::Init();
    const stdfs::path root = stdfs::path(fuzzenv::HostFolder()) / "folderdisc";
    std::error_code error;
    stdfs::remove_all(root, error);
    stdfs::create_directories(root / "PSP_GAME" / "USRDIR", error);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> paths = {"", "PSP_GAME", "PSP_GAME/USRDIR", "psp_game\\usrdir\\", "//PSP_GAME//"};
    int entries = 0;
    for (size_t start = 0; start < text.size() && entries < 32; ++entries) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
        if (!line.empty() && line[0] == '@') {
            const size_t arrow = line.find('>');
            const std::string link =
                SafeRelative(line.substr(1, arrow == std::string::npos ? std::string::npos : arrow - 1));
            if (link.empty() || arrow == std::string::npos)
                continue;
            stdfs::create_directories((root / link).parent_path(), error);
            stdfs::create_symlink(line.substr(arrow + 1), root / link, error);
            paths.push_back(link);
            continue;
        }
        const size_t equals = line.find('=');
        const std::string relative = SafeRelative(line.substr(0, equals));
        if (relative.empty())
            continue;
        paths.push_back(relative);
        if (equals == std::string::npos) {
            stdfs::create_directories(root / relative, error);
            continue;
        }
        stdfs::create_directories((root / relative).parent_path(), error);
        std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
        const std::string contents = line.substr(equals + 1);
        out << contents;
    }

    std::unique_ptr<plat::umd::Disc> disc = plat::umd::OpenDiscFolder(root.string());
    if (disc == nullptr)
        return 0;
    std::vector<uint8_t> buffer(4 * plat::umd::kSectorBytes);
    for (const std::string& path : paths) {
        plat::umd::DiscEntry entry;
        if (!disc->Find(path, &entry) || entry.directory)
            continue;
        for (uint64_t offset : {uint64_t{0}, uint64_t{1}, entry.size, entry.size + 1})
            if (disc->ReadFile(entry, offset, buffer.data(), static_cast<uint32_t>(buffer.size())) > 0)
                fuzzenv::Touch(buffer.data(), static_cast<int64_t>(buffer.size()));
        disc->ReadSectors(entry.startSector, 4, buffer.data());
    }
    const uint32_t sectors = disc->SectorCount();
    for (uint32_t sector = 0; sector < sectors && sector < 256; sector += 4)
        disc->ReadSectors(sector, 4, buffer.data());
    disc->ReadSectors(sectors, 4, buffer.data());
    disc->ReadSectors(0xFFFFFFFFu, 4, buffer.data());
    return 0;
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A disc as the drive sees it: 2048-byte sectors, and a directory of files
// each stored in consecutive sectors from its start sector. Internal to the
// disc module; the game reaches it through the file calls ("disc0:", "umd1:").
namespace plat::umd {

constexpr uint32_t kSectorBytes = 2048;

struct DiscEntry
{
    uint32_t startSector = 0;  // 0 for folders
    uint64_t size = 0;         // bytes; 0 for folders
    bool directory = false;
};

class Disc
{
public:
    virtual ~Disc() = default;

    // Looks up a path inside the disc ("PSP_GAME/USRDIR/a.bin"; leading and
    // repeated separators, both slash kinds, are accepted; "" is the root).
    // Names compare case-insensitively. False when absent.
    bool Find(std::string_view path, DiscEntry* out) const;
    // Sectors on the disc (the highest sector any file reaches, at least the
    // first file sector).
    uint32_t SectorCount() const { return m_sectorCount; }

    // Reads count sectors from first into data (count x 2048 bytes); sectors
    // that no file covers read as zeros. Sectors read (fewer at the end of the
    // disc), or a negative I/O code.
    virtual int64_t ReadSectors(uint32_t first, uint32_t count, void* data) const = 0;
    // Reads up to size bytes of a file at a byte offset. Bytes read (0 at or
    // past its end), or a negative I/O code.
    virtual int64_t ReadFile(const DiscEntry& entry, uint64_t offset, void* data, uint32_t size) const = 0;

    struct Record
    {
        std::string key;  // lower-case path, '/'-separated, no leading slash
        DiscEntry entry;
    };

protected:
    // Sorts the records by key for Find; computes the sector count.
    void Index(std::vector<Record> records, uint32_t minimumSectors);

    std::vector<Record> m_records;
    uint32_t m_sectorCount = 0;
};

// Lower-cases ASCII and turns backslashes into slashes, dropping empty and "."
// components. False for a ".." component (nothing above the disc's root).
bool NormaliseDiscPath(std::string_view path, std::string* out);

// Reads size bytes of the host file fd at offset; bytes past its end read as
// zeros (a file that shrank, a truncated image). size, or a negative I/O code.
int64_t ReadHostBytes(int fd, uint64_t offset, void* data, uint32_t size);

// A host folder holding PSP_GAME/...: its regular files (symbolic links are
// skipped) are laid out in sorted path order from sector 32, each on a sector
// boundary. Null when the folder cannot be read.
std::unique_ptr<Disc> OpenDiscFolder(const std::string& folder);
// An ISO 9660 image file (its Joliet tree where it has one, Rock Ridge names
// where given). Null when it is not one or is damaged (a record outside its
// block, an extent outside the volume, a directory tree that loops, a file
// shorter than its volume); *error, when given, then says why.
std::unique_ptr<Disc> OpenDiscImage(const std::string& imagePath, std::string* error = nullptr);

}  // namespace plat::umd

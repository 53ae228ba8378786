#include "platform/umd/Disc.h"

#include <cdio/iso9660.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat::umd {

namespace {

constexpr int kMaxDepth = 32;
// Directories that list each other would otherwise be walked without end.
constexpr size_t kMaxRecords = 1u << 20;

// The name as the disc's file system shows it: without the ";1" version and
// the trailing dot of a name without extension.
std::string PlainName(const char* stored)
{
    std::string name(stored);
    size_t semicolon = name.find(';');
    if (semicolon != std::string::npos)
        name.resize(semicolon);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

class CDiscImage : public Disc
{
public:
    CDiscImage(int fd, uint64_t imageBytes, std::vector<Record> records) : m_fd(fd)
    {
        Index(std::move(records), static_cast<uint32_t>(std::min<uint64_t>(imageBytes / kSectorBytes, UINT32_MAX)));
    }

    ~CDiscImage() override { close(m_fd); }

    int64_t ReadSectors(uint32_t first, uint32_t count, void* data) const override
    {
        if (first >= m_sectorCount)
            return 0;
        count = std::min(count, m_sectorCount - first);
        uint64_t offset = static_cast<uint64_t>(first) * kSectorBytes;
        uint64_t bytes = static_cast<uint64_t>(count) * kSectorBytes;
        int64_t got = ReadHostBytes(m_fd, offset, data, static_cast<uint32_t>(bytes));
        return got < 0 ? got : count;
    }

    int64_t ReadFile(const DiscEntry& entry, uint64_t offset, void* data, uint32_t size) const override
    {
        if (entry.directory || offset >= entry.size)
            return 0;
        size = static_cast<uint32_t>(std::min<uint64_t>(size, entry.size - offset));
        return ReadHostBytes(m_fd, static_cast<uint64_t>(entry.startSector) * kSectorBytes + offset, data, size);
    }

private:
    int m_fd;
};

// Adds the records of one directory and its subdirectories.
void WalkImage(iso9660_t* iso, const std::string& isoPath, const std::string& prefix, int depth,
               std::vector<Disc::Record>* records)
{
    if (depth > kMaxDepth || records->size() >= kMaxRecords)
        return;
    CdioList_t* list = iso9660_ifs_readdir(iso, isoPath.c_str());
    if (list == nullptr)
        return;
    std::vector<std::pair<std::string, std::string>> subfolders;  // (stored name, shown name)
    CdioListNode_t* node;
    _CDIO_LIST_FOREACH(node, list)
    {
        auto* stat = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
        if (std::strcmp(stat->filename, ".") == 0 || std::strcmp(stat->filename, "..") == 0)
            continue;
        std::string name = PlainName(stat->filename);
        if (name.empty())
            continue;
        std::string relative = prefix.empty() ? name : prefix + "/" + name;
        Disc::Record record;
        if (!NormaliseDiscPath(relative, &record.key))
            continue;
        if (stat->type == iso9660_stat_s::_STAT_DIR) {
            record.entry = DiscEntry{0, 0, true};
            subfolders.emplace_back(stat->filename, relative);
        } else {
            record.entry = DiscEntry{static_cast<uint32_t>(stat->lsn), stat->size, false};
        }
        if (records->size() < kMaxRecords)
            records->push_back(record);
    }
    iso9660_filelist_free(list);
    for (const auto& [stored, relative] : subfolders) {
        WalkImage(iso, isoPath + stored + "/", relative, depth + 1, records);
    }
}

}  // namespace

std::unique_ptr<Disc> OpenDiscImage(const std::string& imagePath)
{
    iso9660_t* iso = iso9660_open_ext(imagePath.c_str(), ISO_EXTENSION_ALL);
    if (iso == nullptr)
        return nullptr;
    std::vector<Disc::Record> records;
    WalkImage(iso, "/", "", 0, &records);
    iso9660_close(iso);

    int fd = open(imagePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<CDiscImage>(fd, static_cast<uint64_t>(st.st_size), std::move(records));
}

}  // namespace plat::umd

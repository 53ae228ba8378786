/*
 * Presents a host folder as a disc without building an image. OpenDiscFolder walks the tree once,
 * and the constructor gives each file a run of sectors, recorded both in the index that Find
 * searches and in m_layout, which leads from a sector back to the host file. Sector and file reads
 * then meet in ReadHost, which keeps one host file open between calls under a mutex. Sizes and
 * positions stay as they were when the folder was walked.
 */
#include "platform/umd/Disc.h"

#include "platform/io/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace plat::umd {

namespace {

constexpr uint32_t kFirstFileSector = 32;
constexpr int kMaxDepth = 32;

struct HostFile
{
    std::string relative;  // as stored on the host, '/'-separated
    uint64_t size = 0;
};

// Collects regular files and folders below dirFd; symbolic links and other
// kinds are skipped so that nothing outside the folder is reached.
bool Walk(int dirFd, const std::string& prefix, int depth, std::vector<HostFile>* files,
          std::vector<std::string>* folders)
{
    // Deeper levels are cut off, not refused: a folder below the limit is still listed, but
    // without its contents.
    if (depth > kMaxDepth)
        return true;
    // closedir also closes the descriptor handed to fdopendir, and dirFd is still needed below for
    // fstatat and openat, so the listing works on a duplicate.
    int listFd = dup(dirFd);
    if (listFd < 0)
        return false;
    DIR* dir = fdopendir(listFd);
    if (dir == nullptr) {
        close(listFd);
        return false;
    }
    // The names are gathered first so that the listing is closed before the recursion; each level
    // then holds only its child descriptor open.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        std::string relative = prefix.empty() ? name : prefix + "/" + name;
        if (S_ISREG(st.st_mode)) {
            files->push_back({relative, static_cast<uint64_t>(st.st_size)});
        } else if (S_ISDIR(st.st_mode)) {
            int child = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // An entry that cannot be examined or opened is left out, while a failed listing
            // further down fails the whole walk.
            if (child < 0)
                continue;
            folders->push_back(relative);
            bool ok = Walk(child, relative, depth + 1, files, folders);
            close(child);
            if (!ok)
                return false;
        }
    }
    return true;
}

class CDiscFolder : public Disc
{
public:
    // Takes ownership of rootFd, which the destructor closes.
    CDiscFolder(int rootFd, std::vector<HostFile> files, std::vector<std::string> folders) : m_rootFd(rootFd)
    {
        // The layout follows the sorted host paths, so a disc made from the
        // same folder always has the same sectors.
        std::sort(files.begin(), files.end(),
                  [](const HostFile& a, const HostFile& b) { return a.relative < b.relative; });
        std::vector<Record> records;
        uint64_t sector = kFirstFileSector;
        for (const HostFile& file : files) {
            // An empty file still takes one sector, so no two files share a start sector, the key
            // ReadFile searches by. A file of 5000 bytes takes 3: sectors 32 to 34, with the next
            // file at 35.
            uint64_t sectors = std::max<uint64_t>(1, (file.size + kSectorBytes - 1) / kSectorBytes);
            // Sector numbers are 32-bit; the first file that would pass that range and those
            // sorted after it are left off the disc.
            if (sector + sectors > UINT32_MAX)
                break;
            Record record;
            NormaliseDiscPath(file.relative, &record.key);
            record.entry = DiscEntry{static_cast<uint32_t>(sector), file.size, false};
            records.push_back(record);
            m_layout.push_back({static_cast<uint32_t>(sector), file.size, file.relative});
            sector += sectors;
        }
        // Folders are added after the files, so where a file and a folder come to the same key,
        // Index keeps the file.
        for (const std::string& folder : folders) {
            Record record;
            NormaliseDiscPath(folder, &record.key);
            record.entry = DiscEntry{0, 0, true};
            records.push_back(record);
        }
        Index(std::move(records), kFirstFileSector);
    }

    ~CDiscFolder() override
    {
        if (m_cachedFd >= 0)
            close(m_cachedFd);
        close(m_rootFd);
    }

    // Invariant of the loop: every byte of out before filled has been written. With a 5000-byte
    // file at sector 32, reading 2 sectors from 33 copies 2952 bytes from file offset 2048 and
    // then clears the remaining 1144.
    int64_t ReadSectors(uint32_t first, uint32_t count, void* data) const override
    {
        if (first >= m_sectorCount)
            return 0;
        count = std::min(count, m_sectorCount - first);
        uint8_t* out = static_cast<uint8_t*>(data);
        const uint64_t begin = static_cast<uint64_t>(first) * kSectorBytes;
        const uint64_t end = begin + static_cast<uint64_t>(count) * kSectorBytes;
        // Files in sector order; what no file covers reads as zeros.
        uint64_t filled = begin;
        // Finds the first file starting after first, then steps back to the one that may cover it:
        // with files at 32 and 35, sector 33 leads to the file at 32.
        auto it = std::upper_bound(m_layout.begin(), m_layout.end(), first,
                                   [](uint32_t s, const Placed& p) { return s < p.startSector; });
        if (it != m_layout.begin())
            --it;
        for (; it != m_layout.end(); ++it) {
            uint64_t fileBegin = static_cast<uint64_t>(it->startSector) * kSectorBytes;
            if (fileBegin >= end)
                break;
            uint64_t fileEnd = fileBegin + it->size;
            if (fileEnd <= begin)
                continue;
            uint64_t from = std::max(begin, fileBegin);
            uint64_t to = std::min(end, fileEnd);
            if (from > filled)
                std::memset(out + (filled - begin), 0, static_cast<size_t>(from - filled));
            int64_t got = ReadHost(*it, from - fileBegin, out + (from - begin), static_cast<uint32_t>(to - from));
            if (got < 0)
                return got;
            filled = to;
        }
        if (end > filled)
            std::memset(out + (filled - begin), 0, static_cast<size_t>(end - filled));
        return count;
    }

    int64_t ReadFile(const DiscEntry& entry, uint64_t offset, void* data, uint32_t size) const override
    {
        if (entry.directory || offset >= entry.size)
            return 0;
        size = static_cast<uint32_t>(std::min<uint64_t>(size, entry.size - offset));
        // The start sector alone identifies the file, so entry has to come from this disc's own
        // Find.
        auto it = std::lower_bound(m_layout.begin(), m_layout.end(), entry.startSector,
                                   [](const Placed& p, uint32_t s) { return p.startSector < s; });
        if (it == m_layout.end() || it->startSector != entry.startSector)
            return kIoErrorNotFound;
        return ReadHost(*it, offset, data, size);
    }

private:
    struct Placed
    {
        uint32_t startSector;
        uint64_t size;
        std::string relative;
    };

    // Reads from the host file, keeping the last one open (the archive's data
    // file is read chunk after chunk).
    int64_t ReadHost(const Placed& file, uint64_t offset, void* data, uint32_t size) const
    {
        // The lock covers the read as well as the switch of files; otherwise another thread could
        // close the descriptor in the middle of a read.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cachedFile != &file) {
            if (m_cachedFd >= 0)
                close(m_cachedFd);
            // Cleared before the open, so that after a failure the next call tries again instead
            // of using a descriptor of -1.
            m_cachedFile = nullptr;
            m_cachedFd = openat(m_rootFd, file.relative.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (m_cachedFd < 0)
                return IoErrorFromErrno(errno);
            m_cachedFile = &file;
        }
        // A file that shrank since the disc was laid out reads as zeros past its end.
        return ReadHostBytes(m_cachedFd, offset, data, size);
    }

    int m_rootFd;
    // Not changed after construction, because m_cachedFile points at an element.
    std::vector<Placed> m_layout;  // by start sector
    mutable std::mutex m_mutex;
    mutable const Placed* m_cachedFile = nullptr;
    mutable int m_cachedFd = -1;
};

}  // namespace

std::unique_ptr<Disc> OpenDiscFolder(const std::string& folder)
{
    int rootFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return nullptr;
    std::vector<HostFile> files;
    std::vector<std::string> folders;
    // Until the disc object exists, rootFd has to be closed here on failure.
    if (!Walk(rootFd, "", 0, &files, &folders)) {
        close(rootFd);
        return nullptr;
    }
    return std::make_unique<CDiscFolder>(rootFd, std::move(files), std::move(folders));
}

}  // namespace plat::umd

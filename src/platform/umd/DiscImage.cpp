#include "platform/umd/Disc.h"

#include <cdio/iso9660.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

// libiso9660 recognises the volume and its Joliet level; the directory tree is
// read here because the library's reader trusts the records it is given (a
// stated size is allocated whole, a name length is copied past its block, a
// folder listing itself is followed without end).
namespace plat::umd {

namespace {

constexpr uint32_t kPrimaryDescriptorSector = 16;
// Descriptors after the primary one searched for the Joliet tree; an image
// has a handful.
constexpr uint32_t kMaxDescriptors = 64;
constexpr int kMaxDepth = 32;
// Far beyond any disc: an image past these is refused rather than indexed in part.
constexpr size_t kMaxRecords = 1u << 20;
constexpr size_t kMaxPathBytes = 64u << 20;

// Volume descriptor fields.
constexpr size_t kDescriptorType = 0;
constexpr size_t kDescriptorId = 1;
constexpr size_t kVolumeSpaceSize = 80;
constexpr size_t kEscapeSequences = 88;
constexpr size_t kLogicalBlockSize = 128;
constexpr size_t kRootRecord = 156;
constexpr uint8_t kPrimaryDescriptor = 1;
constexpr uint8_t kSupplementaryDescriptor = 2;
constexpr uint8_t kDescriptorTerminator = 255;

// Directory record fields.
constexpr size_t kRecordExtent = 2;
constexpr size_t kRecordSize = 10;
constexpr size_t kRecordFlags = 25;
constexpr size_t kRecordNameLength = 32;
constexpr size_t kRecordName = 33;
constexpr size_t kRootRecordBytes = 34;
constexpr uint8_t kFlagDirectory = 0x02;
constexpr uint8_t kFlagMultiExtent = 0x80;

static_assert(kRootRecord + kRootRecordBytes <= kSectorBytes);

uint32_t LoadLe32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint64_t SectorsFor(uint64_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes; }

struct DirectoryRecord
{
    size_t length = 0;    // bytes of the record
    uint32_t extent = 0;  // first sector
    uint32_t size = 0;    // bytes
    uint8_t flags = 0;
    std::string_view name;       // as stored
    std::string_view systemUse;  // after the name: Rock Ridge entries
};

// Reads the record at the start of bytes, of which available belong to its
// block. Null when it fits, else what is wrong with it.
const char* ReadRecord(const uint8_t* bytes, size_t available, DirectoryRecord* out)
{
    const size_t length = bytes[0];
    if (length < kRecordName + 1)
        return "is shorter than a directory record";
    if (length > available)
        return "runs past the end of its block";
    const size_t nameLength = bytes[kRecordNameLength];
    if (nameLength == 0 || kRecordName + nameLength > length)
        return "has a name running past the record";
    const char* chars = reinterpret_cast<const char*>(bytes);
    out->length = length;
    out->extent = LoadLe32(bytes + kRecordExtent);
    out->size = LoadLe32(bytes + kRecordSize);
    out->flags = bytes[kRecordFlags];
    out->name = std::string_view(chars + kRecordName, nameLength);
    // The system use area starts on an even byte.
    const size_t systemUse = kRecordName + nameLength + (nameLength % 2 == 0 ? 1 : 0);
    out->systemUse = systemUse < length ? std::string_view(chars + systemUse, length - systemUse) : std::string_view();
    return nullptr;
}

// The Rock Ridge name of a record (its NM entries joined), or empty.
std::string RockRidgeName(std::string_view entries)
{
    constexpr uint8_t kNameContinues = 0x01;
    constexpr size_t kMaxNameBytes = 254;
    std::string name;
    while (entries.size() >= 4) {
        const size_t length = static_cast<uint8_t>(entries[2]);
        if (length < 4 || length > entries.size())
            break;
        const std::string_view entry = entries.substr(0, length);
        entries.remove_prefix(length);
        // A relocated folder is shown by its stored name.
        if (entry.starts_with("RE"))
            return {};
        if (!entry.starts_with("NM") || length < 5)
            continue;
        // Other flags stand for "." and ".." or the host's name, not a name given here.
        if ((static_cast<uint8_t>(entry[4]) & ~kNameContinues) != 0)
            continue;
        const std::string_view part = entry.substr(5);
        if (name.size() + part.size() >= kMaxNameBytes)
            break;
        name.append(part);
    }
    return name.substr(0, name.find('\0'));
}

void AppendUtf8(uint32_t code, std::string* out)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A Joliet name (big-endian UTF-16) as UTF-8, up to its first NUL; a lone
// surrogate shows as U+FFFD.
std::string JolietName(std::string_view stored)
{
    auto unitAt = [&](size_t i) {
        return static_cast<uint32_t>((static_cast<uint8_t>(stored[i]) << 8) | static_cast<uint8_t>(stored[i + 1]));
    };
    std::string name;
    for (size_t i = 0; i + 1 < stored.size(); i += 2) {
        uint32_t code = unitAt(i);
        if (code == 0)
            break;
        if (code >= 0xD800 && code <= 0xDFFF) {
            uint32_t low = i + 3 < stored.size() ? unitAt(i + 2) : 0;
            if (code <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                code = 0xFFFD;
            }
        }
        AppendUtf8(code, &name);
    }
    return name;
}

// The name as the disc's file system shows it: without the ";1" version and
// the trailing dot of a name without extension.
std::string PlainName(std::string name)
{
    size_t semicolon = name.find(';');
    if (semicolon != std::string::npos)
        name.resize(semicolon);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

bool IsSelfOrParent(const DirectoryRecord& record)
{
    return record.name.size() == 1 && (record.name[0] == '\0' || record.name[0] == '\1');
}

// Walks a directory tree without trusting it: every record is checked against
// its block, every extent against the volume, and no directory block is read
// twice, so a tree that loops is refused and the work stays within the image.
class CImageWalker
{
public:
    CImageWalker(int fd, uint32_t volumeSectors, bool joliet, std::vector<Disc::Record>* records)
        : m_fd(fd), m_volumeSectors(volumeSectors), m_joliet(joliet), m_records(records)
    {
    }

    // Adds the records of the directory at firstSector (bytes long) and of
    // its subdirectories. False when the image is damaged (see Error).
    bool Walk(uint32_t firstSector, uint32_t bytes, const std::string& prefix, int depth)
    {
        if (depth > kMaxDepth)
            return true;
        const std::string where = Shown(prefix) + " at sector " + std::to_string(firstSector);
        if (bytes == 0)
            return Fail(where + " is empty, without even its own entry");
        const uint32_t blocks = static_cast<uint32_t>(SectorsFor(bytes));
        if (!Fits(firstSector, bytes))
            return Fail(where + " (" + std::to_string(bytes) + " bytes) runs past the end of the volume");
        if (!Claim(firstSector, firstSector + blocks))
            return Fail(where + " was read already: the tree loops back on itself");

        std::vector<Subfolder> subfolders;
        Pieces pieces;
        for (uint32_t i = 0; i < blocks; ++i) {
            const uint32_t sector = firstSector + i;
            if (ReadHostBytes(m_fd, static_cast<uint64_t>(sector) * kSectorBytes, m_block.data(), kSectorBytes) !=
                kSectorBytes)
                return Fail("sector " + std::to_string(sector) + " cannot be read");
            // A zero length byte ends the records of a block.
            size_t offset = 0;
            while (offset < kSectorBytes && m_block[offset] != 0) {
                DirectoryRecord record;
                if (const char* fault = ReadRecord(m_block.data() + offset, kSectorBytes - offset, &record))
                    return Fail(Shown(prefix) + ": the record at byte " + std::to_string(offset) + " of sector " +
                                std::to_string(sector) + " " + fault);
                offset += record.length;
                if (!Add(record, prefix, &pieces, &subfolders))
                    return false;
            }
        }
        if (pieces.pending)
            return Fail(Shown(prefix) + ": a file in pieces has no last piece");
        for (const Subfolder& folder : subfolders) {
            if (!Walk(folder.firstSector, folder.bytes, folder.path, depth + 1))
                return false;
        }
        return true;
    }

    const std::string& Error() const { return m_error; }

private:
    struct Subfolder
    {
        std::string path;  // as shown
        uint32_t firstSector;
        uint32_t bytes;
    };

    // A file larger than one extent is stored as consecutive records, each
    // but the last flagged, covering adjacent sectors.
    struct Pieces
    {
        bool pending = false;
        uint32_t firstSector = 0;
        uint64_t bytes = 0;
    };

    bool Add(const DirectoryRecord& record, const std::string& prefix, Pieces* pieces,
             std::vector<Subfolder>* subfolders)
    {
        const bool directory = (record.flags & kFlagDirectory) != 0;
        if (pieces->pending && (directory || IsSelfOrParent(record)))
            return Fail(Shown(prefix) + ": a file in pieces has no last piece");
        if (IsSelfOrParent(record))
            return true;
        const std::string name = PlainName(ShownName(record));
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        uint32_t firstSector = record.extent;
        uint64_t size = record.size;
        if (!directory) {
            if (!Fits(record.extent, record.size))
                return Fail("file " + relative + " (" + std::to_string(record.size) + " bytes at sector " +
                            std::to_string(record.extent) + ") runs past the end of the volume");
            if (pieces->pending) {
                if (pieces->bytes % kSectorBytes != 0 ||
                    record.extent != pieces->firstSector + pieces->bytes / kSectorBytes)
                    return Fail("file " + relative + " is stored in pieces that do not follow each other");
                firstSector = pieces->firstSector;
                size += pieces->bytes;
            }
            if ((record.flags & kFlagMultiExtent) != 0) {
                *pieces = Pieces{true, firstSector, size};
                return true;
            }
            *pieces = Pieces{};
        }

        Disc::Record entry;
        if (name.empty() || !NormaliseDiscPath(relative, &entry.key))
            return true;
        if (directory) {
            entry.entry = DiscEntry{0, 0, true};
            subfolders->push_back({relative, record.extent, record.size});
        } else {
            entry.entry = DiscEntry{firstSector, size, false};
        }
        if (m_records->size() >= kMaxRecords)
            return Fail("the image lists more than " + std::to_string(kMaxRecords) + " files and folders");
        m_pathBytes += entry.key.size();
        if (m_pathBytes > kMaxPathBytes)
            return Fail("the paths of the image's files add up to more than " + std::to_string(kMaxPathBytes >> 20) +
                        " MiB");
        m_records->push_back(std::move(entry));
        return true;
    }

    std::string ShownName(const DirectoryRecord& record) const
    {
        std::string name = RockRidgeName(record.systemUse);
        if (!name.empty())
            return name;
        if (m_joliet)
            return JolietName(record.name);
        return std::string(record.name.substr(0, record.name.find('\0')));
    }

    static std::string Shown(const std::string& prefix)
    {
        return prefix.empty() ? std::string("the root directory") : "directory " + prefix;
    }

    bool Fits(uint32_t firstSector, uint64_t bytes) const { return firstSector + SectorsFor(bytes) <= m_volumeSectors; }

    // Marks sectors [first, end) as directory blocks read; false when any of
    // them was read before.
    bool Claim(uint32_t first, uint32_t end)
    {
        auto next = m_walked.upper_bound(first);
        if (next != m_walked.end() && next->first < end)
            return false;
        if (next != m_walked.begin() && std::prev(next)->second > first)
            return false;
        m_walked.emplace(first, end);
        return true;
    }

    bool Fail(std::string message)
    {
        m_error = std::move(message);
        return false;
    }

    int m_fd;
    uint32_t m_volumeSectors;
    bool m_joliet;
    std::vector<Disc::Record>* m_records;
    size_t m_pathBytes = 0;
    std::map<uint32_t, uint32_t> m_walked;  // first sector -> end sector of each directory read
    std::array<uint8_t, kSectorBytes> m_block{};
    std::string m_error;
};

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

bool IsDescriptor(const uint8_t* sector, uint8_t type)
{
    return sector[kDescriptorType] == type && std::memcmp(sector + kDescriptorId, "CD001", 5) == 0;
}

bool IsJolietDescriptor(const uint8_t* sector)
{
    const uint8_t* escape = sector + kEscapeSequences;
    return IsDescriptor(sector, kSupplementaryDescriptor) && escape[0] == '%' && escape[1] == '/' &&
           (escape[2] == '@' || escape[2] == 'C' || escape[2] == 'E');
}

// The volume's size and root directory from a primary or Joliet descriptor,
// checked against the image. Null when they hold, else what is wrong.
const char* ReadVolume(const uint8_t* descriptor, uint32_t imageSectors, uint32_t* volumeSectors, DirectoryRecord* root)
{
    if (LoadLe16(descriptor + kLogicalBlockSize) != kSectorBytes)
        return "has logical blocks other than 2048 bytes";
    *volumeSectors = LoadLe32(descriptor + kVolumeSpaceSize);
    if (*volumeSectors > imageSectors)
        return "states more sectors than the file holds: the image is truncated";
    if (*volumeSectors <= kPrimaryDescriptorSector)
        return "states a volume ending before its own descriptor";
    if (ReadRecord(descriptor + kRootRecord, kRootRecordBytes, root) != nullptr || (root->flags & kFlagDirectory) == 0)
        return "has a damaged root directory record";
    return nullptr;
}

// Reads the directory tree of the image open as fd; false with error set when
// the image is damaged.
bool ReadTree(int fd, uint32_t imageSectors, bool joliet, std::vector<Disc::Record>* records, std::string* error)
{
    std::array<uint8_t, kSectorBytes> primary;
    if (imageSectors <= kPrimaryDescriptorSector ||
        ReadHostBytes(fd, uint64_t{kPrimaryDescriptorSector} * kSectorBytes, primary.data(), kSectorBytes) !=
            kSectorBytes ||
        !IsDescriptor(primary.data(), kPrimaryDescriptor)) {
        *error = "not an ISO 9660 image";
        return false;
    }
    uint32_t volumeSectors = 0;
    DirectoryRecord root;
    if (const char* fault = ReadVolume(primary.data(), imageSectors, &volumeSectors, &root)) {
        *error = std::string("the primary volume descriptor ") + fault;
        return false;
    }
    if (joliet) {
        std::array<uint8_t, kSectorBytes> descriptor;
        bool found = false;
        const uint32_t end = std::min(volumeSectors, kPrimaryDescriptorSector + 1 + kMaxDescriptors);
        for (uint32_t sector = kPrimaryDescriptorSector + 1; sector < end && !found; ++sector) {
            if (ReadHostBytes(fd, uint64_t{sector} * kSectorBytes, descriptor.data(), kSectorBytes) != kSectorBytes ||
                descriptor[kDescriptorType] == kDescriptorTerminator)
                break;
            found = IsJolietDescriptor(descriptor.data());
        }
        if (!found) {
            *error = "the Joliet volume descriptor is missing";
            return false;
        }
        if (const char* fault = ReadVolume(descriptor.data(), imageSectors, &volumeSectors, &root)) {
            *error = std::string("the Joliet volume descriptor ") + fault;
            return false;
        }
    }
    CImageWalker walker(fd, volumeSectors, joliet, records);
    if (!walker.Walk(root.extent, root.size, "", 0)) {
        *error = walker.Error();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Disc> OpenDiscImage(const std::string& imagePath, std::string* error)
{
    std::string unused;
    if (error == nullptr)
        error = &unused;
    error->clear();
    iso9660_t* iso = iso9660_open_ext(imagePath.c_str(), ISO_EXTENSION_ALL);
    if (iso == nullptr) {
        *error = "not an ISO 9660 image";
        return nullptr;
    }
    // The Joliet tree, where there is one, keeps the names' case.
    const bool joliet = iso9660_ifs_get_joliet_level(iso) != 0;
    iso9660_close(iso);

    int fd = open(imagePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *error = "is not a regular file";
        return nullptr;
    }
    const uint64_t imageBytes = static_cast<uint64_t>(st.st_size);
    const uint32_t imageSectors = static_cast<uint32_t>(std::min<uint64_t>(imageBytes / kSectorBytes, UINT32_MAX));
    std::vector<Disc::Record> records;
    if (!ReadTree(fd, imageSectors, joliet, &records, error)) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<CDiscImage>(fd, imageBytes, std::move(records));
}

}  // namespace plat::umd

/*
 * Serves files out of one large data file, using an entry table and an optional name tree kept in
 * memory. Open validates both images once, so the later walks through them read without bounds
 * checks. Lookup turns a path into a run of entries, and ReadAsync turns one entry of that run
 * into a file manager request with a byte offset; Read queues the same request and waits for it.
 * NameRequest goes the other way, from the entry index kept in a request back to a name. These
 * methods depend on the state Open sets up, so Open has to come first.
 */
#include "fs/ArchiveDevice.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "foundation/system/SystemCallbacks.h"
#include "foundation/system/SystemListener.h"
#include "foundation/util/LittleEndian.h"
#include "fs/FileManager.h"
#include "fs/LoadRequest.h"
#include "fs/LoadSlot.h"
#include "fs/LastStatusCallback.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/umd/Umd.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kSector = 2048;
constexpr uint32_t kSectorMask = 0x3FFFFFu;  // bits 1 to 22 of the location
constexpr uint32_t kRootDirectory = 16;
constexpr uint32_t kDirectoryBytes = 20;
constexpr uint32_t kFileRecordBytes = 8;
constexpr int32_t kMaxDepth = 32;
constexpr uint8_t kPowerListenerPriority = 50;

// The 32-bit word at offset, false past the end.
bool Read32(const uint8_t* base, uint32_t size, uint64_t offset, uint32_t* out)
{
    // The offset is 64 bits wide, so adding 4 to a 32-bit value read from an image cannot wrap
    // round and pass the test.
    if (base == nullptr || offset + 4 > size)
        return false;
    *out = LoadLe32(base + offset);
    return true;
}

// A decimal number filling the whole text; false otherwise.
bool ParseNumber(const char* text, uint32_t* out)
{
    if (*text == '\0')
        return false;
    uint64_t value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(*text - '0');
        // Testing after each digit keeps the 64-bit value from overflowing however long the text
        // is: "4294967296" is refused at its last digit, when 429496729 * 10 + 6 passes
        // UINT32_MAX.
        if (value > UINT32_MAX)
            return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

// The bytes of a loaded image that belong to the file: loads round up to
// whole sectors, and what follows the file's end is not its content.
uint32_t ImageSize(const char* path, int32_t loaded)
{
    plat::IoStat status;
    // If the status cannot be had, the loaded size stands. A file of 5000 bytes loaded as three
    // sectors (6144) gives 5000, so the bounds checks do not accept the padding as content.
    if (plat::IoGetStat(path, &status) == 0 && status.size >= 0 && status.size < loaded)
        return static_cast<uint32_t>(status.size);
    return static_cast<uint32_t>(loaded);
}

// Passes power notices on to the device. It holds a plain pointer, so the device's destructor has
// to take it out of the registry before the device is gone.
class CArchivePowerListener final : public CSystemListener
{
public:
    explicit CArchivePowerListener(CArchiveDevice* device)
        : CSystemListener(kListenerAll, kPowerListenerPriority), m_device(device)
    {
    }
    void Notify(int32_t argument, uint32_t flags, void* /*common*/) override { m_device->OnPower(argument, flags); }

private:
    CArchiveDevice* m_device;
};

// The kernel takes a plain function, so the device travels as the callback's user argument, given
// to CreateCallback in OpenImages.
int32_t OnStickNotice(int32_t argument, uint32_t event, void* device)
{
    return static_cast<CArchiveDevice*>(device)->OnMemoryStickEvent(argument, event);
}

}  // namespace

CArchiveDevice::CArchiveDevice(const char* name, const char* root) : CFileDevice(name, root, kSector)
{
    m_lock.Create(kDefaultCriticalSectionName);
}

CArchiveDevice::~CArchiveDevice()
{
    FreeToOwnerHeap(m_header);
    FreeToOwnerHeap(m_names);
    m_header = nullptr;
    m_names = nullptr;
    CloseInstalledHandles();
    if (m_powerListener != nullptr) {
        // A listener the registry did not take is still ours.
        DeleteInHeap(GetSystemCallbacks().RemovePowerListener(m_powerListener));
        m_powerListener = nullptr;
    }
    // The id is above 0 only when registration with the driver succeeded. The driver is told to
    // drop the callback before the callback itself is deleted.
    if (m_stickCallback > 0) {
        plat::IoDevctl("fatms0:", plat::kIoDevctlMsUnregister, &m_stickCallback, sizeof(m_stickCallback), nullptr, 0);
        plat::DeleteCallback(m_stickCallback);
        m_stickCallback = -1;
    }
}

// Wraps OpenImages so that its many refusals share one cleanup. With the count at 0 the id search
// has an empty range and an index fails its bound; without the tree, names are refused as well.
bool CArchiveDevice::Open(const char* headerPath, const char* dataPath, const char* installedPath,
                          const char* namesPath)
{
    if (OpenImages(headerPath, dataPath, installedPath, namesPath))
        return true;
    // A failed archive resolves nothing (the entry table stays attached).
    m_entryCount = 0;
    FreeToOwnerHeap(m_names);
    m_names = nullptr;
    m_namesSize = 0;
    return false;
}

// The order of the steps matters: the entry table comes first because the name tree's entry
// indices are checked against its count, and the paths are stored before the data file is located
// and measured.
bool CArchiveDevice::OpenImages(const char* headerPath, const char* dataPath, const char* installedPath,
                                const char* namesPath)
{
    // Opened again: the images of the first open go.
    FreeToOwnerHeap(m_header);
    FreeToOwnerHeap(m_names);
    m_header = m_names = nullptr;
    m_headerSize = m_namesSize = m_entryCount = 0;
    m_faultPath.Assign("");
    m_fault.Assign("");
    // Each refusal names the file and what is wrong with it, on stderr and
    // for GetOpenFault.
    auto refuse = [this](const char* path, const char* format, auto... values) {
        m_faultPath.Assign(path != nullptr ? path : "");
        m_fault.Format(format, values...);
        std::fprintf(stderr, "archive: %s: %s\n", m_faultPath.Data(), m_fault.Data());
        return false;
    };
    CFileManager& files = GetFileManager();
    void* image = nullptr;
    int32_t size = headerPath != nullptr ? files.LoadFileToMemory(&image, headerPath, kHeapSystem) : 0;
    if (size <= 0 || image == nullptr)
        return refuse(headerPath, "%s", "the entry table cannot be read");
    // The member owns the block from here on, so the refusals below can return without freeing it;
    // the next open or the destructor does that.
    m_header = static_cast<uint8_t*>(image);
    m_headerSize = ImageSize(headerPath, size);
    uint32_t tag = 0;
    uint32_t count = 0;
    if (!Read32(m_header, m_headerSize, 4, &tag) || tag != kFormatTag || !Read32(m_header, m_headerSize, 8, &count))
        return refuse(headerPath, "%s", "not an entry table");
    // The product is taken in 64 bits so a huge count cannot wrap. 100 entries need 28 + 100 * 40
    // = 4028 bytes. Once this holds, EntryAt can read an index below the count without a check.
    if (kHeaderBytes + static_cast<uint64_t>(count) * kEntryBytes > m_headerSize)
        return refuse(headerPath, "%u entries do not fit in its %u bytes", count, m_headerSize);
    // Lookup's binary search relies on this order. Equal neighbours are allowed, since the pieces
    // of one file share an id and have to stand side by side.
    for (uint32_t i = 1; i < count; ++i) {
        if (LoadLe32(m_header + kHeaderBytes + i * kEntryBytes) <
            LoadLe32(m_header + kHeaderBytes + (i - 1) * kEntryBytes))
            return refuse(headerPath, "entry %u is out of id order", i);
    }
    m_entryCount = count;

    // A path cut to fit would name another file.
    const size_t pathLimit = static_cast<size_t>(m_dataPath.Capacity());
    if ((dataPath != nullptr && std::strlen(dataPath) >= pathLimit) ||
        (installedPath != nullptr && std::strlen(installedPath) >= static_cast<size_t>(m_installedPath.Capacity())))
        return refuse(dataPath, "a data or installed path of %zu bytes or more", pathLimit);
    m_dataPath.Assign(dataPath != nullptr ? dataPath : "");
    m_installedPath.Assign(installedPath != nullptr ? installedPath : "");
    m_installedInUse = 0;

    if (namesPath != nullptr) {
        void* names = nullptr;
        int32_t namesSize = files.LoadFileToMemory(&names, namesPath, kHeapSystem);
        if (namesSize > 0 && names != nullptr) {
            m_names = static_cast<uint8_t*>(names);
            m_namesSize = ImageSize(namesPath, namesSize);
            // CheckNames spends one unit per file or directory record. No record is shorter than 8
            // bytes, so a tree without shared records stays within the budget (800 bytes give
            // 101), while one whose directories point back at each other runs out and is refused.
            uint32_t budget = m_namesSize / kFileRecordBytes + 1;
            if (!CheckNames(kRootDirectory, 0, &budget))
                return refuse(namesPath, "%s", "a record, name or entry index lies outside the tree");
        } else {
            // Open goes on: the archive answers ids, but no name.
            refuse(namesPath, "%s", "the name tree cannot be read");
        }
    }

    if (IsDiscPath(m_dataPath.Data())) {
        // An unknown first sector would shift every read; the archive is
        // unusable without it.
        m_dataStartSector = m_startSectors.GetStartSector(m_dataPath.Data());
        if (m_dataStartSector < 1) {
            m_dataStartSector = 0;
            return refuse(m_dataPath.Data(), "%s", "its first sector cannot be found (missing?)");
        }
    }
    const int32_t dataSize = files.GetFileSize(m_dataPath.Data());
    // When the size cannot be told, this check is skipped and the archive still opens.
    if (dataSize > 0) {
        for (uint32_t i = 0; i < m_entryCount; ++i) {
            Entry entry = EntryAt(static_cast<int32_t>(i));
            // A compressed piece takes up its stored size in the data file, not its full size:
            // sector 10 with size 5000 and stored size 3000 ends at 20480 + 3000 = 23480. A 22-bit
            // sector times 2048 can pass 32 bits, hence the 64-bit sum.
            uint64_t end =
                static_cast<uint64_t>(entry.sector) * kSector + (entry.storedSize != 0 ? entry.storedSize : entry.size);
            if (end > static_cast<uint64_t>(dataSize))
                return refuse(m_dataPath.Data(), "entry %u of %s lies past its end (cut short?)", i, headerPath);
        }
    }

    // No refusal follows from here on, so an archive that fails to open has not registered a
    // listener or callback in this call.
    m_powerListener = NewInHeap<CArchivePowerListener>(kHeapSystem, this);
    if (m_powerListener != nullptr && !GetSystemCallbacks().AddPowerListener(m_powerListener))
        m_powerListener = nullptr;  // refused and freed by the registry

    if (m_installedPath.Length() > 0)
        plat::UmdAttachToFileCalls();  // installed-data opens are the disc module's
    if (std::strncmp(m_installedPath.Data(), "ms0:", 4) == 0) {
        m_stickCallback = plat::CreateCallback("DEZOziz MSCallback", OnStickNotice, this);
        // A failure here does not fail the open; the device just goes without memory-stick
        // notices, and -1 tells the destructor there is nothing to unregister.
        if (m_stickCallback <= 0 || plat::IoDevctl("fatms0:", plat::kIoDevctlMsRegister, &m_stickCallback,
                                                   sizeof(m_stickCallback), nullptr, 0) < 0) {
            if (m_stickCallback > 0)
                plat::DeleteCallback(m_stickCallback);
            m_stickCallback = -1;
        }
    }
    return true;
}

bool CArchiveDevice::IsDiscPath(const char* path)
{
    return std::strncmp(path, "disc0:", 6) == 0 || std::strncmp(path, "umd1:", 5) == 0;
}

bool CArchiveDevice::SameIgnoringCase(const char* a, const char* b, size_t length)
{
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The walk stops at the first difference or at a shared terminator, so a text shorter than
    // length is not read past its end. This lets Lookup test prefixes such as "index:" on a path
    // of one character.
    for (size_t i = 0; i < length; ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
        if (a[i] == '\0')
            return true;
    }
    return true;
}

// Decodes one record without checking the index, which the caller must keep below m_entryCount.
// The sector sits above bit 0 of its word, so a location of 11 gives sector 5. The digest points
// into the table and is valid only as long as m_header is.
CArchiveDevice::Entry CArchiveDevice::EntryAt(int32_t index) const
{
    const uint8_t* bytes = m_header + kHeaderBytes + static_cast<uint32_t>(index) * kEntryBytes;
    return Entry{LoadLe32(bytes),      (LoadLe32(bytes + 4) >> 1) & kSectorMask,
                 LoadLe32(bytes + 8),  LoadLe32(bytes + 12),
                 LoadLe32(bytes + 16), bytes + 20};
}

// Walks the tree from one directory down and proves what the name walks take for granted: record
// arrays and terminated names inside the image, and entry indices below the count. Depth and
// budget together bound the recursion on a malformed tree.
bool CArchiveDevice::CheckNames(uint32_t directoryOffset, int32_t depth, uint32_t* budget) const
{
    auto nameFits = [this](uint32_t offset) {
        return offset < m_namesSize && std::memchr(m_names + offset, 0, m_namesSize - offset) != nullptr;
    };
    uint32_t subdirectories = 0, fileRecords = 0, subdirectoryCount = 0, fileCount = 0;
    if (depth > kMaxDepth || !Read32(m_names, m_namesSize, directoryOffset + 4, &subdirectories) ||
        !Read32(m_names, m_namesSize, directoryOffset + 8, &fileRecords) ||
        !Read32(m_names, m_namesSize, directoryOffset + 12, &subdirectoryCount) ||
        !Read32(m_names, m_namesSize, directoryOffset + 16, &fileCount))
        return false;
    // The counts are signed in the format: a negative one is as bad as a huge one.
    if (subdirectoryCount > INT32_MAX || fileCount > INT32_MAX ||
        subdirectories + static_cast<uint64_t>(subdirectoryCount) * kDirectoryBytes > m_namesSize ||
        fileRecords + static_cast<uint64_t>(fileCount) * kFileRecordBytes > m_namesSize)
        return false;
    // Both counts are at most INT32_MAX by now, so their 32-bit sum cannot wrap.
    if (subdirectoryCount + fileCount > *budget)
        return false;
    *budget -= subdirectoryCount + fileCount;
    for (uint32_t i = 0; i < fileCount; ++i) {
        const uint8_t* record = m_names + fileRecords + i * kFileRecordBytes;
        if (!nameFits(LoadLe32(record)) || LoadLe32(record + 4) >= m_entryCount)
            return false;
    }
    for (uint32_t i = 0; i < subdirectoryCount; ++i) {
        uint32_t child = subdirectories + i * kDirectoryBytes;
        if (!nameFits(LoadLe32(m_names + child)) || !CheckNames(child, depth + 1, budget))
            return false;
    }
    return true;
}

// Searches the whole tree for the file record with the highest entry index not above the one
// given. With files starting at entries 4 and 9, piece 7 belongs to the file at 4. Subdirectories
// are searched even after a match, because a closer start may lie in them.
void CArchiveDevice::NameOfPiece(uint32_t directoryOffset, uint32_t index, const CString256& prefix, int32_t depth,
                                 int64_t* best, CString256& out) const
{
    // The tree was checked whole when it was loaded.
    const uint8_t* directory = m_names + directoryOffset;
    const uint8_t* records = m_names + LoadLe32(directory + 8);
    for (uint32_t i = 0, count = LoadLe32(directory + 16); i < count; ++i) {
        const uint8_t* record = records + i * kFileRecordBytes;
        const uint32_t first = LoadLe32(record + 4);
        // The comparison is signed and 64 bits wide so that the starting value of -1 loses to
        // entry 0.
        if (first <= index && int64_t{first} > *best) {
            *best = first;
            out.Format("%s/%s", prefix.Data(), reinterpret_cast<const char*>(m_names + LoadLe32(record)));
        }
    }
    // CheckNames refuses a tree with directories below this depth, so stopping here loses no name.
    if (depth >= kMaxDepth)
        return;
    const uint32_t subdirectories = LoadLe32(directory + 4);
    for (uint32_t i = 0, count = LoadLe32(directory + 12); i < count; ++i) {
        const uint32_t child = subdirectories + i * kDirectoryBytes;
        CString256 path;
        path.Format("%s/%s", prefix.Data(), reinterpret_cast<const char*>(m_names + LoadLe32(m_names + child)));
        NameOfPiece(child, index, path, depth + 1, best, out);
    }
}

bool CArchiveDevice::NameRequest(const CLoadSlot& slot, CString256& out) const
{
    if (m_names == nullptr || slot.request.seed < 0 || uint32_t(slot.request.seed) >= m_entryCount)
        return false;
    // ReadAsync stores the piece's entry index as the seed, which is what makes this way back
    // possible. If best is still -1 afterwards, no file starts at or before that entry.
    int64_t best = -1;
    NameOfPiece(kRootDirectory, uint32_t(slot.request.seed), CString256("game:"), 0, &best, out);
    return best >= 0;
}

// Resolves one path component per call and recurses with the rest. Leading separators are skipped
// at each level, so "a//b" finds the same file as "a/b".
int32_t CArchiveDevice::FindInDirectory(uint32_t directoryOffset, const char* path) const
{
    while (*path == '/' || *path == '\\')
        ++path;
    if (std::strlen(path) > 255)
        return -1;
    CString256 rest(path);
    const char* text = rest.Data();
    const char* slash = std::strchr(text, '/');
    const char* backslash = std::strchr(text, '\\');
    // Either kind of slash ends a component, so the nearer of the two counts.
    const char* separator =
        slash == nullptr ? backslash : (backslash == nullptr || slash < backslash ? slash : backslash);

    const uint8_t* directory = m_names + directoryOffset;
    if (separator == nullptr) {
        const uint8_t* records = m_names + LoadLe32(directory + 8);
        const uint32_t count = LoadLe32(directory + 16);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* record = records + i * kFileRecordBytes;
            if (SameIgnoringCase(reinterpret_cast<const char*>(m_names + LoadLe32(record)), text))
                return static_cast<int32_t>(LoadLe32(record + 4));
        }
        return -1;
    }
    const size_t length = static_cast<size_t>(separator - text);
    const uint32_t subdirectories = LoadLe32(directory + 4);
    const uint32_t count = LoadLe32(directory + 12);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t child = subdirectories + i * kDirectoryBytes;
        const char* name = reinterpret_cast<const char*>(m_names + LoadLe32(m_names + child));
        // The lengths have to agree first: comparing just 4 characters would let a directory
        // "database" answer for "data". The remaining path points into this call's copy, which
        // lives until the recursion returns.
        if (std::strlen(name) == length && SameIgnoringCase(name, text, length))
            return FindInDirectory(child, separator + 1);
    }
    return -1;
}

// Resolves the three path forms to one entry, then widens it to the run of entries with the same
// id. The outputs are written only on success.
bool CArchiveDevice::Lookup(const char* path, int32_t* firstEntry, int32_t* pieceCount) const
{
    if (m_header == nullptr || path == nullptr)
        return false;
    int32_t found = -1;
    uint32_t number = 0;
    if (SameIgnoringCase(path, "id:", 3)) {
        if (!ParseNumber(path + 3, &number))
            return false;
        int32_t low = 0;
        int32_t high = static_cast<int32_t>(m_entryCount) - 1;
        while (low <= high) {
            int32_t middle = low + (high - low) / 2;
            uint32_t id = EntryAt(middle).id;
            if (id == number) {
                found = middle;
                break;
            }
            if (id < number)
                low = middle + 1;
            else
                high = middle - 1;
        }
    } else if (SameIgnoringCase(path, "index:", 6)) {
        if (!ParseNumber(path + 6, &number) || number >= m_entryCount)
            return false;
        found = static_cast<int32_t>(number);
    } else {
        if (m_names == nullptr)
            return false;
        const char* name = path;
        if (*name == '/' || *name == '\\')
            ++name;
        found = FindInDirectory(kRootDirectory, name);
    }
    if (found < 0 || static_cast<uint32_t>(found) >= m_entryCount)
        return false;
    // The search may land on any piece of the file. With ids 3, 7, 7, 7, 9, "id:7" hits index 2
    // first, steps back to 1 and counts 3 pieces; "index:3" ends with the same result.
    const uint32_t id = EntryAt(found).id;
    while (found > 0 && EntryAt(found - 1).id == id)
        --found;
    int32_t count = 1;
    while (static_cast<uint32_t>(found + count) < m_entryCount && EntryAt(found + count).id == id)
        ++count;
    *firstEntry = found;
    *pieceCount = count;
    return true;
}

int32_t CArchiveDevice::GetSize(const char* path)
{
    int32_t first = 0, count = 0;
    if (!Lookup(path, &first, &count))
        return -1;
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += EntryAt(first + i).size;
    // The sum is kept in 64 bits and capped, so a very large file reports INT32_MAX rather than a
    // negative size.
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

uint32_t CArchiveDevice::ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                   CLoadCallback* callback, int32_t storedSize, int32_t ring)
{
    int32_t index = 0, count = 0;
    if (!Lookup(path, &index, &count) || offset < 0 || offset % kSector != 0 || storedSize > 0)
        return 0;
    CScopedLock lock(m_lock);
    const int32_t last = index + count - 1;
    uint32_t remaining = static_cast<uint32_t>(offset);
    // Finds the piece holding the offset, counted in full sizes. With pieces of 4096 and 3000
    // bytes, offset 6144 leaves 2048 in the second, with 952 bytes available; offset 8192 runs
    // past the last piece and gives 0. Empty pieces are stepped over.
    while (remaining >= EntryAt(index).size) {
        if (index == last)
            return 0;
        remaining -= EntryAt(index).size;
        ++index;
    }
    const Entry piece = EntryAt(index);
    // The remainder counts unpacked bytes, which do not locate a place within compressed data.
    if (remaining > 0 && (piece.storedSize != 0 || m_installedInUse != 0))
        return 0;
    const uint32_t available = piece.size - remaining;
    // A negative size asks for the rest of this piece, not of the whole file.
    if (size < 0) {
        if (available < 1 || available > INT32_MAX)
            return 0;
        size = static_cast<int32_t>(available);
    } else {
        // Nothing to read: an empty request would read to the end of the data file.
        if (size == 0)
            return 0;
        if (static_cast<uint32_t>(size) > available)
            size = static_cast<int32_t>(available);
    }
    // Allocation waits until the size has been trimmed to the piece. A buffer that already has
    // memory is used as it is, so the caller must have made it large enough.
    if (buffer.GetData() == nullptr && buffer.Allocate(static_cast<uint32_t>(size)) == nullptr)
        return 0;

    int64_t byteOffset = static_cast<int64_t>(piece.sector) * kSector + remaining;
    CLoadRequest request = LoadRequestInto(buffer, size, this, callback);
    request.flags = kLoadRetry;
    request.entryId = static_cast<int32_t>(piece.id);
    request.seed = index;
    request.ring = ring < 0 ? 1 : ring;
    request.expectedCrc = piece.checkWord;
    std::memcpy(request.expectedDigest, piece.digest, sizeof(request.expectedDigest));
    // A stored size of 0 in the table marks a plain piece, which the request expresses as -1.
    request.storedSize = piece.storedSize != 0 ? static_cast<int32_t>(piece.storedSize) : -1;
    const char* source = m_dataPath.Data();
    // "umd1:" addresses the whole disc, so the data file's first sector is added: sector 10 of a
    // file starting at sector 1000 is byte 20480 + 2048000 = 2068480. The installed copy, read
    // through its open handle, keeps offsets relative to the file.
    if (m_installedInUse != 0) {
        request.flags |= kLoadHandleGiven;
        request.handle = m_installedHandle;
        source = m_installedPath.Data();
    } else if (IsDiscPath(source)) {
        byteOffset += static_cast<int64_t>(m_dataStartSector) * kSector;
        source = "umd1:";
    }
    // The request's offset is a signed 32-bit value, so a larger one is refused before the cast
    // could cut it.
    if (byteOffset > INT32_MAX)
        return 0;
    request.offset = static_cast<int32_t>(byteOffset);
    m_lastReadSize = size;
    return GetFileManager().Enqueue(source, request);
}

// Queues through ReadAsync and polls until the callback has written the loaded status. Status and
// size pass through members, so another read on the same device must not be started while this one
// waits.
int32_t CArchiveDevice::Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize)
{
    m_lastStatus = 0;
    m_lastReadSize = 0;
    CLastStatusCallback* callback = NewInHeap<CLastStatusCallback>(kHeapSystem, &m_lastStatus);
    // A return of 0 means no request was queued to carry the callback, so it is deleted here.
    if (ReadAsync(buffer, path, offset, size, callback, storedSize, 0) == 0)
        DeleteInHeap(callback);
    CFileManager& files = GetFileManager();
    // A failed or refused read does not set the loaded status; the wait then ends once the file
    // manager has no work left, including requests made by others.
    while (m_lastStatus != kLoadStatusLoaded && !files.IsIdle()) {
        files.KeepAlive();
        files.SleepWithCallbacks(1);
    }
    // The bytes the request read: a read is cut at its piece's end.
    if (m_lastStatus != kLoadStatusLoaded || buffer.GetData() == nullptr)
        return 0;
    return m_lastReadSize;
}

/*
 * Reads entries by id, name or index from a pack image held in memory. Open checks the whole table
 * once and keeps a pointer to the image; lookups then decode entries on demand and return pointers
 * into it, without copying. Those pointers last only as long as the image, which Release frees if
 * the reader owns it. LoadFile reads an image from a file and opens it as owned.
 */
#include "fs/PackReader.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "fs/FileManager.h"

#include <cstring>

namespace {

// Fields are read at fixed little-endian offsets, so the image need not match the layout of
// PackEntry in memory.
PackEntry DecodeEntry(const uint8_t* p)
{
    PackEntry entry;
    entry.id = LoadLe16(p);
    entry.reserved = LoadLe16(p + 2);
    entry.dataOffset = LoadLe32(p + 4);
    entry.dataSize = LoadLe32(p + 8);
    entry.nameOffset = LoadLe32(p + 12);
    return entry;
}

// Folds ASCII letters only: 'A' (0x41) becomes 'a' (0x61), and other bytes pass unchanged.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

// The whole table against the image: data ranges inside it, names terminated
// inside it.
bool IsWellFormed(const uint8_t* image, uint32_t size)
{
    // The upper bound keeps the image size within int32_t, the type the index and size lookups
    // return.
    if (size < kPackHeaderSize || size > 0x7FFFFFFFu)
        return false;
    const uint16_t flags = LoadLe16(image + kPackFlagsOffset);
    const uint32_t count = LoadLe32(image + kPackCountOffset);
    // Dividing the space left avoids multiplying count by the entry size, which could wrap for a
    // huge count.
    if (count > (size - kPackHeaderSize) / kPackEntrySize)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const PackEntry entry = DecodeEntry(image + kPackHeaderSize + i * kPackEntrySize);
        // Subtraction avoids overflow: in a 100-byte image, offset 90 with size 20 fails because
        // only 10 bytes remain. Offset 0 marks an entry without data, whose size is not checked.
        if (entry.dataOffset != 0 && (entry.dataOffset > size || entry.dataSize > size - entry.dataOffset))
            return false;
        if ((flags & kPackFlagNames) != 0 && entry.nameOffset != 0) {
            if (entry.nameOffset >= size)
                return false;
            if (std::memchr(image + entry.nameOffset, 0, size - entry.nameOffset) == nullptr)
                return false;
        }
    }
    return true;
}

}  // namespace

bool PackNameEquals(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b))
            return false;
        // The folded characters already match here, so both strings end together. "ab" against
        // "abc" fails one step earlier, comparing 0 with 'c'.
        if (*a == 0)
            return true;
    }
}

bool CPackReader::Open(const void* image, uint32_t size, bool takeOwnership, HeapId heapId)
{
    // Reopening the image this reader owns must not free it first.
    if (image != nullptr && image == m_ownedImage)
        m_ownedImage = nullptr;
    // Runs before validation, so a failed Open leaves the reader empty. Ownership is taken only on
    // success; after a failure the image is the caller's to free, even if this reader owned it
    // before.
    Release();
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (bytes == nullptr || !IsWellFormed(bytes, size))
        return false;
    m_image = bytes;
    m_size = size;
    m_flags = LoadLe16(bytes + kPackFlagsOffset);
    m_count = LoadLe32(bytes + kPackCountOffset);
    if (takeOwnership) {
        m_ownedImage = const_cast<void*>(image);
        m_ownerHeapId = heapId;
    }
    return true;
}

bool CPackReader::LoadFile(const char* path, HeapId heapId)
{
    Release();
    void* data = nullptr;
    int32_t size = GetFileManager().LoadFileToMemory(&data, path, heapId);
    if (size <= 0 || data == nullptr)
        return false;
    // The block is rounded up past the file; the bytes beyond its end are not
    // part of the image.
    const int32_t fileSize = GetFileManager().GetFileSize(path);
    // A 3000-byte file in a 4096-byte block is opened as 3000 bytes. If the size query gives a
    // negative value, the block size stands.
    if (fileSize >= 0 && fileSize < size)
        size = fileSize;
    // A failed open has not taken ownership, so the block is freed here.
    if (!OpenOwned(data, static_cast<uint32_t>(size), heapId)) {
        FreeToOwnerHeap(data);
        return false;
    }
    return true;
}

void CPackReader::Release()
{
    if (m_ownedImage != nullptr) {
        // The heap is looked up by its stored id, with FreeToOwnerHeap as the fallback when the
        // lookup gives none.
        if (CHeap* heap = GetHeap(m_ownerHeapId))
            heap->Free(m_ownedImage);
        else
            FreeToOwnerHeap(m_ownedImage);
    }
    m_image = nullptr;
    m_size = 0;
    m_count = 0;
    m_flags = 0;
    m_ownedImage = nullptr;
    m_ownerHeapId = 0;
}

// Checks nothing itself: callers must make sure an image is open and index is below m_count.
PackEntry CPackReader::ReadEntry(uint32_t index) const
{
    return DecodeEntry(m_image + kPackHeaderSize + index * kPackEntrySize);
}

// Binary search, so entries must be in ascending id order; Open does not check that. Among
// duplicate ids, whichever the search hits first is returned.
int32_t CPackReader::FindById(uint32_t id, PackEntry* out) const
{
    if (m_image == nullptr || m_count == 0 || id > 0xFFFF)
        return -1;
    int64_t low = 0;
    // Signed 64-bit bounds let high drop to -1 when id is below the first entry, which ends the
    // loop; an unsigned value would wrap.
    int64_t high = int64_t{m_count} - 1;
    while (low <= high) {
        const int64_t mid = (low + high) / 2;
        const PackEntry entry = ReadEntry(static_cast<uint32_t>(mid));
        if (entry.id < id) {
            low = mid + 1;
        } else if (entry.id > id) {
            high = mid - 1;
        } else {
            // An entry without data counts as absent, so GetNameById gives null for it even if it
            // has a name.
            if (entry.dataOffset == 0)
                return -1;
            if (out != nullptr)
                *out = entry;
            return static_cast<int32_t>(mid);
        }
    }
    return -1;
}

const char* CPackReader::GetNameById(uint32_t id) const
{
    PackEntry entry;
    if (FindById(id, &entry) < 0)
        return nullptr;
    return EntryName(&entry);
}

int32_t CPackReader::FindIndexByName(const char* name) const
{
    if (m_image == nullptr || name == nullptr || !HasNames())
        return -1;
    // Names are scanned in table order, so this costs a pass over the table and the first match
    // wins.
    for (uint32_t i = 0; i < m_count; ++i) {
        const PackEntry entry = ReadEntry(i);
        if (entry.nameOffset == 0)
            continue;
        if (PackNameEquals(reinterpret_cast<const char*>(m_image + entry.nameOffset), name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// A missing name gives index -1, which GetEntry rejects, so the result is null.
const uint8_t* CPackReader::FindDataByName(const char* name) const { return GetEntryData(FindIndexByName(name)); }

int32_t CPackReader::FindSizeByName(const char* name) const
{
    const int32_t index = FindIndexByName(name);
    // A missing name gives -1, while GetEntrySize gives 0 for a bad index.
    return index < 0 ? -1 : static_cast<int32_t>(ReadEntry(static_cast<uint32_t>(index)).dataSize);
}

bool CPackReader::GetEntry(int32_t index, PackEntry* out) const
{
    // The sign is tested before the cast, which would turn a negative index into a large unsigned
    // one.
    if (m_image == nullptr || index < 0 || static_cast<uint32_t>(index) >= m_count)
        return false;
    if (out != nullptr)
        *out = ReadEntry(static_cast<uint32_t>(index));
    return true;
}

const uint8_t* CPackReader::GetEntryData(int32_t index) const
{
    PackEntry entry;
    return GetEntry(index, &entry) ? EntryData(&entry) : nullptr;
}

int32_t CPackReader::GetEntrySize(int32_t index) const
{
    PackEntry entry;
    return GetEntry(index, &entry) ? static_cast<int32_t>(entry.dataSize) : 0;
}

const char* CPackReader::GetEntryName(int32_t index) const
{
    PackEntry entry;
    return GetEntry(index, &entry) ? EntryName(&entry) : nullptr;
}

const uint8_t* CPackReader::EntryData(const PackEntry* entry) const
{
    if (m_image == nullptr || entry == nullptr || entry->dataOffset == 0)
        return nullptr;
    // A copy the caller altered is still held to the image.
    if (entry->dataOffset > m_size || entry->dataSize > m_size - entry->dataOffset)
        return nullptr;
    return m_image + entry->dataOffset;
}

const char* CPackReader::EntryName(const PackEntry* entry) const
{
    if (m_image == nullptr || entry == nullptr || entry->nameOffset == 0 || !HasNames())
        return nullptr;
    // The offset test comes first so that the length passed to memchr cannot wrap. The terminator
    // is searched for again because the entry may be a copy the caller changed.
    if (entry->nameOffset >= m_size ||
        std::memchr(m_image + entry->nameOffset, 0, m_size - entry->nameOffset) == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(m_image + entry->nameOffset);
}

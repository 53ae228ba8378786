/*
 * Validates a message image once, then answers text lookups straight from its bytes without
 * copying any text. Load and Attach pass their bytes to SetImage at once, while LoadPinned only
 * stores compressed bytes and leaves SetImage to the callback that Resume hands to the cache. Find
 * and GetNth walk the group records and finish in TextAt, which reads the offset table. The
 * lookups lean on the checks made in SetImage, so m_image and the sizes and counts beside it must
 * change together.
 */
#include "resource/MessageTable.h"

#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"
#include "resource/PackedFile.h"

#include <cstring>
#include <limits>

namespace {

// The int32 at offset, or false when it does not lie inside the image.
bool ReadI32(const uint8_t* image, uint32_t size, uint64_t offset, int32_t* out)
{
    // Subtracting after the first test cannot wrap. In a 30-byte image, offset 28 leaves 2 bytes
    // and fails.
    if (offset > size || size - offset < 4)
        return false;
    *out = static_cast<int32_t>(LoadLe32(image + offset));
    return true;
}

struct Group
{
    int32_t firstIndex;
    int32_t firstId;
    int32_t lastId;
};

// A group of a checked image.
Group ReadGroup(const uint8_t* image, uint32_t size, int32_t index)
{
    // The read results are ignored, so index must lie below a group count already checked against
    // size. Group 2 starts at 28 + 12 * 2 = 52.
    Group group{};
    const uint64_t at = CMessageTable::kHeaderSize + uint64_t{CMessageTable::kGroupSize} * static_cast<uint32_t>(index);
    ReadI32(image, size, at, &group.firstIndex);
    ReadI32(image, size, at + 4, &group.firstId);
    ReadI32(image, size, at + 8, &group.lastId);
    return group;
}

}  // namespace

CMessageTable::CMessageTable(CHeap* heap) : m_buffer(heap) {}

CMessageTable::~CMessageTable() { Release(); }

bool CMessageTable::SetImage(const uint8_t* image, uint32_t size)
{
    int32_t groupCount = 0;
    if (image == nullptr || size < kHeaderSize || !ReadI32(image, size, kGroupCountOffset, &groupCount) ||
        groupCount < 0)
        return false;
    // Computed in 64 bits because a large group count times 12 would wrap in 32 bits and slip past
    // the size test.
    const uint64_t tableOffset = kHeaderSize + uint64_t{kGroupSize} * static_cast<uint32_t>(groupCount);
    if (tableOffset > size)
        return false;
    // The image stores no length for the offset table, so everything up to its end counts as
    // possible entries.
    const uint64_t tableEntries = (size - tableOffset) / 4;
    int64_t messageCount = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        const Group group = ReadGroup(image, size, g);
        if (group.firstIndex < 0 || group.lastId < group.firstId)
            return false;
        // Widened first, since the span between two extreme int32 ids does not fit in 32 bits. Ids
        // 700..702 give 3.
        const int64_t count = int64_t{group.lastId} - group.firstId + 1;
        if (uint64_t(group.firstIndex) + uint64_t(count) > tableEntries)
            return false;
        messageCount += count;
        if (messageCount > std::numeric_limits<int32_t>::max())
            return false;
    }
    // Cuts off an unterminated tail: bytes 'A', 0, 'B' give a limit of 2. Without a zero byte the
    // limit is 0 and TextAt refuses every offset.
    uint32_t textLimit = size;
    while (textLimit > 0 && image[textLimit - 1] != 0)
        --textLimit;

    m_image = image;
    m_imageSize = size;
    m_groupCount = groupCount;
    m_messageCount = static_cast<int32_t>(messageCount);
    m_textLimit = textLimit;
    return true;
}

void CMessageTable::ClearImage()
{
    m_image = nullptr;
    m_imageSize = 0;
    m_groupCount = 0;
    m_messageCount = 0;
    m_textLimit = 0;
}

bool CMessageTable::Load(const char* path, bool useSmallFileCache)
{
    // A pinned table's bytes are a cache key; reloading would orphan its entry.
    if (m_image != nullptr || m_pinned != 0)
        return false;
    const int32_t size = LoadFileSync(m_buffer, path, useSmallFileCache);
    if (size <= 0 || m_buffer.GetData() == nullptr ||
        !SetImage(static_cast<const uint8_t*>(m_buffer.GetData()), m_buffer.GetSize())) {
        // Frees the rejected bytes, so the table is empty again and another Load may be tried.
        m_buffer.Release();
        return false;
    }
    return true;
}

bool CMessageTable::LoadPinned(const char* path, bool useSmallFileCache)
{
    // The file is read last, so a table already in use keeps its buffer untouched.
    if (m_image != nullptr || m_pinned != 0 || !LoadPackedFile(m_buffer, path, useSmallFileCache))
        return false;
    m_pinned = 1;
    return true;
}

bool CMessageTable::Attach(const void* image, uint32_t size)
{
    if (m_image != nullptr || m_pinned != 0 || image == nullptr)
        return false;
    return SetImage(static_cast<const uint8_t*>(image), size);
}

void CMessageTable::Release()
{
    // The cache entry is keyed by the address of the buffer's bytes, so it has to go before the
    // buffer is freed.
    if (m_pinned != 0) {
        RemovePackedCopy(m_buffer, m_cachedCopy);
        m_cachedCopy = nullptr;
        m_pinned = 0;
    }
    ClearImage();
    m_buffer.Release();
}

void CMessageTable::Resume()
{
    if (m_pinned == 0)
        return;
    // The callback puts the inflated bytes through the same checks as a plain file before they are
    // served.
    AcquirePackedCopy(m_buffer, this, &m_cachedCopy,
                      [this](const uint8_t* image, uint32_t size) { return SetImage(image, size); });
}

void CMessageTable::Suspend()
{
    if (m_pinned == 0 || m_cachedCopy == nullptr)
        return;
    const PackedCopyRelease release = ReleasePackedCopy(m_cachedCopy);
    // Nothing of ours left (or our last reference just went): forget the copy.
    if (!release.released || release.count < 2) {
        m_cachedCopy = nullptr;
        ClearImage();
    }
}

void CMessageTable::OnCachedCopyDropped()
{
    // Reads the count through the entry itself, so the cache must call this while the entry is
    // still alive.
    if (m_cachedCopy != nullptr && m_cachedCopy->GetRefCount() < 2) {
        m_cachedCopy = nullptr;
        ClearImage();
    }
}

const char* CMessageTable::TextAt(int64_t position) const
{
    const uint64_t tableOffset = kHeaderSize + uint64_t{kGroupSize} * static_cast<uint32_t>(m_groupCount);
    int32_t offset = 0;
    if (position < 0 || !ReadI32(m_image, m_imageSize, tableOffset + 4 * uint64_t(position), &offset))
        return nullptr;
    // Comparing with the limit, not the image size, guarantees a terminator at or after the start
    // of the text.
    if (offset < 0 || static_cast<uint32_t>(offset) >= m_textLimit)
        return nullptr;
    return reinterpret_cast<const char*>(m_image + offset);
}

const char* CMessageTable::Find(int32_t id) const
{
    if (m_image == nullptr || id < 0)
        return nullptr;
    for (int32_t g = 0; g < m_groupCount; ++g) {
        const Group group = ReadGroup(m_image, m_imageSize, g);
        // For a group {10, 700, 705}, id 702 reads table position 12.
        if (group.firstId <= id && id <= group.lastId)
            return TextAt(int64_t{group.firstIndex} + (int64_t{id} - group.firstId));
    }
    return nullptr;
}

const char* CMessageTable::GetNth(int32_t n, int32_t* outId) const
{
    if (m_image == nullptr || n < 0)
        return nullptr;
    // Counts down through the groups: with groups of 3 and 5 messages, n = 4 leaves 1, the second
    // message of the second group.
    int64_t remaining = n;
    for (int32_t g = 0; g < m_groupCount; ++g) {
        const Group group = ReadGroup(m_image, m_imageSize, g);
        const int64_t count = int64_t{group.lastId} - group.firstId + 1;
        if (remaining < count) {
            const char* text = TextAt(int64_t{group.firstIndex} + remaining);
            if (text != nullptr && outId != nullptr)
                *outId = static_cast<int32_t>(group.firstId + remaining);
            return text;
        }
        remaining -= count;
    }
    return nullptr;
}

// An image without groups counts 0, so -1 stays distinct, as for a pinned table before Resume.
int32_t CMessageTable::GetCount() const { return m_image != nullptr ? m_messageCount : -1; }

/*
 * Checks a parameter table image once, when it is loaded or attached, then answers row lookups by
 * pointing straight into it. Both ways in go through CheckParamImage, so lookups test only for a
 * missing image and the index range. Release drops the image, the buffer and the last hit
 * together, because the remembered row points into the image.
 */
#include "resource/ParamFile.h"

#include "foundation/util/LittleEndian.h"
#include "fs/FileSync.h"

uint32_t CheckParamImage(const uint8_t* image, uint32_t available)
{
    if (image == nullptr || available < kParamEntriesOffset)
        return 0;
    const uint32_t size = LoadLe32(image + kParamImageSizeOffset);
    if (size > available || size < kParamEntriesOffset)
        return 0;
    const uint32_t count = LoadLe16(image + kParamRowCountOffset);
    // The subtraction cannot wrap because size is at least 64 here. An image of 100 bytes has room
    // for (100 - 64) / 12 = 3 entries, so a count of 4 is refused.
    if ((size - kParamEntriesOffset) / kParamEntrySize < count)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A row may start at the very end: a row of no bytes reads nothing
        // past the image.
        const uint32_t rowOffset = LoadLe32(image + kParamEntriesOffset + i * kParamEntrySize + 4);
        if (rowOffset > size)
            return 0;
    }
    return size;
}

CParamFile::CParamFile(CHeap* heap) : CFileBuffer(heap) {}

CParamFile::~CParamFile() { Release(); }

bool CParamFile::LoadFromPath(const char* path)
{
    const int32_t loaded = LoadFileSync(*this, path, false);
    if (loaded <= 0)
        return false;
    // The buffer may be longer than the file: only the file's bytes count.
    uint32_t available = static_cast<uint32_t>(loaded);
    const int32_t fileSize = GetFileSizeSync(path);
    if (fileSize >= 0 && static_cast<uint32_t>(fileSize) < available)
        available = static_cast<uint32_t>(fileSize);
    if (GetSize() < available)
        available = GetSize();
    const auto* image = static_cast<const uint8_t*>(GetData());
    const uint32_t size = CheckParamImage(image, available);
    // A remembered row belongs to the previous image and must not answer for the new one.
    ClearCache();
    if (size == 0) {
        Release();
        return false;
    }
    m_image = image;
    m_size = size;
    return true;
}

bool CParamFile::Attach(const void* image, uint32_t available)
{
    Release();
    if (image == nullptr)
        return true;
    const auto* bytes = static_cast<const uint8_t*>(image);
    const uint32_t size = CheckParamImage(bytes, available);
    if (size == 0)
        return false;
    m_image = bytes;
    m_size = size;
    return true;
}

void CParamFile::Release()
{
    m_image = nullptr;
    m_size = 0;
    CHeapBuffer::Release();
    ClearCache();
}

void CParamFile::ClearCache()
{
    m_lastId = 0xFFFFFFFFu;
    m_lastRow = nullptr;
}

uint32_t CParamFile::EntryWord(uint32_t index, uint32_t field) const
{
    return LoadLe32(m_image + kParamEntriesOffset + index * kParamEntrySize + field * 4);
}

const uint8_t* CParamFile::FindRow(uint32_t id)
{
    if (m_image == nullptr)
        return nullptr;
    // The row test matters because 0xFFFFFFFF, the id of an empty cache, can also be asked for.
    if (id == m_lastId && m_lastRow != nullptr)
        return m_lastRow;
    const uint32_t count = GetRowCount();
    uint32_t first = 0;
    uint32_t length = count;
    // Lower-bound search: first ends at the first id not below the wanted one. For 20 in ids 10,
    // 20, 20, 30, length shrinks from 4 to 2 to 1, then 10 is smaller and first becomes 1.
    while (length > 0) {
        const uint32_t half = length / 2;
        if (EntryWord(first + half, 0) < id) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    // When every id is smaller, first equals count and there is no entry to read, so that test
    // goes first.
    if (first == count || EntryWord(first, 0) != id)
        return nullptr;
    m_lastId = id;
    m_lastRow = m_image + EntryWord(first, 1);
    return m_lastRow;
}

const uint8_t* CParamFile::GetRowByIndex(int32_t index, bool) const
{
    if (m_image == nullptr || index < 0 || index >= GetRowCount())
        return nullptr;
    return m_image + EntryWord(static_cast<uint32_t>(index), 1);
}

uint16_t CParamFile::GetRowCount() const { return m_image == nullptr ? 0 : LoadLe16(m_image + kParamRowCountOffset); }

uint32_t CParamFile::GetRowId(int32_t index) const
{
    if (m_image == nullptr || index < 0 || index >= GetRowCount())
        return 0;
    return EntryWord(static_cast<uint32_t>(index), 0);
}

CParamRowView CParamFile::ViewOf(const uint8_t* row) const
{
    if (row == nullptr || m_image == nullptr || row < m_image || row > m_image + m_size)
        return {};
    // The view is bounded by the image, not by the row: offset 200 in a 260-byte image gives 60
    // bytes, which may include later rows.
    return {row, static_cast<uint32_t>(m_size - static_cast<uint32_t>(row - m_image))};
}

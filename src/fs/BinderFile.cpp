/*
 * Loads a binder file into memory and answers lookups by index or by file name. Load fills
 * m_buffer and opens m_reader over that memory, so the reader is valid only while the buffer is
 * held and is released first. Name lookups turn the name into an index and then go through the
 * same index checks.
 */
#include "fs/BinderFile.h"

#include "fs/FileSync.h"

namespace {

// Both slash kinds count: "a\b/c.bin" gives "c.bin". A path ending in a slash gives an empty
// string.
const char* FileNamePart(const char* path)
{
    const char* part = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '/' || *p == '\\')
            part = p + 1;
    return part;
}

}  // namespace

int32_t FindPackIndexByFileName(const CPackReader& reader, const char* name)
{
    if (name == nullptr || !reader.IsOpen())
        return -1;
    const char* query = FileNamePart(name);
    int32_t found = -1;
    const int32_t count = reader.GetEntryCount();
    // The scan does not stop at a match, so among duplicate names the later entry replaces the
    // earlier one.
    for (int32_t i = 0; i < count; ++i) {
        const char* entryName = reader.GetEntryName(i);
        if (entryName != nullptr && PackNameEquals(FileNamePart(entryName), query))
            found = i;
    }
    return found;
}

CBinderFile::~CBinderFile()
{
    m_reader.Release();
    m_buffer.Release();
}

int32_t CBinderFile::Load(const char* path)
{
    if (m_buffer.GetData() != nullptr)
        return 0;
    if (LoadFileSync(m_buffer, path, true) <= 0 || m_buffer.GetData() == nullptr)
        return 0;
    // The reader uses the buffer's memory directly, so when it refuses the image the buffer is
    // freed and a later Load can try again.
    if (!m_reader.Open(m_buffer.GetData(), m_buffer.GetSize(), false, 0)) {
        m_buffer.Release();
        return 0;
    }
    return 1;
}

void CBinderFile::Release()
{
    // The reader is emptied too: it must not outlive the data it points into.
    m_reader.Release();
    m_buffer.Release();
}

int32_t CBinderFile::FindIndexByName(const char* name) const
{
    if (!IsLoaded())
        return -1;
    return FindPackIndexByFileName(m_reader, name);
}

const uint8_t* CBinderFile::GetDataByIndex(int32_t index) const
{
    if (index < 0 || !IsLoaded())
        return nullptr;
    return m_reader.GetEntryData(index);
}

const uint8_t* CBinderFile::GetDataByName(const char* name) const
{
    if (name == nullptr || !IsLoaded())
        return nullptr;
    // A name without a match gives index -1, which GetDataByIndex answers with null.
    return GetDataByIndex(FindIndexByName(name));
}

int32_t CBinderFile::GetSizeByIndex(int32_t index) const
{
    // Reuses the data lookup as its check, so the reader is asked for a size only when the entry
    // has data.
    if (GetDataByIndex(index) == nullptr)
        return -1;
    return m_reader.GetEntrySize(index);
}

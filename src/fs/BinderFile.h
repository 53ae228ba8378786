#pragma once

#include "foundation/memory/FileBuffer.h"
#include "fs/PackReader.h"

#include <cstdint>

class CHeap;

// A binder file loaded whole into a buffer of one heap, its entries looked
// up by the file-name part of their names. Loaded while the buffer holds data.
class CBinderFile
{
public:
    // heap: where Load puts the file (null: every Load fails).
    explicit CBinderFile(CHeap* heap) : m_buffer(heap) {}
    CBinderFile(const CBinderFile&) = delete;
    CBinderFile& operator=(const CBinderFile&) = delete;
    ~CBinderFile();

    // Loads the whole file (through the small-file cache) and opens it. 0 when
    // data is held already (the old data stays), when nothing was read, or
    // when the image is malformed (nothing is then kept); 1 when loaded.
    int32_t Load(const char* path);
    // Frees the data; lookups answer nothing until the next Load.
    void Release();
    bool IsLoaded() const { return m_buffer.IsOwned(); }

    // Index of the last entry whose file-name part (after the last slash or
    // backslash) equals the query's, ASCII case folded; entries without a
    // name are skipped. -1 for a null name, nothing loaded or no match.
    int32_t FindIndexByName(const char* name) const;
    // Null for a negative index, one past the table, or nothing loaded.
    const uint8_t* GetDataByIndex(int32_t index) const;
    const uint8_t* GetDataByName(const char* name) const;
    // -1 as GetDataByIndex answers null.
    int32_t GetSizeByIndex(int32_t index) const;

    const CPackReader& GetReader() const { return m_reader; }

private:
    CFileBuffer m_buffer;
    CPackReader m_reader;
};

// The binder lookup over any open reader: the index of the last entry whose
// file-name part matches name's, or -1.
int32_t FindPackIndexByFileName(const CPackReader& reader, const char* name);

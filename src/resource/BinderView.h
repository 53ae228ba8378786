#pragma once

#include "fs/PackReader.h"

#include <cstdint>

class CBinderEntrySource;
class CFileDataResource;

// How a kind parses a binder it holds as file contents: a pack reader over
// the memory (not owned) and two entry sources over that reader, made in the
// temporary heap and freed when the view closes. The memory must outlive
// the view. Game thread only.
class CBinderView
{
public:
    CBinderView() = default;
    CBinderView(const CBinderView&) = delete;
    CBinderView& operator=(const CBinderView&) = delete;
    ~CBinderView() { Close(); }

    // Closes, then views size bytes at image. False (the view stays closed)
    // for a malformed binder or when the temporary heap cannot hold the
    // sources.
    bool Open(const void* image, uint32_t size);
    // The contents of a file-data entry; false when it has none.
    bool Open(const CFileDataResource& file);
    void Close();

    bool IsOpen() const { return m_reader.IsOpen(); }
    const CPackReader& GetReader() const { return m_reader; }
    // Source 0 or 1; null when closed or for another index.
    CBinderEntrySource* GetSource(int32_t index) const;

private:
    CPackReader m_reader;
    CBinderEntrySource* m_sources[2] = {};
};

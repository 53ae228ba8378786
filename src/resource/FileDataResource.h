#pragma once

#include "foundation/memory/FileBuffer.h"
#include "foundation/text/String.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CHeap;
struct CLoadSlot;

// A file buffer that can hand its block over instead of freeing it.
class CDetachableFileBuffer final : public CFileBuffer
{
public:
    using CFileBuffer::CFileBuffer;
    // The block held (null when none), now the caller's; the buffer is empty.
    void* Detach();
    void FreeBlock(void* block) override;

private:
    bool m_detaching = false;
};

// The whole contents of one file, shared by file name (CFileDataManager).
// Created empty; an asynchronous read leaves it reading until the loader
// reports. It is finished when no request is pending or its contents have
// arrived; a read that failed finishes it without contents (IsFailed), so a
// poller gives up instead of waiting for ever. Game thread only.
class CFileDataResource final : public CResource
{
public:
    CFileDataResource() = default;
    // Cancels a pending read first (so the loader never calls back), frees
    // owned contents, the receiving buffer and the path copy.
    ~CFileDataResource() override;

    const uint8_t* GetData() const { return static_cast<const uint8_t*>(m_data); }
    int32_t GetSize() const { return m_size; }
    uint32_t GetRequest() const { return m_request; }
    bool IsLoaded() const { return m_loaded != 0; }
    bool OwnsData() const { return m_ownsData != 0; }
    // The test every poller uses before it parses the contents.
    bool IsFinished() const { return m_request == 0 || m_loaded != 0; }
    // The asynchronous read ended in failure; the entry is finished, empty.
    bool IsFailed() const { return m_failed != 0; }
    bool HasReceivingBuffer() const { return m_buffer != nullptr; }
    bool HasPathCopy() const { return m_pathCopy != nullptr; }

    // 0 (nothing stored) for null data, size 0, or an entry that has data or
    // a size already; else 1.
    int32_t SetData(void* data, int32_t size, bool owns);
    // Moves the buffer's block and size into the entry, leaving the buffer
    // empty and not owning. 0 as SetData (an owned block is then freed).
    int32_t TakeBuffer(CDetachableFileBuffer& buffer, bool owns);
    // Reads the whole file into a block of heap, through the small-file
    // cache when asked. 0 when the entry has data or a size already or
    // nothing was read.
    int32_t LoadSync(const char* path, CHeap* heap, bool useSmallFileCache);
    // Starts a whole-file read into a block of heap, the receiving buffer
    // and the path copy also made there. From the small-file cache when asked
    // and it has the file: finished at once. 0 when the read cannot be
    // started (or heap cannot hold the receiving buffer).
    int32_t LoadAsync(const char* path, CHeap* heap, bool useSmallFileCache);
    // The loader's report (kLoadStatusLoaded or kLoadStatusFailed).
    void OnLoaded(int32_t status, uint32_t userValue, const CLoadSlot* slot);
    // Frees the contents while the entry stays cached (size kept). With a
    // read pending nothing is freed but the path copy.
    void DropData();

private:
    void DestroyBuffer();
    void DestroyPathCopy();

    void* m_data = nullptr;
    int32_t m_size = 0;
    uint32_t m_request = 0;
    CDetachableFileBuffer* m_buffer = nullptr;
    CString128* m_pathCopy = nullptr;
    uint8_t m_ownsData = 0;
    uint8_t m_loaded = 0;
    uint8_t m_failed = 0;
    uint8_t m_reported = 0;
};

/*
 * Serves files straight from the platform's file system, either within the call or through the
 * file manager's queue. Read opens, measures, reads and closes in one go, while ReadAsync only
 * measures the file and queues a request for the loader. Both cut the request down to what lies
 * past the offset, and both take a negative size as "to the end", allocating the buffer themselves
 * in that case. A result of 0 means nothing was read or queued.
 */
#include "fs/IoDevice.h"

#include "foundation/memory/HeapBuffer.h"
#include "fs/FileManager.h"
#include "fs/LoadRequest.h"
#include "fs/RawFile.h"

#include <algorithm>
#include <cstring>

void CIoDevice::MakeFullPath(CString256& out, const char* path)
{
    CFileDevice::MakeFullPath(out, path);
    if (char* text = out.Buffer()) {
        for (; *text != '\0'; ++text) {
            if (*text == '\\')
                *text = '/';
        }
    }
}

int32_t CIoDevice::Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t /*storedSize*/)
{
    CRawFile file;
    if (!file.Open(path, CRawFile::kOpenRead))
        return 0;
    int32_t total = file.GetSize();
    if (total <= 0 || offset < 0) {
        file.Close();
        return 0;
    }
    if (offset != 0)
        file.Seek(offset, 0);
    // At or past the end nothing remains (never a negative count).
    int32_t remaining = std::max(total - offset, 0);
    // Noted before size is overwritten below, because the clearing step still needs to know which
    // case this was.
    const bool wholeFile = size < 0;
    if (size < 0) {
        size = remaining;
        if (size <= 0) {
            file.Close();
            return 0;
        }
        // Rounds up to the next multiple of 2048: 5000 bytes give 6144, and 2048 stays 2048. The
        // return value still counts file bytes, not the rounded size.
        uint32_t rounded = (static_cast<uint32_t>(remaining) + 2047u) & ~2047u;
        buffer.Allocate(rounded);
    } else {
        size = std::min(size, remaining);
    }
    int32_t count = 0;
    // With an explicit size the buffer is not grown, so one that is too small gives 0 instead of a
    // partial read. The null test also covers a failed allocation above.
    if (buffer.GetData() != nullptr && buffer.GetSize() >= static_cast<uint32_t>(size)) {
        count = file.Read(buffer.GetData(), size);
        // The rounded tail of a whole-file buffer holds zeros, not old heap bytes.
        if (wholeFile && buffer.GetSize() > static_cast<uint32_t>(count))
            std::memset(static_cast<uint8_t*>(buffer.GetData()) + count, 0,
                        buffer.GetSize() - static_cast<uint32_t>(count));
    }
    file.Close();
    return count;
}

uint32_t CIoDevice::ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                              CLoadCallback* callback, int32_t storedSize, int32_t /*ring*/)
{
    int32_t fileSize = CRawFile::QueryFileSize(path);
    if (fileSize < 0 || offset < 0)
        return 0;
    int32_t available = fileSize - offset;
    if (size < 0) {
        size = available;
        if (size <= 0)
            return 0;
        // Must come before LoadRequestInto, which copies the buffer's pointer, size and heap into
        // the request. Unlike Read, this allocates the exact size.
        if (buffer.Allocate(static_cast<uint32_t>(available)) == nullptr)
            return 0;
    } else {
        size = std::min(size, available);
        if (size <= 0)
            return 0;
    }
    CLoadRequest request = LoadRequestInto(buffer, size, this, callback);
    request.offset = offset;
    request.flags = 0;
    request.handle = -1;
    request.ring = 1;
    request.storedSize = storedSize;
    return GetFileManager().Enqueue(path, request);
}

bool CIoDevice::Write(const char* path, const void* data, int32_t size)
{
    CRawFile file;
    if (!file.Open(path, CRawFile::kOpenWriteCreate))
        return false;
    int32_t written = file.Write(data, size);
    file.Close();
    return written == size;
}

int32_t CIoDevice::GetSize(const char* path) { return CRawFile::QueryFileSize(path); }

/*
 * Wraps one platform handle, with -1 standing for closed, and turns platform results into the
 * simpler answers callers test. Open must succeed before the transfer calls mean anything, and an
 * asynchronous transfer is finished by WaitAsync. GetSize is built on Seek and Tell and so moves
 * the file position for a moment.
 */
#include "fs/RawFile.h"

#include "platform/io/FileIo.h"

#include <limits>

CRawFile::~CRawFile() { Close(); }

bool CRawFile::Open(const char* path, int32_t flags)
{
    if (m_handle >= 0)
        Close();
    // The console's two extra open bits have no meaning on the host layer.
    m_handle = plat::IoOpen(path, flags, 0777);
    // Folds the platform's various negative codes into the single closed value.
    if (m_handle < 0)
        m_handle = -1;
    return m_handle >= 0;
}

void CRawFile::Close()
{
    if (m_handle >= 0)
        plat::IoClose(m_handle);
    m_handle = -1;
}

int32_t CRawFile::Read(void* data, int32_t size)
{
    if (size <= 0)
        return 0;
    int32_t result = plat::IoRead(m_handle, data, static_cast<uint32_t>(size));
    return result < 1 ? 0 : result;
}

int32_t CRawFile::Write(const void* data, int32_t size)
{
    // Checked before the cast: -1 would become a request for 4294967295 bytes.
    if (size < 0)
        return plat::kIoErrorInvalid;
    return plat::IoWrite(m_handle, data, static_cast<uint32_t>(size));
}

bool CRawFile::ReadAsync(void* data, int32_t size)
{
    return size >= 0 && plat::IoReadAsync(m_handle, data, static_cast<uint32_t>(size)) >= 0;
}

bool CRawFile::WriteAsync(const void* data, int32_t size)
{
    return size >= 0 && plat::IoWriteAsync(m_handle, data, static_cast<uint32_t>(size)) >= 0;
}

int32_t CRawFile::WaitAsync()
{
    int64_t result = 0;
    if (plat::IoWaitAsyncCB(m_handle, &result) != 0)
        return 0;
    // Keeps the low 32 bits, so a 64-bit result of -5 still comes back as -5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
}

int64_t CRawFile::Seek(int32_t offset, int32_t whence) { return plat::IoLseek(m_handle, int64_t{offset}, whence); }

int64_t CRawFile::Tell() { return Seek(0, plat::kIoSeekCur); }

int32_t CRawFile::GetSize()
{
    int64_t position = Tell();
    if (position < 0)
        return -1;
    int64_t size = Seek(0, plat::kIoSeekEnd);
    Seek(static_cast<int32_t>(position), plat::kIoSeekSet);
    // A file above 2147483647 bytes has no valid answer here and reports -1.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(size);
}

int32_t CRawFile::QueryFileSize(const char* path)
{
    CRawFile file;
    if (!file.Open(path, kOpenRead))
        return -1;
    int32_t size = file.GetSize();
    file.Close();
    return size;
}

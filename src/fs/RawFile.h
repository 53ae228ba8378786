#pragma once

#include <cstdint>

// One platform file handle. Never throws; a failed open leaves it closed.
class CRawFile
{
public:
    static constexpr int32_t kOpenRead = 0x0001;
    static constexpr int32_t kOpenWriteCreate = 0x0202;

    CRawFile() = default;
    CRawFile(const CRawFile&) = delete;
    CRawFile& operator=(const CRawFile&) = delete;
    // Closes.
    virtual ~CRawFile();

    // Closes a handle that is open first. True when the platform gave a handle.
    virtual bool Open(const char* path, int32_t flags);
    // The handle is -1 afterwards in any case.
    virtual void Close();
    // Handle above 0 (the platform never issues 0 to a file).
    bool IsOpen() const { return m_handle > 0; }
    // Bytes read; 0 for a failure or nothing read.
    virtual int32_t Read(void* data, int32_t size);
    // The platform's result: bytes written or a negative code.
    virtual int32_t Write(const void* data, int32_t size);
    virtual bool ReadAsync(void* data, int32_t size);
    virtual bool WriteAsync(const void* data, int32_t size);
    // The low 32 bits of the operation's result; 0 when the wait fails.
    virtual int32_t WaitAsync();
    // whence 0 start, 1 current, 2 end. The new position or a negative code.
    virtual int64_t Seek(int32_t offset, int32_t whence);
    virtual int64_t Tell();
    // The size in bytes; the position is left where it was. -1 on failure.
    virtual int32_t GetSize();

    // Opens path read-only for its size; -1 when it cannot be opened.
    static int32_t QueryFileSize(const char* path);

    int32_t Handle() const { return m_handle; }

private:
    int32_t m_handle = -1;
};

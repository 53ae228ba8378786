#pragma once

#include "foundation/memory/HeapBuffer.h"
#include "foundation/memory/HeapIds.h"

#include <cstdint>

class CFileDevice;
class CLoadCallback;

// Request flags.
constexpr uint32_t kLoadRetry = 0x01;        // on failure the device prepares a retry and it is queued again
constexpr uint32_t kLoadDeviceMark = 0x02;   // set by devices, not read by the loader
constexpr uint32_t kLoadHandleGiven = 0x08;  // read through the open handle below: no open, no close
constexpr uint32_t kLoadDecipher = 0x10;     // decipher with the file manager's cipher
constexpr uint32_t kLoadCheckCrc = 0x20;     // keyed CRC-32 against expectedCrc
constexpr uint32_t kLoadCheckHmac = 0x40;    // HMAC-SHA1 against expectedDigest

// What a device asks the loader to read. The loader copies it into a slot of
// its rings; the normalized path travels beside it.
struct CLoadRequest
{
    CLoadCallback* callback = nullptr;  // owned by the request once queued; may be null
    uint8_t* destination = nullptr;     // null: the loader allocates from heapId
    int32_t offset = 0;                 // byte offset in the platform file
    int32_t size = 0;                   // bytes to deliver; 0 or less: to the end of the file
    int32_t capacity = 0;               // bytes the given destination holds
    HeapId heapId = kHeapNone;
    uint32_t flags = 0;
    CFileDevice* device = nullptr;
    int32_t entryId = 0;
    int32_t seed = 0;          // per-file seed of the checks (the archive entry index)
    int32_t handle = -1;       // with kLoadHandleGiven
    int32_t ring = 1;          // 0 urgent, 1 default
    uint32_t expectedCrc = 0;  // keyed CRC-32, bytes least significant first
    uint8_t expectedDigest[20] = {};
    int32_t storedSize = -1;  // above 0: that many zlib bytes inflate to size
};

// A request of device that delivers size bytes into buffer (its memory,
// capacity and heap) and then calls callback; the device sets the rest.
inline CLoadRequest LoadRequestInto(CHeapBuffer& buffer, int32_t size, CFileDevice* device, CLoadCallback* callback)
{
    CLoadRequest request;
    request.callback = callback;
    request.destination = static_cast<uint8_t*>(buffer.GetData());
    request.size = size;
    request.capacity = static_cast<int32_t>(buffer.GetSize());
    request.heapId = buffer.GetHeapId();
    request.device = device;
    return request;
}

/*
 * Decompresses zlib data piece by piece into a fixed output and compresses a whole buffer in one
 * call, with the working memory of both taken from a CHeap. CInflateStream passes its heap to the
 * platform decoder through two small callbacks and must be opened with Init before Inflate.
 * DeflateBuffer talks to zlib directly, through the allocation hooks that BindHeap installs.
 */
#include "fs/InflateStream.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapManager.h"

#include <zlib.h>

#include <cstring>

namespace {

voidpf HeapAllocate(voidpf opaque, uInt items, uInt size)
{
    // The product is formed in 64 bits so that it cannot wrap: 65536 items of 65536 bytes would be
    // 0 in 32 bits, but here exceed the limit and are refused.
    uint64_t bytes = uint64_t{items} * size;
    if (bytes == 0 || bytes > 0xFFFFFFFFu)
        return Z_NULL;
    return static_cast<CHeap*>(opaque)->Alloc(static_cast<uint32_t>(bytes));
}

void HeapFree(voidpf opaque, voidpf block)
{
    if (block != Z_NULL)
        static_cast<CHeap*>(opaque)->Free(block);
}

// Must run before deflateInit2, which already allocates through these hooks; opaque comes back to
// them as the heap.
void BindHeap(z_stream& stream, CHeap* heap)
{
    std::memset(&stream, 0, sizeof(stream));
    stream.zalloc = HeapAllocate;
    stream.zfree = HeapFree;
    stream.opaque = heap;
}

}  // namespace

CInflateStream::CInflateStream() = default;

CInflateStream::~CInflateStream() { End(); }

bool CInflateStream::Init(uint8_t* output, int32_t capacity, CHeap* heap)
{
    // Closes any earlier stream first, so an object can be reused, and a failed Init leaves it
    // closed.
    End();
    if (output == nullptr || capacity < 1)
        return false;
    if (heap == nullptr)
        heap = GetHeap(kHeapTemporary);
    if (heap == nullptr)
        return false;
    plat::InflateAllocator allocator;
    allocator.allocate = [](void* opaque, uint32_t bytes) { return static_cast<CHeap*>(opaque)->Alloc(bytes); };
    allocator.release = [](void* opaque, void* block) { static_cast<CHeap*>(opaque)->Free(block); };
    allocator.opaque = heap;
    if (!m_stream.Init(output, static_cast<uint32_t>(capacity), allocator))
        return false;
    m_heap = heap;
    m_outputStart = output;
    m_capacity = capacity;
    m_remaining = capacity;
    m_cursor = output;
    m_open = true;
    m_ended = false;
    return true;
}

int32_t CInflateStream::Inflate(const uint8_t* input, int32_t length)
{
    if (input == nullptr || length <= 0)
        return -1;
    if (!m_open)
        return plat::kInflateStreamError;
    if (m_ended)
        return 0;
    int32_t produced = m_stream.Inflate(input, static_cast<uint32_t>(length));
    m_ended = m_stream.HasEnded();
    if (produced > 0) {
        m_cursor += produced;
        m_remaining -= produced;
    }
    return produced;
}

void CInflateStream::End()
{
    // m_ended is left alone, so HasEnded still answers after End; the next Init resets it.
    m_stream.End();
    m_open = false;
    m_outputStart = nullptr;
    m_cursor = nullptr;
    m_capacity = 0;
    m_remaining = 0;
    m_heap = nullptr;
}

int32_t DeflateBuffer(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t capacity, int32_t* produced,
                      CHeap* heap, int32_t windowBits, int32_t memoryLevel)
{
    if (input == nullptr || inputLength <= 0 || output == nullptr || capacity <= 0 || heap == nullptr)
        return -1;
    z_stream stream;
    BindHeap(stream, heap);
    int status = deflateInit2(&stream, 1, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY);
    if (status != Z_OK)
        return status;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputLength);
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(capacity);
    int32_t result = 0;
    while (true) {
        status = deflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            result = 0;
            break;
        }
        if (status < 0) {
            result = status;
            break;
        }
        if (stream.avail_in == 0) {
            // All input is taken, so the stream is now finished. Z_BUF_ERROR is let through
            // because it arises when the output is already full, which the test below turns into
            // -7.
            status = deflate(&stream, Z_FINISH);
            if (status == Z_STREAM_END) {
                result = 0;
                break;
            }
            if (status < 0 && status != Z_BUF_ERROR) {
                result = status;
                break;
            }
        }
        if (stream.avail_out == 0) {
            result = -7;
            break;
        }
    }
    // Written after a failure too, so a count above 0 does not mean the output is complete.
    if (produced != nullptr)
        *produced = static_cast<int32_t>(stream.total_out);
    // An error here replaces the loop's result, -7 included, with -8.
    if (deflateEnd(&stream) != Z_OK)
        return -8;
    return result;
}

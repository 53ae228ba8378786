#include "fs/InflateStream.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapManager.h"

#include <cstring>

namespace {

voidpf HeapAllocate(voidpf opaque, uInt items, uInt size)
{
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

void BindHeap(z_stream& stream, CHeap* heap)
{
    std::memset(&stream, 0, sizeof(stream));
    stream.zalloc = HeapAllocate;
    stream.zfree = HeapFree;
    stream.opaque = heap;
}

}  // namespace

CInflateStream::CInflateStream() { std::memset(&m_stream, 0, sizeof(m_stream)); }

CInflateStream::~CInflateStream() { End(); }

bool CInflateStream::Init(uint8_t* output, int32_t capacity, CHeap* heap)
{
    End();
    if (output == nullptr || capacity < 1)
        return false;
    if (heap == nullptr)
        heap = GetHeap(kHeapTemporary);
    if (heap == nullptr)
        return false;
    BindHeap(m_stream, heap);
    if (inflateInit(&m_stream) != Z_OK)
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
        return Z_STREAM_ERROR;
    if (m_ended)
        return 0;
    m_stream.next_in = const_cast<Bytef*>(input);
    m_stream.avail_in = static_cast<uInt>(length);
    m_stream.next_out = m_cursor;
    m_stream.avail_out = static_cast<uInt>(m_remaining);
    int32_t result = Z_OK;
    while (m_stream.avail_in > 0 && !m_ended) {
        // Output full with input left: finishing reports the buffer error,
        // unless all that is left is the stream's trailer.
        int status = inflate(&m_stream, m_stream.avail_out == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            m_ended = true;
        } else if (status == Z_NEED_DICT) {
            result = Z_DATA_ERROR;
            break;
        } else if (status < 0) {
            result = status;
            break;
        }
    }
    int32_t produced = m_remaining - static_cast<int32_t>(m_stream.avail_out);
    m_cursor += produced;
    m_remaining -= produced;
    return result < 0 ? result : produced;
}

void CInflateStream::End()
{
    if (m_open)
        inflateEnd(&m_stream);
    std::memset(&m_stream, 0, sizeof(m_stream));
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
    if (produced != nullptr)
        *produced = static_cast<int32_t>(stream.total_out);
    if (deflateEnd(&stream) != Z_OK)
        return -8;
    return result;
}

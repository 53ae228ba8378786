#include "platform/inflate/Inflate.h"

#include <zlib.h>

#if LUMITARA_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <cstring>
#include <new>

namespace plat {
namespace {

voidpf ZlibAllocate(voidpf opaque, uInt items, uInt size)
{
    uint64_t bytes = uint64_t{items} * size;
    if (bytes == 0 || bytes > 0xFFFFFFFFu)
        return Z_NULL;
    const auto* allocator = static_cast<const InflateAllocator*>(opaque);
    return allocator->allocate(allocator->opaque, uint32_t(bytes));
}

void ZlibRelease(voidpf opaque, voidpf block)
{
    const auto* allocator = static_cast<const InflateAllocator*>(opaque);
    if (block != Z_NULL)
        allocator->release(allocator->opaque, block);
}

}  // namespace

bool InflateHasIsal()
{
#if LUMITARA_HAVE_ISAL
    return true;
#else
    return false;
#endif
}

InflateDecoder DefaultInflateDecoder() { return InflateHasIsal() ? InflateDecoder::kIsal : InflateDecoder::kZlib; }

InflateStream::~InflateStream() { End(); }

bool InflateStream::Init(uint8_t* output, uint32_t capacity, const InflateAllocator& allocator, InflateDecoder decoder)
{
    End();
    if (output == nullptr || allocator.allocate == nullptr || allocator.release == nullptr)
        return false;
    m_allocator = allocator;
    m_decoder = decoder;
    if (decoder == InflateDecoder::kZlib) {
        void* block = allocator.allocate(allocator.opaque, sizeof(z_stream));
        if (block == nullptr)
            return false;
        auto* stream = new (block) z_stream{};
        stream->zalloc = ZlibAllocate;
        stream->zfree = ZlibRelease;
        stream->opaque = &m_allocator;
        if (inflateInit(stream) != Z_OK) {
            allocator.release(allocator.opaque, block);
            return false;
        }
        m_state = stream;
    } else {
#if LUMITARA_HAVE_ISAL
        void* block = allocator.allocate(allocator.opaque, sizeof(inflate_state));
        if (block == nullptr)
            return false;
        auto* state = new (block) inflate_state;
        isal_inflate_init(state);
        // The header is read here, as zlib reads it; ISA-L decodes the
        // deflate data and checks the Adler-32 word after it.
        state->crc_flag = ISAL_ZLIB_NO_HDR_VER;
        m_state = state;
#else
        return false;
#endif
    }
    m_cursor = output;
    m_remaining = capacity;
    m_ended = false;
    m_headerHave = 0;
    m_headerDone = false;
    return true;
}

void InflateStream::End()
{
    if (m_state == nullptr)
        return;
    if (m_decoder == InflateDecoder::kZlib)
        inflateEnd(static_cast<z_stream*>(m_state));
    m_allocator.release(m_allocator.opaque, m_state);
    m_state = nullptr;
    m_cursor = nullptr;
    m_remaining = 0;
}

int32_t InflateStream::Inflate(const uint8_t* input, uint32_t length)
{
    if (m_state == nullptr)
        return kInflateStreamError;
    if (m_ended || length == 0)
        return 0;
    return m_decoder == InflateDecoder::kZlib ? InflateZlib(input, length) : InflateIsal(input, length);
}

int32_t InflateStream::InflateZlib(const uint8_t* input, uint32_t length)
{
    z_stream& stream = *static_cast<z_stream*>(m_state);
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = length;
    stream.next_out = m_cursor;
    stream.avail_out = m_remaining;
    int32_t result = Z_OK;
    while (stream.avail_in > 0 && !m_ended) {
        // Output full with input left: finishing reports the buffer error,
        // unless all that is left is the stream's trailer.
        int status = inflate(&stream, stream.avail_out == 0 ? Z_FINISH : Z_NO_FLUSH);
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
    auto produced = int32_t(m_remaining - stream.avail_out);
    m_cursor += produced;
    m_remaining -= uint32_t(produced);
    return result < 0 ? result : produced;
}

int32_t InflateStream::ReadHeader(const uint8_t** input, uint32_t* length)
{
    // Two bytes, and the dictionary id after them when the flags ask for one.
    auto take = [&](uint32_t upTo) {
        while (m_headerHave<upTo&& * length> 0) {
            m_header[m_headerHave++] = **input;
            ++*input;
            --*length;
        }
        return m_headerHave == upTo;
    };
    if (!take(2))
        return 0;
    uint32_t cmf = m_header[0], flags = m_header[1];
    if ((cmf << 8 | flags) % 31 != 0 || (cmf & 0xF) != Z_DEFLATED || (cmf >> 4) + 8 > 15)
        return kInflateDataError;
    if ((flags & 0x20) != 0)
        return take(6) ? kInflateDataError : 0;  // no preset dictionary is ever given
    m_headerDone = true;
    return 1;
}

int32_t InflateStream::InflateIsal(const uint8_t* input, uint32_t length)
{
#if LUMITARA_HAVE_ISAL
    // zlib finishes a call that starts with the output full: anything but the
    // end of the stream in it is the buffer error.
    bool startedFull = m_remaining == 0;
    if (!m_headerDone) {
        int32_t header = ReadHeader(&input, &length);
        if (header < 0 || (header == 0 && !startedFull))
            return header;
        if (length == 0 || header == 0)
            return startedFull ? kInflateBufferError : 0;
    }
    inflate_state& state = *static_cast<inflate_state*>(m_state);
    state.next_in = const_cast<uint8_t*>(input);
    state.avail_in = length;
    state.next_out = m_cursor;
    state.avail_out = m_remaining;
    int32_t result = 0;
    for (;;) {
        uint32_t inBefore = state.avail_in, outBefore = state.avail_out;
        int32_t heldBefore = state.tmp_out_valid - state.tmp_out_processed;
        auto blockBefore = state.block_state;
        int status = isal_inflate(&state);
        if (status < 0 || status == ISAL_NEED_DICT) {
            // Decoded bytes beyond the full output came before the damage:
            // zlib stops at those with its buffer error.
            bool held = state.tmp_out_valid > state.tmp_out_processed;
            result = state.avail_out == 0 && held ? kInflateBufferError : kInflateDataError;
            break;
        }
        if (state.block_state == ISAL_BLOCK_FINISH) {
            m_ended = true;
            break;
        }
        // The output is full and ISA-L holds decoded bytes it cannot write:
        // the stream is longer than the output (zlib's buffer error).
        if (state.avail_out == 0 && (state.tmp_out_valid > state.tmp_out_processed || state.copy_overflow_length > 0 ||
                                     state.write_overflow_len > 0)) {
            result = kInflateBufferError;
            break;
        }
        // Go on while it moves: decoded bytes held inside ISA-L come out
        // without further input.
        if (state.avail_in == inBefore && state.avail_out == outBefore &&
            state.tmp_out_valid - state.tmp_out_processed == heldBefore && state.block_state == blockBefore)
            break;
    }
    if (startedFull && !m_ended && result == 0)
        result = kInflateBufferError;
    auto produced = int32_t(m_remaining - state.avail_out);
    m_cursor += produced;
    m_remaining -= uint32_t(produced);
    return result < 0 ? result : produced;
#else
    (void)input;
    (void)length;
    return kInflateStreamError;
#endif
}

}  // namespace plat

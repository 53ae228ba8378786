#pragma once

#include <cstdint>

// Inflate of zlib streams (RFC 1950: header, deflate data, Adler-32 check)
// straight into a caller's output, fed in pieces. It decodes through ISA-L
// when the build has it and through zlib otherwise; both give the same bytes
// and the same results.
namespace plat {

// Results, as zlib numbers them.
constexpr int32_t kInflateStreamError = -2;
constexpr int32_t kInflateDataError = -3;
constexpr int32_t kInflateMemoryError = -4;
constexpr int32_t kInflateBufferError = -5;

enum class InflateDecoder { kZlib, kIsal };

// The decoder streams use unless told otherwise: ISA-L when built with it.
InflateDecoder DefaultInflateDecoder();
bool InflateHasIsal();

// Where a stream's state memory comes from.
struct InflateAllocator
{
    void* (*allocate)(void* opaque, uint32_t bytes) = nullptr;  // null when there is none
    void (*release)(void* opaque, void* block) = nullptr;
    void* opaque = nullptr;
};

class InflateStream
{
public:
    InflateStream() = default;
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    ~InflateStream();

    // Starts a stream writing into capacity bytes at output. False when the
    // state memory cannot be had (or the decoder is not compiled in).
    bool Init(uint8_t* output, uint32_t capacity, const InflateAllocator& allocator,
              InflateDecoder decoder = DefaultInflateDecoder());
    // Decodes length bytes of the stream: the bytes produced by this call or
    // a negative result: a damaged stream (header, data or check word) gives
    // kInflateDataError (a stream that asks for a preset dictionary too), a
    // stream that holds more than the output kInflateBufferError. Input after
    // the end of the stream is ignored; a stream cut short waits for more.
    int32_t Inflate(const uint8_t* input, uint32_t length);
    bool HasEnded() const { return m_ended; }
    void End();

private:
    int32_t InflateZlib(const uint8_t* input, uint32_t length);
    int32_t InflateIsal(const uint8_t* input, uint32_t length);
    // The header as zlib reads it: 0 while more is needed, 1 when it is
    // read, or the error.
    int32_t ReadHeader(const uint8_t** input, uint32_t* length);

    InflateDecoder m_decoder = InflateDecoder::kZlib;
    InflateAllocator m_allocator;
    void* m_state = nullptr;
    uint8_t* m_cursor = nullptr;
    uint32_t m_remaining = 0;
    bool m_ended = false;
    // ISA-L only: the zlib header, read here as zlib reads it.
    uint8_t m_header[6] = {};
    uint32_t m_headerHave = 0;
    bool m_headerDone = false;
};

}  // namespace plat

#pragma once

#include "platform/inflate/Inflate.h"

#include <cstdint>

class CHeap;

// Inflates a zlib stream (RFC 1950) straight into a caller's output, fed in
// pieces, through the platform's inflate. Its state memory comes from a heap.
class CInflateStream
{
public:
    CInflateStream();
    CInflateStream(const CInflateStream&) = delete;
    CInflateStream& operator=(const CInflateStream&) = delete;
    // Ends the stream when it is still open.
    virtual ~CInflateStream();

    // False for a null output, a capacity below 1 or when zlib cannot start.
    // heap null: the temporary heap.
    virtual bool Init(uint8_t* output, int32_t capacity, CHeap* heap);
    // Bytes produced by this call, zlib's negative error (as zlib numbers
    // them, whichever decoder runs), or -1 for no input.
    // Input after the end of the stream is ignored; output that does not fit
    // gives zlib's buffer error.
    virtual int32_t Inflate(const uint8_t* input, int32_t length);
    virtual void End();

    bool HasEnded() const { return m_ended; }

private:
    uint8_t* m_outputStart = nullptr;
    int32_t m_capacity = 0;
    int32_t m_remaining = 0;
    uint8_t* m_cursor = nullptr;
    plat::InflateStream m_stream;
    CHeap* m_heap = nullptr;
    bool m_open = false;
    bool m_ended = false;
};

// One-shot compression at level 1 with the given window bits and memory
// level. 0, -1 for a null or empty argument, zlib's error from the set-up, -7
// when the output is full, -8 when zlib reports an error at the end. The
// bytes produced are stored in *produced in every case past the set-up.
int32_t DeflateBuffer(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t capacity, int32_t* produced,
                      CHeap* heap, int32_t windowBits, int32_t memoryLevel);

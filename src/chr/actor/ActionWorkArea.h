#pragma once

#include <cstdint>

// A block of the game-resource heap that can be zeroed. Without the block
// (the heap was full) clearing does nothing.
class CClearableBuffer
{
public:
    explicit CClearableBuffer(int32_t size);
    CClearableBuffer(const CClearableBuffer&) = delete;
    CClearableBuffer& operator=(const CClearableBuffer&) = delete;
    virtual ~CClearableBuffer();
    virtual void Clear();

    bool IsPresent() const { return m_buffer != nullptr; }
    uint8_t* GetBuffer() const { return m_buffer; }
    int32_t GetSize() const { return m_size; }

private:
    uint8_t* m_buffer = nullptr;
    int32_t m_size = 0;
};

// The 32 bytes an action kind keeps while its state runs; zero when the
// state is entered. Without its block nothing is kept: reads give 0 and
// writes are dropped.
class CActionWorkArea final : public CClearableBuffer
{
public:
    static constexpr int32_t kSize = 32;
    static constexpr int32_t kWordCount = kSize / 4;

    CActionWorkArea() : CClearableBuffer(kSize) {}

    float GetFloat(int32_t word) const;
    void SetFloat(int32_t word, float value);
};

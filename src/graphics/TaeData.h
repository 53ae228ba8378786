#pragma once

#include <cstdint>

class CHeap;

// One event of an animation: start and end in seconds of motion time and a
// parameter block of a type and its bytes.
class TaeEvent
{
public:
    // size: the image's bytes, bounding the parameter block (0: unknown).
    TaeEvent(const uint8_t* image, uint32_t offset, uint32_t size = 0) : m_image(image), m_offset(offset), m_size(size)
    {
    }

    float GetStart() const;
    float GetEnd() const;
    // -1 without a parameter block.
    int32_t GetType() const;
    // The type's parameters, or null.
    const uint8_t* GetParams() const;
    // Bytes of the image from the parameters on: a block has no stored
    // size, so readers check against this. 0 without parameters or size.
    uint32_t GetParamBytes() const;

private:
    const uint8_t* m_image;
    uint32_t m_offset;
    uint32_t m_size;
};

// The event data of one animation in a TAE image. An empty list (no image)
// answers 0 and nothing.
class TaeEventList
{
public:
    TaeEventList() = default;
    TaeEventList(const uint8_t* image, uint32_t offset, uint32_t size = 0)
        : m_image(image), m_offset(offset), m_size(size)
    {
    }

    bool IsValid() const { return m_image != nullptr; }
    int32_t GetCount() const;
    // False outside 0..count - 1.
    bool GetEvent(int32_t index, TaeEvent* event) const;
    // The motion this animation plays instead of its own: true with *sourceId
    // when the reference is of kind 0 with its enable byte set.
    bool GetSourceMotion(int32_t* sourceId) const;

    const uint8_t* GetImage() const { return m_image; }
    uint32_t GetOffset() const { return m_offset; }
    uint32_t GetImageSize() const { return m_size; }

private:
    const uint8_t* m_image = nullptr;
    uint32_t m_offset = 0;
    uint32_t m_size = 0;
};

// A TAE image (version 3): sections of animation records, an id index of
// groups naming runs of records, and per animation its events. Offsets stay
// in the image and are followed on access, so several objects may read one
// image. Made only through Create, which checks every offset and count first.
class CTaeData
{
public:
    static constexpr uint32_t kVersion = 3;

    // A checked object in heap (the image copied there too with copy), or
    // null with one diagnostic line when the image is refused: offsets or
    // counts past the image, version other than 3, a group whose last id is
    // below its first or that names records past its section's.
    static CTaeData* Create(const void* data, int32_t size, CHeap* heap, bool copy);
    // Why the image would be refused, or null.
    static const char* Check(const uint8_t* data, uint32_t size);
    // Data present, long enough to hold the version, and its version equals value.
    static bool IsVersion(const void* data, int32_t size, uint32_t value);

    CTaeData(const CTaeData&) = delete;
    CTaeData& operator=(const CTaeData&) = delete;
    // Frees the copy.
    virtual ~CTaeData();

    // The event data of an animation id (searched in the first section's
    // groups), or an empty list.
    TaeEventList FindAnimation(int32_t animationId) const;
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }

private:
    CTaeData(const uint8_t* data, uint32_t size, void* copy) : m_data(data), m_size(size), m_copy(copy) {}

    const uint8_t* m_data;
    uint32_t m_size;
    void* m_copy;
};

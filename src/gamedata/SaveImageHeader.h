#pragma once

#include "foundation/util/LittleEndian.h"

#include <cstdint>
#include <cstring>

constexpr uint32_t kSaveImageMagic = 0x10000019;

// The 32-byte head of a save image: u32 magic, u32 total image size, then 24
// spare bytes that the writer zeroes and a reader copies unchanged.
struct SaveImageHeader
{
    static constexpr uint32_t kSize = 32;
    static constexpr uint32_t kMagicOffset = 0;
    static constexpr uint32_t kImageSizeOffset = 4;
    static constexpr uint32_t kSpareOffset = 8;
    static constexpr uint32_t kSpareSize = 24;

    uint8_t bytes[kSize] = {};

    // offset + 4 at most kSize.
    uint32_t GetWord(uint32_t offset) const { return LoadLe32(bytes + offset); }
    void SetWord(uint32_t offset, uint32_t value) { StoreLe32(bytes + offset, value); }
    uint32_t GetMagic() const { return GetWord(kMagicOffset); }
    uint32_t GetImageSize() const { return GetWord(kImageSizeOffset); }

    // All zero, then the magic and imageSize.
    void Reset(uint32_t imageSize)
    {
        std::memset(bytes, 0, kSize);
        SetWord(kMagicOffset, kSaveImageMagic);
        SetWord(kImageSizeOffset, imageSize);
    }
};
static_assert(sizeof(SaveImageHeader) == SaveImageHeader::kSize);
static_assert(SaveImageHeader::kSpareOffset + SaveImageHeader::kSpareSize == SaveImageHeader::kSize);

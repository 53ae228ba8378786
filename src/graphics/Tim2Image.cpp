/*
 * Decodes one picture of a TIM2 file into the image and palette blocks of a CTextureImage.
 * DecodeTim2 steps over the earlier pictures by their stored sizes, checks the header of the
 * wanted one, then sends its levels and its palette through ConvertTim2Pixels. FormatOfType and
 * SourceRowBytes have to agree on the type numbers, as one picks the destination and the other the
 * size of the source. A return of 0 can leave blocks already made in the image.
 */
#include "foundation/util/LittleEndian.h"
#include "graphics/ImageDecoder.h"
#include "graphics/TextureImage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFileHeaderBytes = 16;
constexpr uint32_t kAlignedFirstPicture = 128;
constexpr uint32_t kPictureHeaderBytes = 48;
constexpr uint32_t kLevelSizesOffset = 64;

// Image and palette colour types: 1 16-bit, 2 24-bit, 3 32-bit, 4 4-bit, 5 8-bit.
uint32_t FormatOfType(uint32_t type)
{
    switch (type) {
    case 1:
        return kPixel5551;
    case 2:
    case 3:
        return kPixel8888;
    case 4:
        return kPixelIndex4;
    case 5:
        return kPixelIndex8;
    default:
        // Marks an unknown type; DecodeTim2 compares against this value.
        return 0xFFFF;
    }
}

// The result is 64 bits wide so that the caller can multiply it by a height without overflow.
// 4-bit rows round up to whole bytes: 5 pixels take 3.
uint64_t SourceRowBytes(uint32_t type, uint32_t width)
{
    switch (type) {
    case 1:
        return uint64_t(width) * 2;
    case 2:
        return uint64_t(width) * 3;
    case 3:
        return uint64_t(width) * 4;
    case 4:
        return (uint64_t(width) + 1) / 2;
    default:
        return width;
    }
}

// Converts packed source rows into destination rows rowBytes apart; the
// caller has checked that the source holds them.
void ConvertTim2Pixels(uint8_t* destination, uint32_t rowBytes, const uint8_t* source, uint32_t width, uint32_t height,
                       uint32_t type)
{
    const auto sourceRow = size_t(SourceRowBytes(type, width));
    // Source rows follow each other without gaps, while destination rows lie at the block's own
    // pitch.
    for (uint32_t y = 0; y < height; ++y, destination += rowBytes, source += sourceRow) {
        if (type == 2) {
            for (uint32_t x = 0; x < width; ++x) {
                std::memcpy(destination + 4 * x, source + 3 * x, 3);
                destination[4 * x + 3] = 255;
            }
        } else if (type == 3) {
            // Alpha is scaled in whole numbers: 64 gives 127, 128 gives 255, and anything larger
            // is capped at 255.
            for (uint32_t x = 0; x < width; ++x) {
                std::memcpy(destination + 4 * x, source + 4 * x, 3);
                // The file's alpha runs 0..128.
                destination[4 * x + 3] = uint8_t(std::min<uint32_t>(255, source[4 * x + 3] * 255u / 128u));
            }
        } else {
            // 16-bit, 8-bit and 4-bit rows have the same size on both sides and are copied as they
            // are.
            std::memcpy(destination, source, sourceRow);
        }
    }
}

}  // namespace

// In each run of 32 entries, 8..15 change places with 16..23 while 0..7 and 24..31 stay. A second
// pass would undo the first, so a palette must go through once. Other entry counts and formats are
// left alone.
void UnswizzleTim2Clut(uint8_t* palette, uint32_t format, uint32_t entries)
{
    if (palette == nullptr || entries != 256 || (format != kPixel5551 && format != kPixel8888))
        return;
    const uint32_t entryBytes = format == kPixel8888 ? 4 : 2;
    uint8_t swap[8 * 4];
    for (uint32_t group = 0; group < 256; group += 32) {
        uint8_t* a = palette + (group + 8) * entryBytes;
        uint8_t* b = palette + (group + 16) * entryBytes;
        std::memcpy(swap, a, 8 * entryBytes);
        std::memcpy(a, b, 8 * entryBytes);
        std::memcpy(b, swap, 8 * entryBytes);
    }
}

int32_t DecodeTim2(CTextureImage* image, const uint8_t* data, size_t size, int32_t picture)
{
    if (image == nullptr || data == nullptr || size < kFileHeaderBytes)
        return 0;
    ClearTextureImage(image);
    const uint32_t count = LoadLe16(data + 6);
    if (picture < 0 || uint32_t(picture) >= count)
        return 0;
    size_t at = data[5] == 0 ? kFileHeaderBytes : kAlignedFirstPicture;
    for (int32_t i = 0; i < picture; ++i) {
        if (at > size || size - at < kPictureHeaderBytes)
            return 0;
        const uint32_t total = LoadLe32(data + at);
        // A size of 0 would stay on the same picture, and one beyond the file would make the next
        // offset meaningless.
        if (total == 0 || total > size - at)
            return 0;
        at += total;
    }
    if (at > size || size - at < kPictureHeaderBytes)
        return 0;
    const uint8_t* p = data + at;
    const size_t left = size - at;
    const uint32_t imageBytes = LoadLe32(p + 8);
    const uint32_t headerBytes = LoadLe16(p + 12);
    const uint32_t colours = LoadLe16(p + 14);
    const uint32_t levels = p[17];
    const uint32_t paletteType = p[18];
    const uint32_t imageType = p[19];
    uint32_t width = LoadLe16(p + 20), height = LoadLe16(p + 22);
    // Keeps the fixed fields inside the header and the header inside the file.
    if (headerBytes < kPictureHeaderBytes || headerBytes > left)
        return 0;
    // A picture with no levels skips the image and may still bring a palette.
    if (levels != 0) {
        const uint32_t format = FormatOfType(imageType);
        if (format == 0xFFFF || !CreateImageBlock(image, format, width, height, levels, 1, nullptr))
            return 0;
        // The table of level sizes has four bytes a level, so three levels need a header of at
        // least 76 bytes.
        if (levels >= 2 && headerBytes < kLevelSizesOffset + 4 * levels)
            return 0;
        size_t source = at + headerBytes;
        for (uint32_t j = 0; j < levels; ++j) {
            // Checked again for each level, because the step to the next one comes from the file.
            const uint64_t needed = SourceRowBytes(imageType, width) * height;
            if (source > size || size - source < needed)
                return 0;
            uint8_t* destination = GetImageLevel(image, int32_t(j), 0);
            if (destination == nullptr)
                return 0;
            ConvertTim2Pixels(destination, ImageLevelPitch(image->imageBlock, j), data + source, width, height,
                              imageType);
            // A single level has no size table to read. Sizes round up when halved: 5, 3, 2, 1.
            if (levels >= 2) {
                source += LoadLe32(p + kLevelSizesOffset + 4 * j);
                width = (width + 1) / 2;
                height = (height + 1) / 2;
            }
        }
    }
    const uint32_t colourType = paletteType & 7;
    if (colourType != 0) {
        // Palette entries must be colours; the index types 4 and 5 are refused.
        if (colourType > 3)
            return 0;
        const uint32_t format = FormatOfType(colourType);
        if (!CreatePaletteBlock(image, format, colours, 1, 1, nullptr))
            return 0;
        // Summed in 64 bits so that a huge stored image size cannot wrap around. The palette
        // follows the stored size, not the bytes read above.
        const uint64_t source = uint64_t(at) + headerBytes + imageBytes;
        if (source > size || size - source < SourceRowBytes(colourType, colours))
            return 0;
        uint8_t* destination = GetPaletteLevel(image, 0, 0);
        if (destination == nullptr)
            return 0;
        // The palette is converted as one row, its entry count standing for the width.
        ConvertTim2Pixels(destination, ImageLevelPitch(image->paletteBlock, 0), data + source, colours, 1, colourType);
        // With bit 0x80 set the entries are already in plain order. The reordering works on
        // converted entries, so it comes after the conversion.
        if ((paletteType & 0x80) == 0 && colours == 256)
            UnswizzleTim2Clut(destination, format, colours);
    }
    return 1;
}

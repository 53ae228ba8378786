/*
 * Decodes a BMP held in memory into a texture image. DecodeBmp checks the header, creates the
 * palette and image blocks, then either expands run-length data or converts plain rows with a
 * copier chosen by bit depth. Both paths write through Target, which hides whether the rows are
 * stored bottom-up. Colours change from the file's blue-first order to red-first on the way.
 */
#include "foundation/util/LittleEndian.h"
#include "graphics/ImageDecoder.h"
#include "graphics/TextureImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 54;

// Where the decoded rows go: the first stored row is the bottom one unless
// the height was negative.
struct Target
{
    uint8_t* pixels;
    uint32_t rowBytes;
    uint32_t width, height;
    bool bottomUp;

    // With height 4 and bottom-up storage, stored row 0 lands in image row 3 and stored row 3 in
    // image row 0. The size_t cast comes before the multiplication so that the offset is computed
    // at pointer width.
    uint8_t* Row(uint32_t storedRow) const
    {
        return pixels + size_t(bottomUp ? height - 1 - storedRow : storedRow) * rowBytes;
    }
};

void CopyBmp4(uint8_t* row, const uint8_t* source, uint32_t width)
{
    // The file's left texel is in the high nibble, the engine's in the low.
    for (uint32_t i = 0; i < (width + 1) / 2; ++i)
        row[i] = uint8_t(source[i] >> 4 | source[i] << 4);
}

void CopyBmp8(uint8_t* row, const uint8_t* source, uint32_t width) { std::memcpy(row, source, width); }

// Swaps the outer five-bit fields and leaves green in place. The top bit is forced on, making each
// texel opaque: pure red 0x7C00 becomes 0x801F.
void CopyBmp16(uint8_t* row, const uint8_t* source, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t v = LoadLe16(source + 2 * x);
        StoreLe16(row + 2 * x, uint16_t((v >> 10 & 0x1F) | (v & 0x3E0) | (v & 0x1F) << 10 | 0x8000));
    }
}

// The same swap around a six-bit green, with no alpha bit to set: 0xF800 becomes 0x001F. The masks
// are fixed at 5-6-5; the file's own mask fields are not read.
void CopyBmp16Bitfields(uint8_t* row, const uint8_t* source, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t v = LoadLe16(source + 2 * x);
        StoreLe16(row + 2 * x, uint16_t((v >> 11 & 0x1F) | (v & 0x7E0) | (v & 0x1F) << 11));
    }
}

void CopyBmp24(uint8_t* row, const uint8_t* source, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x) {
        row[4 * x] = source[3 * x + 2];
        row[4 * x + 1] = source[3 * x + 1];
        row[4 * x + 2] = source[3 * x];
        row[4 * x + 3] = 255;
    }
}

// Unlike the 24-bit copy, which writes 255, this keeps the fourth byte of the file as alpha.
void CopyBmp32(uint8_t* row, const uint8_t* source, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x) {
        row[4 * x] = source[4 * x + 2];
        row[4 * x + 1] = source[4 * x + 1];
        row[4 * x + 2] = source[4 * x];
        row[4 * x + 3] = source[4 * x + 3];
    }
}

// An even x overwrites the whole byte and an odd x only adds the high nibble. That works because
// the rows start zeroed and the decoder moves left to right within a row, so an even write never
// erases a finished neighbour.
void PutTexel(const Target& t, uint32_t x, uint32_t y, uint32_t value, bool nibbles)
{
    uint8_t* row = t.Row(y);
    if (!nibbles) {
        row[x] = uint8_t(value);
    } else if ((x & 1) == 0) {
        row[x / 2] = uint8_t(value & 0xF);
    } else {
        row[x / 2] = uint8_t(row[x / 2] | (value & 0xF) << 4);
    }
}

// Run-length rows (4 or 8 bits). Runs and deltas are clipped to the pixels
// left in their row; a delta below the image, or data cut short, is refused.
bool DecodeBmpRle(const Target& t, const uint8_t* data, size_t size, size_t at, bool nibbles)
{
    // Texels skipped by a delta, a short row or an early end are never written, so they keep index
    // 0 from here.
    std::memset(t.pixels, 0, size_t(t.rowBytes) * t.height);
    uint32_t x = 0, y = 0;
    auto byte = [&](uint32_t* out) {
        if (at >= size)
            return false;
        *out = data[at++];
        return true;
    };
    while (y < t.height) {
        uint32_t count, value;
        if (!byte(&count) || !byte(&value))
            return false;
        // A nonzero count is a run. In 4-bit data the value holds two alternating texels, high
        // nibble first: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (uint32_t i = 0; i < count && x < t.width; ++i, ++x)
                PutTexel(t, x, y, nibbles ? (i & 1 ? value : value >> 4) : value, nibbles);
            continue;
        }
        // After a zero count the second byte is a code: 0 ends the row, 1 ends the image, 2 moves
        // the position, and anything from 3 up is a count of literal texels. Filling a row does
        // not advance y; only codes 0 and 2 do.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            uint32_t dx, dy;
            if (!byte(&dx) || !byte(&dy))
                return false;
            // Past the row's end the row's later runs write nothing.
            x = std::min(x + dx, t.width);
            y += dy;
            // Landing exactly on y == height with x 0 is accepted as a finished image, and the
            // loop then ends.
            if (y > t.height || (y == t.height && x > 0))
                return false;
        } else {
            // Literals are padded to an even byte count: 5 texels take 5 bytes padded to 6, or, at
            // 4 bits, 3 bytes padded to 4. The whole padded block is skipped even if the row's end
            // clips some texels, which keeps the next code aligned.
            const uint32_t bytes = nibbles ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~1u;
            if (size - at < padded)
                return false;
            for (uint32_t i = 0; i < value && x < t.width; ++i, ++x) {
                const uint32_t b = data[at + (nibbles ? i / 2 : i)];
                PutTexel(t, x, y, nibbles ? (i & 1 ? b : b >> 4) : b, nibbles);
            }
            at += padded;
        }
    }
    return true;
}

}  // namespace

int32_t DecodeBmp(CTextureImage* image, const uint8_t* data, size_t size)
{
    if (image == nullptr || data == nullptr || size < kHeaderBytes)
        return 0;
    // Failures before this point leave the caller's image untouched; later ones leave it cleared
    // or partly built.
    ClearTextureImage(image);
    const uint32_t pixelOffset = LoadLe32(data + 10);
    const auto width = int32_t(LoadLe32(data + 18));
    const auto height = int32_t(LoadLe32(data + 22));
    const uint32_t bits = LoadLe16(data + 28);
    const uint32_t compression = LoadLe32(data + 30);
    // The lower bound on height also keeps the most negative integer away from std::abs, which
    // cannot represent its positive value.
    if (pixelOffset > size || width < 1 || height == 0 || height < -int32_t(ImageBlock::kMaxSize))
        return 0;
    const auto absHeight = uint32_t(std::abs(height));
    // A pixel offset below the header gives no palette.
    const uint32_t entries = pixelOffset > kHeaderBytes ? (pixelOffset - kHeaderBytes) / 4 : 0;
    // The palette size follows from the gap between header and pixels: an offset of 118 gives 16
    // entries, 1078 gives 256. Images of 16 bits and up ignore the gap.
    if (entries > 0 && bits < 16) {
        if (!CreatePaletteBlock(image, kPixel8888, entries <= 16 ? 16 : 256, 1, 1, nullptr))
            return 0;
        uint8_t* palette = GetPaletteLevel(image, 0, 0);
        if (palette == nullptr)
            return 0;
        for (uint32_t i = 0; i < entries && i < 256; ++i) {
            const uint8_t* e = data + kHeaderBytes + 4 * i;
            palette[4 * i] = e[2];
            palette[4 * i + 1] = e[1];
            palette[4 * i + 2] = e[0];
            palette[4 * i + 3] = 255;
        }
    }
    uint32_t format;
    switch (bits) {
    case 4:
        format = kPixelIndex4;
        break;
    case 8:
        format = kPixelIndex8;
        break;
    case 16:
        format = compression != 0 ? kPixel5650 : kPixel5551;
        break;
    case 24:
    case 32:
        format = kPixel8888;
        break;
    default:
        return 0;
    }
    if (!CreateImageBlock(image, format, uint32_t(width), absHeight, 1, 1, nullptr))
        return 0;
    Target target{GetImageLevel(image, 0, 0), ImageLevelPitch(image->imageBlock, 0), uint32_t(width), absHeight,
                  height > 0};
    if (target.pixels == nullptr)
        return 0;
    if ((bits == 4 || bits == 8) && compression != 0)
        return DecodeBmpRle(target, data, size, pixelOffset, bits == 4) ? 1 : 0;
    // File rows are padded to four bytes: 3 texels at 24 bits take 9 bytes, rounded up to 12.
    const uint32_t sourceRow = ((uint32_t(width) * bits + 7) / 8 + 3) & ~3u;
    // Counting the whole rows that remain avoids multiplying the row size by the height.
    if ((size - pixelOffset) / sourceRow < absHeight)
        return 0;
    void (*copy)(uint8_t*, const uint8_t*, uint32_t) = bits == 4   ? CopyBmp4
                                                       : bits == 8 ? CopyBmp8
                                                       : bits == 16
                                                           ? (compression != 0 ? CopyBmp16Bitfields : CopyBmp16)
                                                       : bits == 24 ? CopyBmp24
                                                                    : CopyBmp32;
    for (uint32_t y = 0; y < absHeight; ++y)
        copy(target.Row(y), data + pixelOffset + size_t(y) * sourceRow, uint32_t(width));
    return 1;
}

/*
 * Decodes a TGA image, plain or run-length packed, into the blocks of a CTextureImage. DecodeTga
 * clears the image, reads the header, converts the colour map if there is one and then the pixels,
 * both through ConvertTgaPixel. Sizes are checked against the bytes left before the data is read.
 * A return of 0 can come after blocks were made, so a refused image may be partly filled.
 */
#include "foundation/util/LittleEndian.h"
#include "graphics/ImageDecoder.h"
#include "graphics/TextureImage.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 18;
constexpr uint32_t kTopDown = 0x20;
constexpr uint32_t kRunLength = 0x08;

// One stored pixel of bytes bytes into the destination format.
void ConvertTgaPixel(uint8_t* out, const uint8_t* in, uint32_t bytes)
{
    switch (bytes) {
    case 1:
        out[0] = in[0];
        break;
    case 2: {
        const uint32_t v = LoadLe16(in);
        // Red and blue change places, green stays, and the top bit is forced on: pure red 0x7C00
        // becomes 0x801F.
        StoreLe16(out, uint16_t((v >> 10 & 0x1F) | (v & 0x3E0) | (v & 0x1F) << 10 | 0x8000));
        break;
    }
    case 3:
        // The file stores blue first; alpha is filled in as opaque.
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
        break;
    default:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
        break;
    }
}

}  // namespace

int32_t DecodeTga(CTextureImage* image, const uint8_t* data, size_t size)
{
    if (image == nullptr || data == nullptr || size < kHeaderBytes)
        return 0;
    ClearTextureImage(image);
    const uint32_t idLength = data[0];
    const uint32_t mapType = data[1];
    const uint32_t imageType = data[2];
    const uint32_t mapLength = LoadLe16(data + 5);
    const uint32_t mapBits = data[7];
    const uint32_t width = LoadLe16(data + 12), height = LoadLe16(data + 14);
    const uint32_t bits = data[16];
    const uint32_t descriptor = data[17];
    // Dropping the run-length bit folds 9 into 1 and 10 into 2. Greyscale, 3 and 11, is refused.
    const uint32_t kind = imageType & 0xF7;
    if (kind != 1 && kind != 2)
        return 0;
    size_t at = kHeaderBytes + idLength;
    // From here on at stays within size, so size - at cannot wrap.
    if (at > size)
        return 0;
    if (mapType != 0) {
        const uint32_t entryBytes = mapBits == 24 ? 3 : 4;
        // Divides the bytes left instead of multiplying the count, which leaves no product to
        // overflow.
        if ((size - at) / entryBytes < mapLength)
            return 0;
        if (!CreatePaletteBlock(image, kPixel8888, mapLength, 1, 1, nullptr))
            return 0;
        uint8_t* palette = GetPaletteLevel(image, 0, 0);
        if (palette == nullptr)
            return 0;
        for (uint32_t i = 0; i < mapLength; ++i)
            ConvertTgaPixel(palette + 4 * i, data + at + entryBytes * i, entryBytes);
        at += size_t(entryBytes) * mapLength;
    }
    const uint32_t bytes = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 24 ? 3 : 4;
    const uint32_t format = bytes == 1 ? kPixelIndex8 : bytes == 2 ? kPixel5551 : kPixel8888;
    if (!CreateImageBlock(image, format, width, height, 1, 1, nullptr))
        return 0;
    uint8_t* pixels = GetImageLevel(image, 0, 0);
    if (pixels == nullptr)
        return 0;
    const uint32_t rowBytes = ImageLevelPitch(image->imageBlock, 0);
    const uint32_t outBytes = BitsPerTexel(format) / 8;
    const bool topDown = (descriptor & kTopDown) != 0;
    // Maps a running pixel number to its place. Files run bottom-up unless the descriptor says
    // otherwise: in an image 4 rows high, pixel 0 lands on row 3. A width of 0 makes the total 0,
    // so the division is not reached.
    auto destination = [&](uint32_t index) {
        const uint32_t row = index / width, column = index % width;
        return pixels + size_t(topDown ? row : height - 1 - row) * rowBytes + size_t(column) * outBytes;
    };
    // Both sides are at most 65535, so the product fits 32 bits.
    const uint32_t total = width * height;
    if ((imageType & kRunLength) == 0) {
        if ((size - at) / bytes < total)
            return 0;
        for (uint32_t i = 0; i < total; ++i)
            ConvertTgaPixel(destination(i), data + at + size_t(i) * bytes, bytes);
        return 1;
    }
    // Packets run on across rows; one that passes the last row is refused.
    for (uint32_t i = 0; i < total;) {
        if (at >= size)
            return 0;
        const uint32_t header = data[at++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel four times, 0x03 is
        // followed by four pixels.
        const uint32_t count = (header & 0x7F) + 1;
        if (count > total - i)
            return 0;
        if (header & 0x80) {
            if (size - at < bytes)
                return 0;
            for (uint32_t k = 0; k < count; ++k)
                ConvertTgaPixel(destination(i + k), data + at, bytes);
            at += bytes;
        } else {
            if ((size - at) / bytes < count)
                return 0;
            for (uint32_t k = 0; k < count; ++k)
                ConvertTgaPixel(destination(i + k), data + at + size_t(k) * bytes, bytes);
            at += size_t(count) * bytes;
        }
        i += count;
    }
    return 1;
}

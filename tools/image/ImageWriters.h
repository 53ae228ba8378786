#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writers of the four image formats the game decodes (GIM, TIM2, BMP, TGA),
// from an RGBA picture read from a PNG. Indexed formats take the picture's
// colours as their palette in first-seen order (refused when there are more
// than the format holds).
namespace image {

// Texels R in the low byte, alpha in the top byte; rows top first.
struct RgbaImage
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> texels;

    uint32_t At(uint32_t x, uint32_t y) const { return texels[size_t(y) * width + x]; }
};

bool ReadPng(const std::vector<uint8_t>& bytes, RgbaImage* out, std::string* error);
bool ReadPngFile(const std::string& path, RgbaImage* out, std::string* error);
std::vector<uint8_t> WritePng(const RgbaImage& picture);

// The next mipmap level: half the size (rounded up), the top-left texel of
// every 2 × 2 square.
RgbaImage HalveImage(const RgbaImage& picture);
// A texel in one of the engine's direct formats (0 5-6-5, 1 5-5-5-1,
// 2 4-4-4-4, 3 8-8-8-8; R in the low bits), by truncation.
uint32_t EncodeTexel(uint32_t rgba, uint32_t format);
// The picture's colours in first-seen order and each texel's index; false
// when there are more than maxColours.
bool BuildPalette(const RgbaImage& picture, uint32_t maxColours, std::vector<uint32_t>* palette,
                  std::vector<uint32_t>* indices);

struct GimPicture
{
    RgbaImage picture;
    uint32_t format = 3;         // 0..7
    uint32_t levels = 1;         // mipmap levels, each made by HalveImage
    uint32_t paletteFormat = 3;  // for the indexed formats: 0..3
};
// One picture block per entry under the root, each with an image block and,
// for indexed formats, a palette block of 16 (INDEX4) or 256 entries.
bool WriteGim(const std::vector<GimPicture>& pictures, std::vector<uint8_t>* out, std::string* error);

struct Tim2Picture
{
    RgbaImage picture;
    uint32_t type = 3;               // 1 16-bit, 2 24-bit, 3 32-bit, 4 4-bit, 5 8-bit
    uint32_t levels = 1;             // mipmap levels
    uint32_t paletteColourType = 3;  // for types 4 and 5: 1, 2 or 3
    bool interleavedClut = false;    // a 256-colour palette in the interleaved order (type bit 7 clear)
};
// aligned: pictures from offset 128 instead of 16.
bool WriteTim2(const std::vector<Tim2Picture>& pictures, bool aligned, std::vector<uint8_t>* out, std::string* error);

struct BmpOptions
{
    uint32_t bits = 24;      // 4, 8, 16, 24, 32
    bool runLength = false;  // 4 and 8 bits
    bool rgb565 = false;     // 16 bits: 5-6-5 bit fields instead of 5-5-5
    bool topDown = false;    // negative height
};
bool WriteBmp(const RgbaImage& picture, const BmpOptions& options, std::vector<uint8_t>* out, std::string* error);

struct TgaOptions
{
    uint32_t type = 2;      // 1, 2, 9, 10
    uint32_t bits = 32;     // type 2 and 10: 16, 24, 32 (type 1 and 9: 8)
    uint32_t mapBits = 32;  // colour map entries: 24 or 32
    bool topDown = false;
};
bool WriteTga(const RgbaImage& picture, const TgaOptions& options, std::vector<uint8_t>* out, std::string* error);

}  // namespace image

#pragma once

#include <cstddef>
#include <cstdint>

struct CTextureImage;

// Turns one image file held in memory (GIM, TIM2, BMP or TGA) into the image
// and palette blocks of a texture image, in the engine's texel layout (R, G,
// B, A byte order, rows aligned to 16, the even 4-bit texel in the low
// nibble). Every offset, size and count read from the file is checked against
// its size (given, or the one it states), and runs are held inside the image: a reader refuses (0) what
// does not fit, leaving what it built in the image for the caller to release.

// 1/0. A size of 0 or below is not known: the readers are then held to the
// length the file gives for itself (a GIM's root block, a TIM2's pictures, a
// BMP's file size, the most a TGA's header allows). A known size of 1 to 3
// bytes is refused, as are a null image or data. GIM ("MIG."), TIM2, BMP
// ("BM"), else TGA. The picture index chooses the picture of GIM and TIM2
// files.
int32_t DecodeImage(CTextureImage* image, const uint8_t* data, int32_t size, int32_t picture);

// GIM. A block is 16 bytes {u16 type, u16, u32 size, u32 first child, u32
// own data}; 3 picture, 4 image, 5 palette, 6 sequence.
constexpr uint32_t kGimBlockHeaderBytes = 16;
constexpr uint32_t kGimRootOffset = 16;
enum GimBlockType : uint16_t { kGimPicture = 3, kGimImage = 4, kGimPalette = 5, kGimSequence = 6 };

// Counts per GIM block type (pictures, images, palettes, sequences) with
// their bytes.
struct GimBlockStats
{
    int32_t reserved[2] = {0, 0};
    struct
    {
        int32_t count = 0, bytes = 0;
    } types[4];
};
static_assert(sizeof(GimBlockStats) == 40);

// Data present, at least 32 bytes and the signature "MIG.00.1PSP\0".
bool IsGimHeader(const uint8_t* data, size_t size);
// Offset of the index-th picture child of the root block; 0 when there is none.
uint32_t FindGimPicture(const uint8_t* data, size_t size, int32_t index);
// Children of the block at offset whose type matches (0: every type).
int32_t CountChildBlocks(const uint8_t* data, size_t size, uint32_t block, uint32_t type);
// Offset of the n-th such child; 0 when there is none.
uint32_t FindChildBlock(const uint8_t* data, size_t size, uint32_t block, uint32_t type, int32_t n);
// Adds the counts of the root block's tree to stats.
void GetGimStats(GimBlockStats* stats, const uint8_t* data, size_t size, uint32_t root);
// Loads one picture block (its bytes only: the walk stays inside them).
int32_t LoadGimPicture(CTextureImage* image, const uint8_t* picture, size_t size);

// A copy (image memory class 1, count 1, engine addresses) of the palette
// block at that offset; null when it does not hold together or memory fails.
uint8_t* CopyGimPaletteBlock(const uint8_t* data, size_t size, uint32_t block);

int32_t DecodeTim2(CTextureImage* image, const uint8_t* data, size_t size, int32_t picture);
int32_t DecodeBmp(CTextureImage* image, const uint8_t* data, size_t size);
int32_t DecodeTga(CTextureImage* image, const uint8_t* data, size_t size);

// A TIM2 256-colour palette in the interleaved order: in every group of 32
// entries, entries 8-15 and 16-23 change places (its own inverse).
void UnswizzleTim2Clut(uint8_t* palette, uint32_t format, uint32_t entries);

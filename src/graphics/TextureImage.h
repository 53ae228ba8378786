#pragma once

#include "graphics/TextureState.h"

#include <cstdint>

class CHeap;

// The in-memory form of one image or one palette: the layout of a GIM image
// block (48-byte header, a level/frame table, then pixel rows aligned to 16
// bytes), little-endian, in image memory class 1. Table entries hold the
// 28-bit engine (device) address of each (level, frame), frame-major.
namespace ImageBlock {
constexpr uint32_t kHeaderSize = 0;  // u16: 48
constexpr uint32_t kRefCount = 2;    // u16: 1 at load
constexpr uint32_t kFormat = 4;      // u16: 0 5650 .. 7 INDEX32
constexpr uint32_t kOrder = 6;       // u16: 0 linear, 1 swizzled
constexpr uint32_t kWidth = 8;       // u16; palette: entries
constexpr uint32_t kHeight = 10;
constexpr uint32_t kBitsPerTexel = 12;
constexpr uint32_t kPitchAlignment = 14;
constexpr uint32_t kHeightAlignment = 16;
constexpr uint32_t kDimensions = 18;
// u16 in a reserved word: 1 when every level is laid out at the power-of-two
// size it binds at (blocks made here for pictures that are not); stored
// blocks have it cleared when copied in.
constexpr uint32_t kBoundLayout = 20;
constexpr uint32_t kTableOffset = 24;  // u32
constexpr uint32_t kDataOffset = 28;   // u32: the header area's size
constexpr uint32_t kTotalSize = 32;    // u32
constexpr uint32_t kPlaneMask = 36;
constexpr uint32_t kLevelType = 40;  // u16: 1 halving levels, 2 equal levels
constexpr uint32_t kLevelCount = 42;
constexpr uint32_t kFrameType = 44;
constexpr uint32_t kFrameCount = 46;
constexpr uint32_t kTable = 48;
constexpr uint32_t kBlockHeaderBytes = 48;
constexpr uint32_t kMaxSize = 512;
constexpr uint32_t kMaxEntries = 256;
constexpr uint32_t kMaxLevels = 8;
}  // namespace ImageBlock

enum ImagePixelFormat : uint16_t {
    kPixel5650 = 0,
    kPixel5551 = 1,
    kPixel4444 = 2,
    kPixel8888 = 3,
    kPixelIndex4 = 4,
    kPixelIndex8 = 5,
    kPixelIndex16 = 6,
    kPixelIndex32 = 7,
};

// Bits per texel of a pixel format 0..7; 0 for any other.
uint32_t BitsPerTexel(uint32_t format);
// Bytes of one row of width texels, aligned to 16.
uint32_t ImageRowBytes(uint32_t bits, uint32_t width);

// Info flags of a texture image.
constexpr uint32_t kImageInfoLevels = 0x1;
constexpr uint32_t kImageInfoFrames = 0x2;
constexpr uint32_t kImageInfoPaletteLevels = 0x4;
constexpr uint32_t kImageInfoPaletteFrames = 0x8;
constexpr uint32_t kImageInfoNotPowerOfTwo = 0x60;

// A reference-counted texture: image and palette blocks (each shared and
// counted through its own u16) and the bind record the engine state is
// written from. Made in image memory class 0.
struct CTextureImage
{
    int32_t refCount = 1;
    uint32_t infoFlags = 0;
    uint8_t* imageBlock = nullptr;
    uint8_t* paletteBlock = nullptr;
    // The bind record: level mode, buffer width, palette load blocks, and the
    // compiled command block and override pair (never made here). Its
    // descriptors point at the two below.
    TextureState state;
    TextureDescriptor texture;
    PaletteDescriptor palette;
    float uvOffset[2] = {0, 0};
    float uvScale[2] = {1, 1};
    // Copies of GIM sequence blocks (class 0), kept and shared, never read.
    uint8_t** sequences = nullptr;
    int32_t sequenceCount = 0;
};

// Image memory. Class 0 records, tables and sequence blocks; class 1 image
// and palette blocks (device memory first while the load-wide VRAM flag is
// set); class 2 allocates nothing. Null for size 0.
void* AllocImageObject(uint32_t size);
void* AllocImageData(uint32_t size);
void FreeImageObject(void* block);
void FreeImageData(void* block);

// An empty record (class 0), or one loaded from a GIM picture block of
// pictureBytes bytes (null after releasing the record when that fails). Null
// when memory is exhausted.
CTextureImage* CreateTextureImage(const uint8_t* picture = nullptr, uint32_t pictureBytes = 0);
// Reference − 1; at 0 the image is cleared and the record freed. Null ignored.
void ReleaseTextureImage(CTextureImage* image);
// Mode 0: one more reference to the same record. Mode 1: a new record
// sharing the blocks (one more reference each), with its own sequence table.
// Bit 1 of the mode is dropped. Null for a null source, when a reference
// count would pass 65,534, or when memory fails (nothing leaked).
CTextureImage* CloneTextureImage(CTextureImage* image, uint32_t mode);
// Releases the compiled state, the blocks and the sequences; the record is
// left empty with its count.
void ClearTextureImage(CTextureImage* image);
// A new image block of levels × frames pictures (external pixels: the table
// points at them instead of the block's own data). A width or height that is
// no power of two gets levels of the power-of-two size they bind at
// (ImageLevelPitch gives the rows' stride). 0 for sizes outside 1..512,
// levels outside 1..8, frames < 1, or exhausted memory.
int32_t CreateImageBlock(CTextureImage* image, uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                         uint32_t frames, const void* externalPixels);
// A new palette block: entries 1..256, levels 1..8, frames ≥ 1.
int32_t CreatePaletteBlock(CTextureImage* image, uint32_t format, uint32_t entries, uint32_t levels, uint32_t frames,
                           const void* externalEntries);
uint8_t* GetImageBlock(CTextureImage* image);
// Host address of (level, frame); frame is taken modulo the frame count (−1
// the last). Null without a block or for a level outside the block.
uint8_t* GetImageLevel(CTextureImage* image, int32_t level, int32_t frame);
uint8_t* GetPaletteLevel(CTextureImage* image, int32_t level, int32_t frame);
// One reference of an image or palette block given back; freed at 0.
void ReleaseImageBlock(uint8_t* block);
// Bytes of one (level, frame) picture of a block; 0 for a level outside it.
uint32_t ImageLevelBytes(const uint8_t* block, uint32_t level);
// Bytes from one row of a level to the next (the stride it is written and
// bound with); 0 for a level outside the block.
uint32_t ImageLevelPitch(const uint8_t* block, uint32_t level);
// Makes the image block safe to bind at the next power of two: a picture
// whose width or height is no power of two is laid out at that size (a
// stored block is copied into one that is) and every texel past the picture
// repeats its nearest edge texel, so whatever the engine samples for the
// bound size, filter and wrap lies inside the block and shows the picture's
// edge. 0 when memory fails (the image keeps its old block).
int32_t FitImageToBoundSize(CTextureImage* image);
// Recomputes the info flags, buffer width, UV scale, palette load blocks and
// the bind record from the blocks. Frame 0 is the frame that binds.
void UpdateTextureImageInfo(CTextureImage* image);
// Writes the image and palette state at the list writer's cursor; null binds
// the 1 × 1 white texel. 0 when the list has no room.
int32_t BindTextureImage(const CTextureImage* image);
// Decodes one image file into a new record: data placed in device memory
// first with vram, from heap (null: the selected texture heap) otherwise.
// Null when decoding fails (nothing leaked).
CTextureImage* LoadTextureImage(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap);

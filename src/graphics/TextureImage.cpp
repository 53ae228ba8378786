/*
 * Builds, shares, resizes and frees texture images. An image record holds a reference-counted
 * pixel block, an optional palette block and sequences; each block is a little-endian header, a
 * table of level addresses and then its texels, unless those are external. Loading decodes into a
 * record, pads the picture to power-of-two size and derives the draw state that binding emits.
 * Whoever replaces a block must call UpdateTextureImageInfo afterwards, because the state holds
 * addresses taken from the blocks. Records are counted separately from blocks, so several records
 * can share the same texels.
 */
#include "graphics/TextureImage.h"

#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/ImageDecoder.h"
#include "platform/display/GeMemory.h"

#include <cstring>
#include <new>

namespace {

// Indexed by pixel format; both block creators reject a format whose entry BitsPerTexel cannot
// find.
constexpr uint32_t kBitsByFormat[8] = {16, 16, 16, 32, 4, 8, 16, 32};
// Reference counts are u16: a block at this count takes no further holder.
constexpr uint16_t kMaxReferences = 0xFFFE;
// A load block is 32 bytes of palette, so 32 of them hold 1024 bytes, or 256 entries of 32 bits.
constexpr uint32_t kMaxPaletteLoadBlocks = 32;

uint32_t Field16(const uint8_t* block, uint32_t offset) { return LoadLe16(block + offset); }
uint32_t Field32(const uint8_t* block, uint32_t offset) { return LoadLe32(block + offset); }

// Gives 1 for 0 and leaves a power of two as it is: 480 becomes 512, 512 stays 512.
uint32_t PowerOfTwoAtLeast(uint32_t size)
{
    uint32_t power = 1;
    while (power < size)
        power <<= 1;
    return power;
}

// Adds 48 bytes to four per table entry and rounds up to 16, so the texels behind it start at a
// multiple of 16 from the block: 1 to 4 entries give 64 bytes, 5 give 80.
uint32_t HeaderAreaBytes(uint32_t entries) { return (entries * 4 + 63) & ~15u; }

// Frees a block when its count reaches 0.
void ReleaseBlock(uint8_t* block, void (*free)(void*))
{
    if (block == nullptr)
        return;
    uint32_t count = Field16(block, ImageBlock::kRefCount);
    // A stored count of 0 is not decremented, as it would wrap to 65535 and keep the block alive;
    // such a block is freed at once.
    if (count > 0)
        --count;
    StoreLe16(block + ImageBlock::kRefCount, uint16_t(count));
    if (count == 0)
        free(block);
}

bool AddReference(uint8_t* block)
{
    // An absent block, such as the palette of a true-colour image, has nothing to count and is no
    // failure.
    if (block == nullptr)
        return true;
    const uint32_t count = Field16(block, ImageBlock::kRefCount);
    if (count >= kMaxReferences)
        return false;
    StoreLe16(block + ImageBlock::kRefCount, uint16_t(count + 1));
    return true;
}

// The fixed header of a block made here. Images whose width or height is no
// power of two are laid out at their bound size.
void FillHeader(uint8_t* block, uint32_t format, uint32_t order, uint32_t width, uint32_t height, uint32_t levelType,
                uint32_t levels, uint32_t frames, bool image)
{
    // Clears only the fixed header, so this also works on a header kept on the stack with no table
    // behind it.
    std::memset(block, 0, ImageBlock::kBlockHeaderBytes);
    StoreLe16(block + ImageBlock::kHeaderSize, ImageBlock::kBlockHeaderBytes);
    // The one reference belongs to the image that will store the block.
    StoreLe16(block + ImageBlock::kRefCount, 1);
    StoreLe16(block + ImageBlock::kFormat, uint16_t(format));
    StoreLe16(block + ImageBlock::kOrder, uint16_t(order));
    StoreLe16(block + ImageBlock::kWidth, uint16_t(width));
    StoreLe16(block + ImageBlock::kHeight, uint16_t(height));
    StoreLe16(block + ImageBlock::kBitsPerTexel, uint16_t(BitsPerTexel(format)));
    StoreLe16(block + ImageBlock::kPitchAlignment, 16);
    StoreLe16(block + ImageBlock::kHeightAlignment, 1);
    StoreLe16(block + ImageBlock::kDimensions, 2);
    // A 480 × 272 picture gets the flag and is laid out as 512 × 512, while the width and height
    // fields keep 480 and 272. Palettes pass image as false, so their entry count is not rounded
    // up.
    const bool bound = image && (PowerOfTwoAtLeast(width) != width || PowerOfTwoAtLeast(height) != height);
    StoreLe16(block + ImageBlock::kBoundLayout, bound ? 1 : 0);
    StoreLe32(block + ImageBlock::kTableOffset, ImageBlock::kTable);
    StoreLe16(block + ImageBlock::kLevelType, uint16_t(levelType));
    StoreLe16(block + ImageBlock::kLevelCount, uint16_t(levels));
    StoreLe16(block + ImageBlock::kFrameType, 3);
    StoreLe16(block + ImageBlock::kFrameCount, uint16_t(frames));
}

// Bytes of all levels of one frame of a header.
uint64_t FrameBytes(const uint8_t* header)
{
    // Summed in 64 bits so that MakeImageBlock can detect a total that does not fit in 32.
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < Field16(header, ImageBlock::kLevelCount); ++i)
        bytes += ImageLevelBytes(header, i);
    return bytes;
}

// Fills the rest of a block whose fixed header is written: sizes and one
// table entry per (level, frame), pointing at the external data or the
// block's own.
void FillTable(uint8_t* block, uint32_t dataBytes, const void* external)
{
    const uint32_t levels = Field16(block, ImageBlock::kLevelCount);
    const uint32_t entries = levels * Field16(block, ImageBlock::kFrameCount);
    const uint32_t header = HeaderAreaBytes(entries);
    // Starts behind the fixed header, which has to be complete by now: the counts above and the
    // level sizes below are read from it.
    std::memset(block + ImageBlock::kBlockHeaderBytes, 0, header - ImageBlock::kBlockHeaderBytes);
    StoreLe32(block + ImageBlock::kDataOffset, header);
    // With external data the caller passes 0 bytes, so the total covers just the header and table.
    StoreLe32(block + ImageBlock::kTotalSize, header + dataBytes);
    uint32_t address = external != nullptr ? plat::GeDeviceAddress(external) : plat::GeDeviceAddress(block + header);
    // Levels run fastest: with 3 levels, entry 4 is level 1 of frame 1. External data must be
    // packed in this order, each level taking its full padded size, and must outlive the block
    // because only its address is kept.
    for (uint32_t i = 0; i < entries; ++i) {
        StoreLe32(block + ImageBlock::kTable + 4 * i, address);
        address += ImageLevelBytes(block, i % levels);
    }
}

// Width and height of a level's picture.
void LevelSize(const uint8_t* block, uint32_t level, uint32_t* width, uint32_t* height)
{
    *width = Field16(block, ImageBlock::kWidth);
    *height = Field16(block, ImageBlock::kHeight);
    // Only level type 1 shrinks. Each step rounds up, so a width of 5 goes 5, 3, 2, 1 and does not
    // reach 0. Other types, including the palettes made here, keep full size at each level.
    if (Field16(block, ImageBlock::kLevelType) == 1) {
        for (uint32_t i = 0; i < level; ++i) {
            *width = (*width + 1) / 2;
            *height = (*height + 1) / 2;
        }
    }
}

// One level's texels as the engine addresses them: linear rows, or 16-byte
// by 8-row blocks in row order when swizzled; 4-bit texels even-low.
struct LevelTexels
{
    uint8_t* data;
    // The pitch is in bytes and includes the row padding.
    uint32_t pitch, bits;
    bool swizzled;

    size_t Offset(uint32_t x, uint32_t y) const
    {
        // At 4 bits, texels 2n and 2n + 1 share a byte; Get and Put pick the half from the low bit
        // of x.
        const uint32_t xBytes = x * bits / 8;
        if (!swizzled)
            return size_t(y) * pitch + xBytes;
        // Each block is 16 × 8 = 128 bytes. With 8-bit texels and a pitch of 32, x = 20 and y = 9
        // fall in block 1 × 2 + 1 = 3, so the offset is 3 × 128 + 1 × 16 + 4 = 404.
        return (size_t(y >> 3) * (pitch / 16) + (xBytes >> 4)) * 128 + (y & 7) * 16 + (xBytes & 15);
    }
    uint32_t Get(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = data + Offset(x, y);
        switch (bits) {
        case 4:
            return (x & 1) != 0 ? *p >> 4 : *p & 0xFu;
        case 8:
            return *p;
        case 16:
            return LoadLe16(p);
        default:
            return LoadLe32(p);
        }
    }
    void Put(uint32_t x, uint32_t y, uint32_t value) const
    {
        uint8_t* p = data + Offset(x, y);
        switch (bits) {
        // Rewrites one half of the byte and keeps the other, which belongs to the neighbouring
        // texel.
        case 4:
            *p = uint8_t((x & 1) != 0 ? (*p & 0x0F) | (value & 0xF) << 4 : (*p & 0xF0) | (value & 0xF));
            break;
        case 8:
            *p = uint8_t(value);
            break;
        case 16:
            StoreLe16(p, uint16_t(value));
            break;
        default:
            StoreLe32(p, value);
            break;
        }
    }
};

// The index must be a valid level of the block, since the pitch comes out as 0 otherwise; the
// texel pointer may not be derived from another block's layout.
LevelTexels TexelsOf(uint8_t* block, uint8_t* level, uint32_t index)
{
    return {level, ImageLevelPitch(block, index), Field16(block, ImageBlock::kBitsPerTexel),
            Field16(block, ImageBlock::kOrder) != 0};
}

// Finds a level through the address table, so it works alike for texels inside the block and
// external ones. A level out of range gives null, whereas a frame out of range wraps around.
uint8_t* LevelOf(const uint8_t* block, int32_t level, int32_t frame)
{
    if (block == nullptr)
        return nullptr;
    const int32_t levels = int32_t(Field16(block, ImageBlock::kLevelCount));
    const int32_t frames = int32_t(Field16(block, ImageBlock::kFrameCount));
    if (level < 0 || level >= levels || frames <= 0)
        return nullptr;
    frame %= frames;
    // The remainder of a negative number is negative in C++: frame -1 of 4 stays -1 and becomes 3
    // here.
    if (frame < 0)
        frame += frames;
    // Must match the order FillTable writes: with 3 levels, level 1 of frame 2 is entry 7.
    const uint32_t entry = uint32_t(frame * levels + level);
    const uint32_t address =
        Field32(block, Field32(block, ImageBlock::kTableOffset) + 4 * entry) & plat::kGeAddressMask;
    // The table holds device addresses, so the masked value is turned back into a host pointer for
    // the whole byte range of the level.
    return static_cast<uint8_t*>(plat::GeHostAddress(address, ImageLevelBytes(block, uint32_t(level))));
}

}  // namespace

void ReleaseImageBlock(uint8_t* block) { ReleaseBlock(block, FreeImageData); }

// An unknown format gives 0, which the creators use as their validity test.
uint32_t BitsPerTexel(uint32_t format) { return format < 8 ? kBitsByFormat[format] : 0; }

// Rounds up to whole bytes, then to 16: 33 texels of 4 bits need 17 bytes and take 32.
uint32_t ImageRowBytes(uint32_t bits, uint32_t width) { return ((bits * width + 7) / 8 + 15) & ~15u; }

// Bytes from one row to the next, or 0 for a null block or a level it lacks. It reads only the
// fixed header, which lets sizes be computed before a block is allocated.
uint32_t ImageLevelPitch(const uint8_t* block, uint32_t level)
{
    if (block == nullptr || level >= Field16(block, ImageBlock::kLevelCount))
        return 0;
    uint32_t width, height;
    LevelSize(block, level, &width, &height);
    // Rounded from this level's own size, so a bound 480-wide image has levels 512, 256, 128 and
    // so on.
    if (Field16(block, ImageBlock::kBoundLayout) != 0)
        width = PowerOfTwoAtLeast(width);
    uint32_t align = Field16(block, ImageBlock::kPitchAlignment);
    if (align == 0)
        align = 16;
    const uint32_t bytes = (Field16(block, ImageBlock::kBitsPerTexel) * width + 7) / 8;
    // Works for an alignment that is no power of two as well. A row of 100 texels at 16 bits is
    // 200 bytes and becomes 208 with an alignment of 16.
    return (bytes + align - 1) / align * align;
}

uint32_t ImageLevelBytes(const uint8_t* block, uint32_t level)
{
    const uint32_t pitch = ImageLevelPitch(block, level);
    if (pitch == 0)
        return 0;
    uint32_t width, height;
    LevelSize(block, level, &width, &height);
    // The bound height comes first and the swizzle rounding second, so a swizzled level 4 rows
    // high still takes 8 rows of storage.
    if (Field16(block, ImageBlock::kBoundLayout) != 0)
        height = PowerOfTwoAtLeast(height);
    // Swizzled pictures are stored in blocks of 8 rows.
    if (Field16(block, ImageBlock::kOrder) != 0)
        height = (height + 7) & ~7u;
    return pitch * height;
}

// Records and sequence tables use allocator 0, pixel and palette blocks allocator 1. Memory has to
// go back through the matching free function.
void* AllocImageObject(uint32_t size) { return GraphicsAllocate(0, size); }
void* AllocImageData(uint32_t size) { return GraphicsAllocate(1, size); }
void FreeImageObject(void* block) { GraphicsRelease(0, block); }
void FreeImageData(void* block) { GraphicsRelease(1, block); }

// Without a picture the result is an empty image for a decoder to fill. With one, the GIM data is
// loaded and fitted, and a failure of either step undoes everything and returns null.
CTextureImage* CreateTextureImage(const uint8_t* picture, uint32_t pictureBytes)
{
    void* record = AllocImageObject(sizeof(CTextureImage));
    if (record == nullptr)
        return nullptr;
    auto* image = ::new (record) CTextureImage;
    if (picture != nullptr && (!LoadGimPicture(image, picture, pictureBytes) || !FitImageToBoundSize(image))) {
        ClearTextureImage(image);
        // The record was built by placement new, so its destructor is run by hand before the raw
        // memory goes back.
        image->~CTextureImage();
        FreeImageObject(record);
        return nullptr;
    }
    return image;
}

// Drops one holder of the record. The last one also drops the record's references to its blocks,
// which survive if a clone still shares them.
void ReleaseTextureImage(CTextureImage* image)
{
    if (image == nullptr)
        return;
    if (--image->refCount > 0)
        return;
    ClearTextureImage(image);
    image->~CTextureImage();
    FreeImageObject(image);
}

CTextureImage* CloneTextureImage(CTextureImage* image, uint32_t mode)
{
    if (image == nullptr)
        return nullptr;
    // Bit 1 of the mode makes no difference here: modes 0 and 2 return the same record with one
    // more holder, and any other bit makes a separate record that shares the blocks.
    mode &= ~2u;
    if (mode == 0) {
        if (image->refCount >= int32_t(kMaxReferences))
            return nullptr;
        ++image->refCount;
        return image;
    }
    const auto imageCount = image->imageBlock != nullptr ? Field16(image->imageBlock, ImageBlock::kRefCount) : 0;
    const auto paletteCount = image->paletteBlock != nullptr ? Field16(image->paletteBlock, ImageBlock::kRefCount) : 0;
    // All counts are checked before anything is allocated or raised, so the AddReference calls
    // further down cannot fail and need no rollback.
    if (imageCount >= kMaxReferences || paletteCount >= kMaxReferences)
        return nullptr;
    for (int32_t i = 0; i < image->sequenceCount; ++i)
        if (Field16(image->sequences[i], 2) >= kMaxReferences)
            return nullptr;
    void* record = AllocImageObject(sizeof(CTextureImage));
    if (record == nullptr)
        return nullptr;
    uint8_t** table = nullptr;
    if (image->sequenceCount > 0) {
        // Each clone needs its own pointer table because ClearTextureImage frees it along with the
        // record's contents; the sequences themselves are shared.
        table = static_cast<uint8_t**>(AllocImageObject(uint32_t(sizeof(uint8_t*)) * uint32_t(image->sequenceCount)));
        if (table == nullptr) {
            FreeImageObject(record);
            return nullptr;
        }
    }
    auto* clone = ::new (record) CTextureImage(*image);
    // The copy brought the source's holder count along, but the clone has a single holder.
    clone->refCount = 1;
    // Both pointers were copied from the source's state; the clone starts without them, so
    // clearing it does not act on the source's list.
    clone->state.precompiledList = nullptr;
    clone->state.overridePair = nullptr;
    clone->sequences = table;
    AddReference(clone->imageBlock);
    AddReference(clone->paletteBlock);
    for (int32_t i = 0; i < image->sequenceCount; ++i) {
        table[i] = image->sequences[i];
        // The count is at byte 2 of a sequence. ClearTextureImage lowers it through kRefCount, so
        // the two offsets have to agree.
        StoreLe16(table[i] + 2, uint16_t(Field16(table[i], 2) + 1));
    }
    // The byte copy's descriptors still point into the source.
    UpdateTextureImageInfo(clone);
    return clone;
}

// Empties the image but keeps the record, which can be filled again. Other records sharing the
// blocks are unaffected, as only this one's references are dropped.
void ClearTextureImage(CTextureImage* image)
{
    if (image == nullptr)
        return;
    ReleaseAllTextureLists(&image->state);
    ReleaseBlock(image->imageBlock, FreeImageData);
    ReleaseBlock(image->paletteBlock, FreeImageData);
    image->imageBlock = nullptr;
    image->paletteBlock = nullptr;
    for (int32_t i = 0; i < image->sequenceCount; ++i)
        ReleaseBlock(image->sequences[i], FreeImageObject);
    FreeImageObject(image->sequences);
    image->sequences = nullptr;
    image->sequenceCount = 0;
    // Runs after the pointers are null, so the state no longer refers to blocks that may just have
    // been freed.
    UpdateTextureImageInfo(image);
}

namespace {

// Replaces the pixel block with a zeroed one of the given shape and returns 1. Arguments are
// checked before the old block is touched, so a rejected call changes nothing; after that the old
// block is gone even when the allocation fails.
int32_t MakeImageBlock(CTextureImage* image, uint32_t format, uint32_t order, uint32_t width, uint32_t height,
                       uint32_t levelType, uint32_t levels, uint32_t frames, const void* externalPixels)
{
    if (image == nullptr || BitsPerTexel(format) == 0 || width < 1 || width > ImageBlock::kMaxSize || height < 1 ||
        height > ImageBlock::kMaxSize || levels < 1 || levels > ImageBlock::kMaxLevels || frames < 1 || frames > 0xFFFF)
        return 0;
    // A temporary header lets the same level functions that later read the block work out its size
    // first.
    uint8_t header[ImageBlock::kBlockHeaderBytes];
    FillHeader(header, format, order, width, height, levelType, levels, frames, true);
    // External pixels need no room in the block, which then consists of the header and table
    // alone.
    const uint64_t data = externalPixels != nullptr ? 0 : uint64_t(frames) * FrameBytes(header);
    const uint64_t total = HeaderAreaBytes(levels * frames) + data;
    ReleaseBlock(image->imageBlock, FreeImageData);
    image->imageBlock = nullptr;
    if (total > 0xFFFFFFFFu)
        return 0;
    auto* block = static_cast<uint8_t*>(AllocImageData(uint32_t(total)));
    if (block == nullptr) {
        UpdateTextureImageInfo(image);
        return 0;
    }
    std::memset(block, 0, size_t(total));
    std::memcpy(block, header, sizeof(header));
    // Needs the copied header in place, and the block's final address, as the table stores
    // absolute device addresses.
    FillTable(block, uint32_t(data), externalPixels);
    image->imageBlock = block;
    UpdateTextureImageInfo(image);
    return 1;
}

}  // namespace

int32_t CreateImageBlock(CTextureImage* image, uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                         uint32_t frames, const void* externalPixels)
{
    // Order 0 means linear rows, and level type 1 means each level halves the one before.
    return MakeImageBlock(image, format, 0, width, height, 1, levels, frames, externalPixels);
}

// Makes an image with a side that is no power of two usable at the next power of two. It returns 1
// when nothing has to be done, and 0 only when the larger block could not be made, with the
// original block back in place.
int32_t FitImageToBoundSize(CTextureImage* image)
{
    if (image == nullptr || image->imageBlock == nullptr)
        return 1;
    uint8_t* block = image->imageBlock;
    const uint32_t width = Field16(block, ImageBlock::kWidth), height = Field16(block, ImageBlock::kHeight);
    if (PowerOfTwoAtLeast(width) == width && PowerOfTwoAtLeast(height) == height)
        return 1;
    const int32_t levels = int32_t(Field16(block, ImageBlock::kLevelCount));
    const int32_t frames = int32_t(Field16(block, ImageBlock::kFrameCount));
    // A block already laid out at the bound size has the room and goes straight to the padding
    // below.
    if (Field16(block, ImageBlock::kBoundLayout) == 0) {
        // A stored block holds the picture's own rows: copy them into one
        // laid out at the bound size.
        image->imageBlock = nullptr;
        // The block is detached first because MakeImageBlock releases whatever the image holds,
        // and these texels are still to be read. The new header gets the bound flag since one side
        // is no power of two.
        if (!MakeImageBlock(image, Field16(block, ImageBlock::kFormat), Field16(block, ImageBlock::kOrder), width,
                            height, Field16(block, ImageBlock::kLevelType), uint32_t(levels), uint32_t(frames),
                            nullptr)) {
            image->imageBlock = block;
            UpdateTextureImageInfo(image);
            return 0;
        }
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t l = 0; l < levels; ++l) {
                // Texels are moved one by one through x and y, as the two blocks have different
                // pitches: 480 texels of 8 bits take 480 bytes a row in the old block and 512 in
                // the new one.
                const LevelTexels from = TexelsOf(block, LevelOf(block, l, f), uint32_t(l));
                const LevelTexels to = TexelsOf(image->imageBlock, LevelOf(image->imageBlock, l, f), uint32_t(l));
                uint32_t w, h;
                LevelSize(block, uint32_t(l), &w, &h);
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x)
                        to.Put(x, y, from.Get(x, y));
            }
        }
        // Only this image's reference is dropped, so a clone sharing the old block keeps it.
        ReleaseBlock(block, FreeImageData);
        block = image->imageBlock;
    }
    // Past the picture, each row repeats its last texel and each column its
    // last row, to the end of the pitch and the level.
    for (int32_t f = 0; f < frames; ++f) {
        // Each level is padded on its own, at its own picture size.
        for (int32_t l = 0; l < levels; ++l) {
            const LevelTexels level = TexelsOf(block, LevelOf(block, l, f), uint32_t(l));
            uint32_t w, h;
            LevelSize(block, uint32_t(l), &w, &h);
            // Counted from the storage, not the picture, so alignment padding is filled too: a
            // pitch of 256 bytes at 4 bits is 512 texels.
            const uint32_t rowTexels = level.pitch * 8 / level.bits;
            const uint32_t rows = ImageLevelBytes(block, uint32_t(l)) / level.pitch;
            for (uint32_t y = 0; y < rows; ++y) {
                const uint32_t fromY = y < h ? y : h - 1;
                // For 480 × 272 in 512 × 512, rows 0 to 271 fill texels 480 to 511 from texel 479,
                // and rows 272 to 511 are copied whole from row 271. Filtering at the picture's
                // edge then meets its own colours and not the zeros of a new block.
                for (uint32_t x = y < h ? w : 0; x < rowTexels; ++x)
                    level.Put(x, y, level.Get(x < w ? x : w - 1, fromY));
            }
        }
    }
    UpdateTextureImageInfo(image);
    return 1;
}

// A palette is stored as a picture one row high whose width is the entry count, so the level
// functions serve both kinds of block.
int32_t CreatePaletteBlock(CTextureImage* image, uint32_t format, uint32_t entries, uint32_t levels, uint32_t frames,
                           const void* externalEntries)
{
    if (image == nullptr || BitsPerTexel(format) == 0 || entries < 1 || entries > ImageBlock::kMaxEntries ||
        levels < 1 || levels > ImageBlock::kMaxLevels || frames < 1 || frames > 0xFFFF)
        return 0;
    // The row size equals what ImageLevelBytes gives for this header, with its 16-byte alignment,
    // linear order and height 1. For 256 entries of 32 bits that is 1024 bytes per level and
    // frame.
    const uint64_t data =
        externalEntries != nullptr ? 0 : uint64_t(levels) * frames * ImageRowBytes(BitsPerTexel(format), entries);
    const uint64_t total = HeaderAreaBytes(levels * frames) + data;
    ReleaseBlock(image->paletteBlock, FreeImageData);
    image->paletteBlock = nullptr;
    auto* block = static_cast<uint8_t*>(AllocImageData(uint32_t(total)));
    if (block == nullptr) {
        UpdateTextureImageInfo(image);
        return 0;
    }
    std::memset(block, 0, size_t(total));
    // Level type 2 keeps each palette level at the full entry count, as LevelSize halves only type
    // 1.
    FillHeader(block, format, 0, entries, 1, 2, levels, frames, false);
    FillTable(block, uint32_t(data), externalEntries);
    image->paletteBlock = block;
    UpdateTextureImageInfo(image);
    return 1;
}

uint8_t* GetImageBlock(CTextureImage* image) { return image != nullptr ? image->imageBlock : nullptr; }

uint8_t* GetImageLevel(CTextureImage* image, int32_t level, int32_t frame)
{
    return image != nullptr ? LevelOf(image->imageBlock, level, frame) : nullptr;
}

uint8_t* GetPaletteLevel(CTextureImage* image, int32_t level, int32_t frame)
{
    return image != nullptr ? LevelOf(image->paletteBlock, level, frame) : nullptr;
}

// Recomputes what drawing needs from the current blocks: flags, texture coordinate scale,
// descriptors and state. The state points at descriptors inside this same record, so it must be
// run again after a record is copied or a block replaced.
void UpdateTextureImageInfo(CTextureImage* image)
{
    if (image == nullptr)
        return;
    const uint8_t* block = image->imageBlock;
    const uint8_t* palette = image->paletteBlock;
    uint32_t flags = 0;
    image->uvOffset[0] = image->uvOffset[1] = 0;
    image->uvScale[0] = image->uvScale[1] = 1;
    TextureState& state = image->state;
    // Cleared up front, so a missing block leaves null here and not the address of an earlier one.
    state.texture = nullptr;
    state.palette = nullptr;
    state.bufferWidth = 0;
    state.paletteBlocks = 0;
    if (block != nullptr) {
        const uint32_t width = Field16(block, ImageBlock::kWidth), height = Field16(block, ImageBlock::kHeight);
        const uint32_t levels = Field16(block, ImageBlock::kLevelCount);
        if (levels > 1)
            flags |= kImageInfoLevels;
        if (Field16(block, ImageBlock::kFrameCount) > 1)
            flags |= kImageInfoFrames;
        const uint32_t powerW = PowerOfTwoAtLeast(width), powerH = PowerOfTwoAtLeast(height);
        if (powerW != width || powerH != height) {
            flags |= kImageInfoNotPowerOfTwo;
            // Maps 0 to 1 onto the picture's part of the bound size: 480 of 512 gives 0.9375 and
            // 272 of 512 gives 0.53125. Power-of-two images keep the scale of 1 set above.
            image->uvScale[0] = float(width) / float(powerW);
            image->uvScale[1] = float(height) / float(powerH);
        }
        const uint32_t bits = Field16(block, ImageBlock::kBitsPerTexel);
        // Turns the byte alignment into texels: 16 bytes at 8 bits are 16 texels, so a width of
        // 100 becomes 112. A zero alignment leaves the width as it is.
        const uint32_t alignTexels = bits != 0 ? Field16(block, ImageBlock::kPitchAlignment) * 8 / bits : 1;
        state.bufferWidth = int16_t(alignTexels != 0 ? (width + alignTexels - 1) / alignTexels * alignTexels : width);
        TextureDescriptor& t = image->texture;
        // Resets the whole descriptor, so level pointers of a previous image with more levels do
        // not remain.
        t = TextureDescriptor{};
        t.pixelFormat = uint16_t(Field16(block, ImageBlock::kFormat));
        t.swizzled = uint16_t(Field16(block, ImageBlock::kOrder) != 0 ? 1 : 0);
        t.width = uint16_t(width);
        t.height = uint16_t(height);
        t.bitsPerPixel = uint16_t(bits);
        t.alignment = uint16_t(Field16(block, ImageBlock::kPitchAlignment));
        t.levelCount = uint16_t(levels > ImageBlock::kMaxLevels ? ImageBlock::kMaxLevels : levels);
        t.halving = Field16(block, ImageBlock::kLevelType) == 1 ? 1 : 0;
        t.boundLayout = Field16(block, ImageBlock::kBoundLayout) != 0 ? 1 : 0;
        // The addresses are those of frame 0, also when the block has several frames.
        for (uint32_t i = 0; i < t.levelCount; ++i)
            t.levels[i] = LevelOf(block, int32_t(i), 0);
        state.texture = &t;
    }
    if (palette != nullptr) {
        const uint32_t levels = Field16(palette, ImageBlock::kLevelCount);
        if (levels > 1)
            flags |= kImageInfoPaletteLevels;
        if (Field16(palette, ImageBlock::kFrameCount) > 1)
            flags |= kImageInfoPaletteFrames;
        const uint32_t format = Field16(palette, ImageBlock::kFormat);
        // Sixteen 16-bit entries fill one 32-byte load block and 32-bit entries need two. A single
        // 256-entry palette at 32 bits gives 16 × 2 = 32, exactly the limit; two such levels would
        // give 64 and are cut to 32.
        uint32_t blocks = levels * (Field16(palette, ImageBlock::kWidth) / 16);
        if (format == kPixel8888)
            blocks *= 2;
        state.paletteBlocks = int16_t(blocks > kMaxPaletteLoadBlocks ? kMaxPaletteLoadBlocks : blocks);
        image->palette.format = format;
        image->palette.address = LevelOf(palette, 0, 0);
        state.palette = &image->palette;
    }
    // A single flag is enough to switch levelMode on, so an image that is merely no power of two
    // also takes the per-level form.
    image->infoFlags = flags;
    // One level from the record itself, or the per-level form with the
    // multi-palette bit.
    state.levelMode = flags == 0 ? 0 : int32_t(1 | (flags & kImageInfoPaletteLevels));
}

int32_t BindTextureImage(const CTextureImage* image)
{
    return EmitTextureStateToList(image != nullptr ? &image->state : nullptr, kTextureStateImage);
}

// Decodes a file into a new image with one reference, for the caller to give back through
// ReleaseTextureImage. A failed decode or fit returns null and frees what was built.
CTextureImage* LoadTextureImage(const uint8_t* data, int32_t size, int32_t picture, bool vram, CHeap* heap)
{
    CTextureImage* image = CreateTextureImage();
    if (image == nullptr)
        return nullptr;
    // Set once the record exists and before decoding, so the preference covers the blocks made by
    // the decoder and by the fitting step.
    SetPreferDeviceMemory(vram ? 1 : 0);
    SetOverrideHeap(heap);
    const int32_t decoded = DecodeImage(image, data, size, picture) && FitImageToBoundSize(image);
    // Reset before the result is tested, so both ways out leave the preference off for later
    // allocations.
    SetPreferDeviceMemory(0);
    if (!decoded) {
        ReleaseTextureImage(image);
        return nullptr;
    }
    return image;
}

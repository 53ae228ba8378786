/*
 * Reads the block tree of a GIM file and copies the pieces of a picture into memory the engine can
 * use. ChildrenOf checks a block and gives the range of its children, ChildWalk steps through that
 * range, and OwnData finds the bytes a block holds itself. The counting, finding and statistics
 * functions only read through these. LoadGimPicture and CopyGimPaletteBlock also pass image data
 * to CopyImageBlock, which checks it and makes a copy whose table holds engine addresses instead
 * of offsets.
 */
#include "foundation/util/LittleEndian.h"
#include "graphics/ImageDecoder.h"
#include "graphics/TextureImage.h"
#include "platform/display/GeMemory.h"

#include <cstring>

namespace {

constexpr uint8_t kGimSignature[12] = {'M', 'I', 'G', '.', '0', '0', '.', '1', 'P', 'S', 'P', 0};
constexpr uint32_t kGimMinimumBytes = 32;
// Deeper trees than pictures within the root are never made; the stats walk stops here.
constexpr int32_t kMaxStatsDepth = 8;

// The children of a block: [first, end) inside the data. False for a block
// whose header or size does not fit.
struct Children
{
    size_t first = 0, end = 0;
};

bool ChildrenOf(const uint8_t* data, size_t size, size_t block, Children* out)
{
    // block is compared with size first, so the subtraction cannot wrap.
    if (block > size || size - block < kGimBlockHeaderBytes)
        return false;
    const uint32_t blockSize = LoadLe32(data + block + 4);
    const uint32_t firstChild = LoadLe32(data + block + 8);
    // firstChild equal to blockSize is valid and means no children.
    if (blockSize < kGimBlockHeaderBytes || blockSize > size - block || firstChild < kGimBlockHeaderBytes ||
        firstChild > blockSize)
        return false;
    // Offsets in a header count from the block's own start: a block at 48 with size 200 and first
    // child 40 has its children in [88, 248).
    out->first = block + firstChild;
    out->end = block + blockSize;
    return true;
}

// Steps through the children; a child whose size is too small or passes the
// parent's end ends the walk and marks it malformed.
class ChildWalk
{
public:
    // The range must come from ChildrenOf on the same data, since the walk checks children against
    // the range's end but never against the data size.
    ChildWalk(const uint8_t* data, const Children& range) : m_data(data), m_at(range.first), m_end(range.end) {}

    bool Next(size_t* child, uint32_t* type)
    {
        // Ending exactly at m_end is a normal end; a remainder too short for a header is
        // malformed.
        if (m_at >= m_end || m_bad)
            return false;
        if (m_end - m_at < kGimBlockHeaderBytes) {
            m_bad = true;
            return false;
        }
        const uint32_t childSize = LoadLe32(m_data + m_at + 4);
        if (childSize < kGimBlockHeaderBytes || childSize > m_end - m_at) {
            m_bad = true;
            return false;
        }
        *child = m_at;
        *type = LoadLe16(m_data + m_at);
        // The size is at least a header here, so the walk always moves forward and ends.
        m_at += childSize;
        return true;
    }
    bool IsMalformed() const { return m_bad; }

private:
    const uint8_t* m_data;
    size_t m_at, m_end;
    bool m_bad = false;
};

// The own data of a child block: [begin, begin + bytes) inside the data.
bool OwnData(const uint8_t* data, size_t child, size_t* begin, uint32_t* bytes)
{
    // The header and size must have been checked before, by ChildWalk or ChildrenOf; that keeps
    // the data found here inside the buffer. Own data lies between the header and the first child,
    // and may be empty.
    const uint32_t firstChild = LoadLe32(data + child + 8);
    const uint32_t dataOffset = LoadLe32(data + child + 12);
    const uint32_t blockSize = LoadLe32(data + child + 4);
    if (dataOffset < kGimBlockHeaderBytes || firstChild < dataOffset || firstChild > blockSize)
        return false;
    *begin = child + dataOffset;
    *bytes = firstChild - dataOffset;
    return true;
}

// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, but 48 & 47 is 32.
// Zero itself is refused.
bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Checks an image or palette block as stored and copies it into image
// memory with its table turned into engine addresses. Null when it does not
// hold together or memory fails.
uint8_t* CopyImageBlock(const uint8_t* source, uint32_t bytes, uint32_t maxWidth, uint32_t maxHeight)
{
    if (bytes < ImageBlock::kBlockHeaderBytes)
        return nullptr;
    const uint32_t format = LoadLe16(source + ImageBlock::kFormat);
    const uint32_t width = LoadLe16(source + ImageBlock::kWidth);
    const uint32_t height = LoadLe16(source + ImageBlock::kHeight);
    const uint32_t levels = LoadLe16(source + ImageBlock::kLevelCount);
    const uint32_t frames = LoadLe16(source + ImageBlock::kFrameCount);
    const uint32_t table = LoadLe32(source + ImageBlock::kTableOffset);
    const uint32_t align = LoadLe16(source + ImageBlock::kPitchAlignment);
    // The stored bits per texel must agree with the format, because sizes are worked out from the
    // header and checked against the data below.
    if (BitsPerTexel(format) == 0 || LoadLe16(source + ImageBlock::kBitsPerTexel) != BitsPerTexel(format) ||
        width < 1 || width > maxWidth || height < 1 || height > maxHeight || levels < 1 ||
        levels > ImageBlock::kMaxLevels || frames < 1 || !IsPowerOfTwo(align) || align < 16 || align > 512)
        return nullptr;
    // One table entry per level and frame. The check divides the bytes left by 4 instead of
    // multiplying entries, so a large count cannot overflow it.
    const uint64_t entries = uint64_t(levels) * frames;
    if (table < ImageBlock::kBlockHeaderBytes || table > bytes || (bytes - table) / 4 < entries)
        return nullptr;
    // Stored levels hold their own rows: the layout word is ours, not the file's.
    uint8_t header[ImageBlock::kBlockHeaderBytes];
    std::memcpy(header, source, sizeof(header));
    StoreLe16(header + ImageBlock::kBoundLayout, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t offset = LoadLe32(source + table + 4 * i);
        // The table lists all levels of one frame before the next frame: with 3 levels, entry 4 is
        // level 1 of frame 1.
        const uint32_t levelBytes = ImageLevelBytes(header, i % levels);
        if (offset < ImageBlock::kBlockHeaderBytes || offset > bytes || bytes - offset < levelBytes)
            return nullptr;
    }
    // Allocated only after all checks on the source, so a bad block costs no memory.
    auto* copy = static_cast<uint8_t*>(AllocImageData(bytes));
    if (copy == nullptr)
        return nullptr;
    const uint32_t base = plat::GeDeviceAddress(copy);
    if (base == 0) {
        FreeImageData(copy);
        return nullptr;
    }
    std::memcpy(copy, source, bytes);
    // The copy starts with one reference, whatever the file stored there.
    StoreLe16(copy + ImageBlock::kRefCount, 1);
    StoreLe16(copy + ImageBlock::kBoundLayout, 0);
    // Each entry becomes base plus its offset, for example 0x08800000 + 0x80 = 0x08800080. This
    // may be done only once per copy, as a second pass would add the base again; kTableOffset
    // itself stays an offset.
    for (uint32_t i = 0; i < entries; ++i)
        StoreLe32(copy + table + 4 * i, base + LoadLe32(copy + table + 4 * i));
    return copy;
}

// Adds to whatever stats already holds and does not count the starting block itself. A block's
// size includes its children, so the bytes of nested blocks are counted in their own type and in
// their parent's.
void AddStats(GimBlockStats* stats, const uint8_t* data, size_t size, size_t block, int32_t depth)
{
    Children range;
    if (depth > kMaxStatsDepth || !ChildrenOf(data, size, block, &range))
        return;
    ChildWalk walk(data, range);
    size_t child;
    uint32_t type;
    while (walk.Next(&child, &type)) {
        if (type >= kGimPicture && type <= kGimSequence) {
            ++stats->types[type - kGimPicture].count;
            stats->types[type - kGimPicture].bytes += int32_t(LoadLe32(data + child + 4));
        }
        AddStats(stats, data, size, child, depth + 1);
    }
}

}  // namespace

bool IsGimHeader(const uint8_t* data, size_t size)
{
    return data != nullptr && size >= kGimMinimumBytes && std::memcmp(data, kGimSignature, 12) == 0;
}

// Type 0 counts every child. A malformed child ends the count, but those before it still count.
int32_t CountChildBlocks(const uint8_t* data, size_t size, uint32_t block, uint32_t type)
{
    Children range;
    if (data == nullptr || !ChildrenOf(data, size, block, &range))
        return 0;
    ChildWalk walk(data, range);
    size_t child;
    uint32_t childType;
    int32_t count = 0;
    while (walk.Next(&child, &childType))
        if (type == 0 || childType == type)
            ++count;
    return count;
}

uint32_t FindChildBlock(const uint8_t* data, size_t size, uint32_t block, uint32_t type, int32_t n)
{
    Children range;
    if (data == nullptr || n < 0 || !ChildrenOf(data, size, block, &range))
        return 0;
    ChildWalk walk(data, range);
    size_t child;
    uint32_t childType;
    // n goes down only on a match, since && stops earlier otherwise; n = 1 passes over the first
    // match and returns the second. 0 can mean not found because a child always lies behind its
    // parent's header.
    while (walk.Next(&child, &childType))
        if ((type == 0 || childType == type) && n-- == 0)
            return uint32_t(child);
    return 0;
}

uint32_t FindGimPicture(const uint8_t* data, size_t size, int32_t index)
{
    return FindChildBlock(data, size, kGimRootOffset, kGimPicture, index);
}

void GetGimStats(GimBlockStats* stats, const uint8_t* data, size_t size, uint32_t root)
{
    if (stats != nullptr && data != nullptr)
        AddStats(stats, data, size, root, 0);
}

uint8_t* CopyGimPaletteBlock(const uint8_t* data, size_t size, uint32_t block)
{
    Children range;
    size_t begin;
    uint32_t bytes;
    // ChildrenOf is called only for its checks, which OwnData relies on; the range is not used.
    if (data == nullptr || !ChildrenOf(data, size, block, &range) || !OwnData(data, block, &begin, &bytes))
        return nullptr;
    return CopyImageBlock(data + begin, bytes, ImageBlock::kMaxEntries, 0xFFFF);
}

int32_t LoadGimPicture(CTextureImage* image, const uint8_t* picture, size_t size)
{
    if (image == nullptr || picture == nullptr)
        return 0;
    // The walk below depends on the block pointers being null and sequenceCount being 0 at the
    // start.
    ClearTextureImage(image);
    Children range;
    if (!ChildrenOf(picture, size, 0, &range))
        return 0;
    // Counted with the same walk rules as the loop below, so the array has room for every sequence
    // the loop reaches.
    const int32_t sequences = CountChildBlocks(picture, size, 0, kGimSequence);
    if (sequences > 0) {
        image->sequences = static_cast<uint8_t**>(AllocImageObject(uint32_t(sizeof(uint8_t*)) * uint32_t(sequences)));
        if (image->sequences == nullptr)
            return 0;
    }
    ChildWalk walk(picture, range);
    size_t child;
    uint32_t type;
    while (walk.Next(&child, &type)) {
        size_t begin;
        uint32_t bytes;
        const bool own = OwnData(picture, child, &begin, &bytes);
        // The first image and the first palette are used; further ones are passed over. A first
        // one that cannot be copied fails the whole load, and blocks already attached stay in
        // image, as nothing is freed here.
        if (type == kGimImage && image->imageBlock == nullptr) {
            image->imageBlock =
                own ? CopyImageBlock(picture + begin, bytes, ImageBlock::kMaxSize, ImageBlock::kMaxSize) : nullptr;
            if (image->imageBlock == nullptr)
                return 0;
        } else if (type == kGimPalette && image->paletteBlock == nullptr) {
            image->paletteBlock =
                own ? CopyImageBlock(picture + begin, bytes, ImageBlock::kMaxEntries, 0xFFFF) : nullptr;
            if (image->paletteBlock == nullptr)
                return 0;
        } else if (type == kGimSequence && image->sequenceCount < sequences) {
            // The store at offset 2 below writes bytes 2 and 3, so at least 4 bytes are needed.
            if (!own || bytes < 4)
                return 0;
            auto* copy = static_cast<uint8_t*>(AllocImageObject(bytes));
            if (copy == nullptr)
                return 0;
            std::memcpy(copy, picture + begin, bytes);
            StoreLe16(copy + 2, 1);
            // Counted only once the copy is complete, so entries below sequenceCount always point
            // to a filled block.
            image->sequences[image->sequenceCount++] = copy;
        }
    }
    // A broken child fails the load even if image and palette were already copied. A picture
    // without an image block is not refused here and returns 1 with imageBlock null.
    if (walk.IsMalformed())
        return 0;
    UpdateTextureImageInfo(image);
    return 1;
}

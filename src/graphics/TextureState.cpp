/*
 * Turns a texture's bind state into 32-bit graphics command words, in a caller's buffer or at the
 * list writer's cursor. EmitTextureState takes the white texel for a null state; otherwise the
 * image flag gives a call to a precompiled list or freshly written image and palette words, and
 * the extra flag adds the optional groups. The words go through Writer, which holds the cursor and
 * the end of the window, and room is checked per group before its first word. The release
 * functions free the two heap blocks a state can hold.
 */
#include "graphics/TextureState.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstring>

namespace {

struct Blend
{
    uint32_t operation, source, destination, fix;
};

constexpr Blend kBlendTable[7] = {
    {0, 10, 10, 0},       {0, 2, 3, 0xFFFFFF},  {0, 2, 10, 0xFFFFFF}, {2, 2, 10, 0xFFFFFF},
    {3, 2, 10, 0xFFFFFF}, {4, 2, 10, 0xFFFFFF}, {5, 2, 10, 0xFFFFFF},
};

// Words go to a bounded window; a group is written whole or not at all.
class Writer
{
public:
    Writer(uint32_t* cursor, uint32_t* end) : m_cursor(cursor), m_end(end) {}

    // A null end means an unbounded window. Put checks nothing itself, so the count asked for here
    // must cover every Put that follows.
    bool Fits(uint32_t words) const { return m_end == nullptr || uint32_t(m_end - m_cursor) >= words; }
    // The command takes the top 8 bits and the argument is cut to 24. A device address therefore
    // loses its top byte here, and bits 24..27 travel in a second word: 0x08123456 goes out as
    // 0x123456 plus 8 << 16.
    void Put(uint8_t command, uint32_t argument) { *m_cursor++ = uint32_t(command) << 24 | (argument & 0xFFFFFF); }
    uint32_t* Cursor() const { return m_cursor; }

private:
    uint32_t* m_cursor;
    uint32_t* m_end;
};

// 0 and 1 both give 0; 100 gives 6.
uint32_t Log2Floor(uint32_t v)
{
    uint32_t log = 0;
    while (v > 1) {
        v >>= 1;
        ++log;
    }
    return log;
}

// Rounds up unless v is a power of two: 64 gives 6, 100 gives 7.
uint32_t Log2Ceil(uint32_t v)
{
    uint32_t log = Log2Floor(v);
    return (1u << log) < v ? log + 1 : log;
}

// Keeps the upper 24 bits of the float, which is what an argument can hold: 1.0f is 0x3F800000 and
// becomes 0x3F8000. The lowest eight mantissa bits are lost.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits >> 8;
}

// The six words of a one-level image; the caller has checked they fit.
void PutOneLevel(Writer& w, uint32_t mode, uint32_t format, uint32_t address, uint32_t bufferWidth, uint32_t size)
{
    w.Put(plat::kGeTexMode, mode);
    w.Put(plat::kGeTexFormat, format);
    w.Put(plat::kGeTexAddr0, address);
    w.Put(plat::kGeTexBufWidth0, (address >> 24 & 0xF) << 16 | bufferWidth);
    w.Put(plat::kGeTexSize0, size);
    w.Put(plat::kGeTexFlush, 0);
}

// The override pair replaces both records at once, so a pair without a palette writes no palette
// even if the state has one. Image and palette are checked for room separately: false can mean
// that the image words went out and the palette did not.
bool WriteImage(Writer& w, const TextureState& s)
{
    const TextureDescriptor* t = s.overridePair != nullptr ? s.overridePair->texture : s.texture;
    const PaletteDescriptor* p = s.overridePair != nullptr ? s.overridePair->palette : s.palette;
    if (t == nullptr) {
        if (!w.Fits(1))
            return false;
        w.Put(plat::kGeTexFlush, 0);
    } else if (s.levelMode == 0) {
        if (!w.Fits(6))
            return false;
        // This path takes the stride from the state and rounds the size down, so a width of 100
        // binds as 64. The cast to 16 bits stops a negative stride from spreading into the address
        // bits above it.
        PutOneLevel(w, t->swizzled, t->pixelFormat, plat::GeDeviceAddress(t->levels[0]), uint16_t(s.bufferWidth),
                    Log2Floor(t->height) << 8 | Log2Floor(t->width));
    } else {
        // Clamped to the eight entries of the level array. The same number sizes the room check:
        // mode, format and flush, plus three words a level.
        uint32_t levels = t->levelCount < 1 ? 1 : t->levelCount > 8 ? 8 : t->levelCount;
        if (!w.Fits(3 + 3 * levels))
            return false;
        w.Put(plat::kGeTexMode, uint32_t(s.levelMode >> 2 & 1) << 8 | t->swizzled | (levels - 1) << 16);
        w.Put(plat::kGeTexFormat, t->pixelFormat);
        uint32_t bits = t->bitsPerPixel != 0 ? t->bitsPerPixel : 16;
        // Turns the byte alignment into texels: 16 bytes are 32 texels at 4 bits and 4 texels at
        // 32 bits. A result of 0 is raised to 1 because it is the divisor of the stride rounding.
        uint32_t alignTexels = uint32_t(t->alignment) * 8 / bits;
        if (alignTexels == 0)
            alignTexels = 1;
        uint32_t width = t->width, height = t->height;
        uint32_t logW = Log2Ceil(width), logH = Log2Ceil(height);
        for (uint32_t i = 0; i < levels; ++i) {
            uint32_t address = plat::GeDeviceAddress(t->levels[i]);
            // The engine steps rows by at least the bound width: a block laid
            // out at that size is bound with the stride it was written with.
            const uint32_t rowTexels = t->boundLayout != 0 && (1u << logW) > width ? 1u << logW : width;
            // Rounds the row up to the alignment. With 4-texel alignment a width of 50 gives 52,
            // or 64 when the block was laid out at its bound width.
            uint32_t bufferWidth = (rowTexels + alignTexels - 1) / alignTexels * alignTexels;
            w.Put(uint8_t(plat::kGeTexAddr0 + i), address);
            w.Put(uint8_t(plat::kGeTexBufWidth0 + i), (address >> 24 & 0xF) << 16 | bufferWidth);
            w.Put(uint8_t(plat::kGeTexSize0 + i), logH << 8 | logW);
            // Sizes halve rounding up while the logarithms just step down, and the two stay in
            // agreement: 100, 50, 25, 13 go with 7, 6, 5, 4. Without halving each level repeats
            // the first size.
            if (t->halving) {
                width = (width + 1) / 2;
                height = (height + 1) / 2;
                logW = logW > 0 ? logW - 1 : 0;
                logH = logH > 0 ? logH - 1 : 0;
            }
        }
        w.Put(plat::kGeTexFlush, 0);
    }
    if (p != nullptr) {
        if (!w.Fits(4))
            return false;
        uint32_t address = plat::GeDeviceAddress(p->address);
        w.Put(plat::kGeClutFormat, p->format | 0xFF00);
        w.Put(plat::kGeClutAddr, address);
        w.Put(plat::kGeClutAddrHigh, (address >> 24 & 0xF) << 16);
        w.Put(plat::kGeClutLoad, uint32_t(uint16_t(s.paletteBlocks)));
    }
    return true;
}

// The groups stand alone: one that does not fit makes the result false, but later ones are still
// tried and may be written.
bool WriteExtra(Writer& w, const TextureState& s)
{
    bool ok = true;
    auto group = [&](uint32_t words) {
        if (w.Fits(words))
            return true;
        ok = false;
        return false;
    };
    if ((s.extraMask & 0x2) && group(1))
        w.Put(plat::kGeTexLevelMode, 0);
    if ((s.extraMask & 0x4) && group(4)) {
        // Without the transform bit the group still writes offset 0 and scale 1, so the transform
        // of an earlier texture does not carry over.
        bool transform = (s.levelMode & 0x20) != 0;
        w.Put(plat::kGeTexOffsetU, FloatBits(transform ? s.offsetU : 0.0f));
        w.Put(plat::kGeTexOffsetV, FloatBits(transform ? s.offsetV : 0.0f));
        w.Put(plat::kGeTexScaleU, FloatBits(transform ? s.scaleU : 1.0f));
        w.Put(plat::kGeTexScaleV, FloatBits(transform ? s.scaleV : 1.0f));
    }
    if ((s.extraMask & 0x100) && group(3)) {
        // An index outside 0..6 falls back to row 1, whose first word is 0 << 8 | 3 << 4 | 2 =
        // 0x32.
        const Blend& b = kBlendTable[s.blendIndex >= 0 && s.blendIndex < 7 ? s.blendIndex : 1];
        w.Put(plat::kGeBlendMode, b.operation << 8 | b.destination << 4 | b.source);
        w.Put(plat::kGeBlendSrcFix, 0xFFFFFF);
        w.Put(plat::kGeBlendDstFix, b.fix);
    }
    if ((s.extraMask & 0x200) && group(1))
        w.Put(plat::kGeTexFunc, uint32_t(s.texComponent) << 8 | uint32_t(s.texFunction));
    if ((s.extraMask & 0x400) && group(1))
        w.Put(plat::kGeTexFilter, uint32_t(s.magFilter) << 8 | uint32_t(s.minFilter));
    if ((s.extraMask & 0x800) && group(1))
        w.Put(plat::kGeTexWrap, uint32_t(s.wrapV) << 8 | uint32_t(s.wrapU));
    return ok;
}

}  // namespace

const void* GetWhiteTexel()
{
    // The block is made on the first call and the same pointer, null included, is returned from
    // then on.
    static void* texel = [] {
        void* block = plat::GeMainArenaAlloc(16, 16);
        if (block != nullptr)
            std::memset(block, 0xFF, 16);
        return block;
    }();
    return texel;
}

int32_t EmitTextureState(const TextureState* state, uint32_t** cursor, uint32_t* space, uint32_t flags)
{
    // Space is in bytes and rounds down to whole words: 30 bytes leave room for seven.
    uint32_t* end = space != nullptr ? *cursor + *space / 4 : nullptr;
    Writer w(*cursor, end);
    bool ok = true;
    if (state == nullptr) {
        if (!w.Fits(6)) {
            ok = false;
        } else {
            // Size 0 holds two logarithms of 0, which is 1 × 1. The flags are not looked at for a
            // null state.
            PutOneLevel(w, 0, 0, plat::GeDeviceAddress(GetWhiteTexel()), 8, 0);
        }
    } else {
        if (flags & kTextureStateImage) {
            if (state->precompiledList != nullptr) {
                if (w.Fits(2)) {
                    uint32_t address = plat::GeDeviceAddress(state->precompiledList);
                    // The base word comes first because the call word holds just the low 24 bits
                    // of the address.
                    w.Put(plat::kGeBase, (address >> 24 & 0xF) << 16);
                    w.Put(plat::kGeCall, address);
                } else {
                    ok = false;
                }
            } else if (!WriteImage(w, *state)) {
                ok = false;
            }
        }
        if ((flags & kTextureStateExtra) && !WriteExtra(w, *state))
            ok = false;
    }
    // The bytes used are taken from the old *cursor, so this must come before the cursor is
    // stored.
    if (space != nullptr)
        *space -= uint32_t(w.Cursor() - *cursor) * 4;
    *cursor = w.Cursor();
    return ok ? 1 : 0;
}

int32_t EmitTextureStateToList(const TextureState* state, uint32_t flags)
{
    uint32_t* cursor = plat::GuGetCursor();
    if (cursor == nullptr)
        return 0;
    uint32_t room = plat::GuGetRoom();
    int32_t result = EmitTextureState(state, &cursor, &room, flags);
    // The cursor is stored even after a 0 result, which keeps the groups that did fit in the list.
    plat::GuSetCursor(cursor);
    return result;
}

void ReleaseTextureLists(TextureState* state, uint32_t flags)
{
    if (state == nullptr)
        return;
    // Read before the pair is cleared, since the list's release below depends on it. With flags 2
    // the list goes too if there was a pair, and stays if there was none.
    bool hadOverride = state->overridePair != nullptr;
    if ((flags & 2) && state->overridePair != nullptr) {
        FreeToOwnerHeap(state->overridePair);
        state->overridePair = nullptr;
    }
    if (((flags & 1) || hadOverride) && state->precompiledList != nullptr) {
        FreeToOwnerHeap(state->precompiledList);
        state->precompiledList = nullptr;
    }
}

void ReleaseAllTextureLists(TextureState* state) { ReleaseTextureLists(state, 0xFFFFFFFFu); }

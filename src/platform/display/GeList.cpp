/*
 * Encodes drawing calls as 32-bit words, a command with a 24-bit argument, into memory the caller
 * supplies. GuStart opens a list, nearly every call then appends through Put, and GuFinish closes
 * the list and, for a direct one, executes it at once. The Gum functions edit matrix stacks on the
 * CPU side, and GumDrawArray sends the changed ones before it draws. Everything shares the single
 * g_gu without a lock, so calls must not overlap between threads, and GuInit has to run first to
 * give the fallback matrices their identity values.
 */
#include "platform/display/GeList.h"

#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

// start, cursor and end point into the caller's memory, which is not owned here. A null cursor
// means that no list is open. While one is open, at least two words remain between cursor and end.
struct ListWriter
{
    uint32_t* start = nullptr;
    uint32_t* cursor = nullptr;
    uint32_t* end = nullptr;
    int32_t context = kGeContextDirect;
    bool overflow = false;
};

// base points into storage handed to GumSetMatrixStack, which must outlive its use here. top is
// the index of the current matrix, and dirty means that it has changed since it was last sent.
struct MatrixStack
{
    float (*base)[16] = nullptr;
    int32_t capacity = 0;
    int32_t top = 0;
    bool dirty = false;
};

struct WriterState
{
    ListWriter list;
    GuDrawContext draw;
    uint32_t clearColour = 0;
    uint32_t clearDepth = 0;
    uint32_t clearStencil = 0;
    int32_t spriteWidth = 0, spriteHeight = 0, spriteTexWidth = 0, spriteTexHeight = 0;
    MatrixStack stacks[4];
    int32_t matrixMode = kGuModel;
    float fallback[4][16] = {};
};

WriterState g_gu;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Returns false and sets overflow if no list is open or only the two reserved words are left. A
// 16-byte list holds four words, so it takes two commands and drops the third. The message is
// printed once per list, as overflow stays set until the next GuStart.
bool Put(uint32_t word)
{
    ListWriter& l = g_gu.list;
    // The last two words are kept for the closing commands.
    if (l.cursor == nullptr || l.end - l.cursor <= 2) {
        if (l.cursor != nullptr && !l.overflow)
            std::fprintf(stderr, "ge: display list full, commands dropped\n");
        l.overflow = true;
        return false;
    }
    *l.cursor++ = word;
    return true;
}

void Send(uint8_t command, uint32_t argument) { Put(GeWord(command, argument)); }

// An address is split over two commands: bits 24 to 27 go into the base word, the low 24 bits into
// the command itself. 0x08A12340 becomes a base argument of 0x080000 followed by 0xA12340. The
// base goes first so that it is in force when the second word is read.
void SendAddress(uint8_t command, uint32_t address)
{
    Send(kGeBase, ((address >> 24) & 0xF) << 16);
    Send(command, address & 0xFFFFFF);
}

// Indexed by state number, so the order must follow the numbering of the states. SetState deals
// with the scissor test and colour doubling before it looks here, as they are not sent as a plain
// on/off command.
constexpr uint8_t kStateCommand[kGuStateCount] = {
    kGeAlphaTestEnable,
    kGeDepthTestEnable,
    0,
    kGeStencilTestEnable,
    kGeBlendEnable,
    kGeCullEnable,
    kGeDitherEnable,
    kGeFogEnable,
    kGeClipEnable,
    kGeTextureEnable,
    kGeLightingEnable,
    kGeLight0Enable,
    kGeLight0Enable + 1,
    kGeLight0Enable + 2,
    kGeLight0Enable + 3,
    kGeLineSmoothEnable,
    kGePatchCullEnable,
    kGeColourTestEnable,
    kGeLogicOpEnable,
    kGeReverseNormals,
    kGePatchFace,
    0,
};

// The state bit is recorded even if the list has no room for the command. Numbers outside the
// table are ignored.
void SetState(int32_t state, bool on)
{
    if (state < 0 || state >= kGuStateCount)
        return;
    GuDrawContext& d = g_gu.draw;
    if (on)
        d.states |= 1u << state;
    else
        d.states &= ~(1u << state);
    if (state == kGuScissorTest) {
        d.scissorOn = on ? 1 : 0;
        if (on) {
            Send(kGeScissorStart, uint32_t(d.scissor[1]) << 10 | uint32_t(d.scissor[0]));
            Send(kGeScissorEnd, uint32_t(d.scissor[3]) << 10 | uint32_t(d.scissor[2]));
        } else {
            // Switching the scissor off means sending a rectangle that covers the whole draw area:
            // 480 by 272 gives an end of 271 << 10 | 479. The size comes from GuDispBuffer, which
            // therefore has to be called earlier.
            Send(kGeScissorStart, 0);
            Send(kGeScissorEnd, uint32_t(d.drawHeight - 1) << 10 | uint32_t(d.drawWidth - 1));
        }
        return;
    }
    // Doubling shares its command word with the texture function, so the remembered function and
    // component are sent along to keep them unchanged.
    if (state == kGuFragment2X) {
        d.fragment2x = on ? 1 : 0;
        Send(kGeTexFunc, uint32_t(d.texFunction) | uint32_t(d.texComponent) << 8 | uint32_t(d.fragment2x) << 16);
        return;
    }
    Send(kStateCommand[state], on ? 1 : 0);
}

void SendMatrix(int32_t kind, const float* m)
{
    switch (kind) {
    case kGuProjection:
        Send(kGeProjSelect, 0);
        for (int i = 0; i < 16; ++i)
            Send(kGeProjData, GeFloat24(m[i]));
        return;
    case kGuView:
    case kGuModel:
    case kGuTextureMatrix: {
        // The data command is the one numbered right after the select command, which is why select
        // + 1 is used below. Only three columns of each row are sent, 12 words in all; the
        // projection above needs all 16.
        uint8_t select = kind == kGuView ? kGeViewSelect : kind == kGuModel ? kGeWorldSelect : kGeTexMatSelect;
        Send(select, 0);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                Send(uint8_t(select + 1), GeFloat24(m[row * 4 + col]));
        return;
    }
    default:
        return;
    }
}

// Without stack storage each mode has one fallback matrix, so loading and multiplying still work,
// though GumPushMatrix refuses.
float* CurrentMatrix()
{
    MatrixStack& s = g_gu.stacks[g_gu.matrixMode];
    if (s.base == nullptr)
        return g_gu.fallback[g_gu.matrixMode];
    return s.base[s.top];
}

// Computes a times b for matrices stored row by row. The result is built in r first, so out may be
// the same matrix as a or b, as it is in GumMultMatrix.
void Multiply(float* out, const float* a, const float* b)
{
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                           a[i * 4 + 3] * b[3 * 4 + j];
    std::memcpy(out, r, sizeof(r));
}

void MarkDirty() { g_gu.stacks[g_gu.matrixMode].dirty = true; }

uint32_t ColourArg(uint32_t colour) { return colour & 0xFFFFFF; }

}  // namespace

void GuInit()
{
    g_gu = WriterState{};
    for (auto& m : g_gu.fallback)
        std::memcpy(m, kIdentity, sizeof(kIdentity));
}

// Drops the open list only; the draw context and the matrix stacks stay.
void GuTerm() { g_gu.list = ListWriter{}; }

GuDrawContext& GuGetDrawContext() { return g_gu.draw; }

// Refuses a list that is null, shorter than 16 bytes or not wholly inside engine memory. The
// cursor then stays null, so later commands are dropped and GuOverflowed reports true. Starting
// also clears the overflow flag of the list before.
void GuStart(int32_t context, void* list, uint32_t size)
{
    ListWriter& l = g_gu.list;
    l = ListWriter{};
    l.context = context;
    if (list == nullptr || GeDeviceAddress(list) == 0 || size < 16 ||
        GeHostAddress(GeDeviceAddress(list), size) == nullptr) {
        std::fprintf(stderr, "ge: list outside engine memory refused\n");
        return;
    }
    l.start = l.cursor = static_cast<uint32_t*>(list);
    l.end = l.start + size / 4;
}

// Returns the list's length in bytes, closing words included: three commands and two closing words
// make 20. Only a direct list is executed here. The null cursor then blocks further commands until
// GuStart, while the overflow flag can still be read.
uint32_t GuFinish()
{
    ListWriter& l = g_gu.list;
    if (l.cursor == nullptr)
        return 0;
    // Put keeps two words free for these. A called list returns to its caller.
    if (l.context == kGeContextCall) {
        *l.cursor++ = GeWord(kGeReturn, 0);
    } else {
        *l.cursor++ = GeWord(kGeFinish, 0);
        *l.cursor++ = GeWord(kGeEnd, 0);
    }
    uint32_t bytes = uint32_t(l.cursor - l.start) * 4;
    if (l.context == kGeContextDirect)
        GeExecuteList(GeDeviceAddress(l.start));
    l.cursor = nullptr;
    return bytes;
}

int32_t GuSync(int32_t, int32_t) { return 0; }

void GuSetSignalHandler(GeSignalHandler handler) { GeSetSignalHandler(handler); }

uint32_t* GuGetCursor() { return g_gu.list.cursor; }

void GuSetCursor(uint32_t* cursor)
{
    ListWriter& l = g_gu.list;
    // The last two words are out of bounds for the caller too, since GuFinish writes there without
    // checking. Other positions outside the list are ignored.
    if (cursor >= l.start && cursor <= l.end - 2)
        l.cursor = cursor;
}

uint32_t GuGetRoom()
{
    ListWriter& l = g_gu.list;
    if (l.cursor == nullptr)
        return 0;
    // The result is in bytes and leaves out the reserved words. It cannot wrap, because an open
    // list has at least those two words left.
    return uint32_t(l.end - l.cursor - 2) * 4;
}

bool GuOverflowed() { return g_gu.list.overflow; }

void GuSendCommand(uint8_t command, uint32_t argument) { Send(command, argument); }

void GuSendCommandf(uint8_t command, float value) { Send(command, GeFloat24(value)); }

// Reserves space inside the list itself and puts a jump in front, so that the data is not read as
// commands. The block lives as long as the list memory does. When there is no room the result is
// null and overflow is set, so callers must check it.
void* GuGetMemory(uint32_t size)
{
    ListWriter& l = g_gu.list;
    // Rounded up to whole words: 10 bytes take three. The check adds four, two words for the base
    // and jump and two for the closing commands.
    uint32_t words = (size + 3) / 4;
    if (l.cursor == nullptr || uint32_t(l.end - l.cursor) < words + 4) {
        if (l.cursor != nullptr && !l.overflow)
            std::fprintf(stderr, "ge: display list full, memory not reserved\n");
        l.overflow = true;
        return nullptr;
    }
    uint32_t* block = l.cursor + 2;
    uint32_t after = GeDeviceAddress(block + words);
    l.cursor[0] = GeWord(kGeBase, ((after >> 24) & 0xF) << 16);
    l.cursor[1] = GeWord(kGeJump, after & 0xFFFFFF);
    l.cursor = block + words;
    return block;
}

void GuCallList(const void* list) { SendAddress(kGeCall, GeDeviceAddress(list)); }

void GuDrawBuffer(uint32_t format, uint32_t vramOffset, int32_t stride)
{
    Send(kGeFrameBufFormat, format);
    Send(kGeFrameBufAddr, vramOffset & 0xFFFFFF);
    // The top address bits travel in the width word, above the 16 bits of the stride.
    Send(kGeFrameBufWidth, uint32_t(stride) | ((vramOffset >> 24) & 0xF) << 16);
}

// Writes no command; it only sets the size that GuClear and a disabled scissor use.
void GuDispBuffer(int32_t width, int32_t height, uint32_t, int32_t)
{
    g_gu.draw.drawWidth = width;
    g_gu.draw.drawHeight = height;
}

void GuDepthBuffer(uint32_t vramOffset, int32_t stride)
{
    Send(kGeDepthBufAddr, vramOffset & 0xFFFFFF);
    Send(kGeDepthBufWidth, uint32_t(stride) | ((vramOffset >> 24) & 0xF) << 16);
}

void GuDisplay(bool) {}

void GuOffset(uint32_t x, uint32_t y)
{
    // Offsets are sent in sixteenths of a pixel, so 100 becomes 1600.
    Send(kGeOffsetX, x << 4);
    Send(kGeOffsetY, y << 4);
}

void GuViewport(int32_t centreX, int32_t centreY, int32_t width, int32_t height)
{
    GuSendCommandf(kGeViewportScaleX, float(width) / 2);
    // The negative scale turns the y axis over, so larger y values land higher on the screen: a
    // height of 272 gives -136.
    GuSendCommandf(kGeViewportScaleY, -float(height) / 2);
    GuSendCommandf(kGeViewportCentreX, float(centreX));
    GuSendCommandf(kGeViewportCentreY, float(centreY));
}

void GuScissor(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    GuDrawContext& d = g_gu.draw;
    d.scissor[0] = x0;
    d.scissor[1] = y0;
    // x1 and y1 are exclusive, while the command wants the last pixel inside: 480 and 272 are kept
    // as 479 and 271. The rectangle is remembered even while the scissor is off, and SetState
    // sends it when it is switched on.
    d.scissor[2] = x1 - 1;
    d.scissor[3] = y1 - 1;
    if (d.scissorOn) {
        Send(kGeScissorStart, uint32_t(d.scissor[1]) << 10 | uint32_t(d.scissor[0]));
        Send(kGeScissorEnd, uint32_t(d.scissor[3]) << 10 | uint32_t(d.scissor[2]));
    }
}

// The range may run backwards: near 65535 and far 0 give a scale of -32767.5 and a centre of
// 32767.5. The minimum and maximum are sorted because they bound the stored depth whichever way it
// runs.
void GuDepthRange(int32_t nearZ, int32_t farZ)
{
    GuSendCommandf(kGeViewportScaleZ, float(farZ - nearZ) / 2);
    GuSendCommandf(kGeViewportCentreZ, float(farZ + nearZ) / 2);
    Send(kGeMinZ, uint32_t(std::min(nearZ, farZ)));
    Send(kGeMaxZ, uint32_t(std::max(nearZ, farZ)));
}

void GuDepthFunc(int32_t function) { Send(kGeDepthFunc, uint32_t(function)); }
void GuDepthMask(int32_t mask) { Send(kGeDepthMask, mask ? 1 : 0); }
void GuDepthOffset(uint32_t offset) { Send(kGeDepthOffset, offset); }
void GuFrontFace(int32_t order) { Send(kGeCullOrder, order ? 1 : 0); }
void GuShadeModel(int32_t mode) { Send(kGeShadeModel, mode ? 1 : 0); }

void GuEnable(int32_t state) { SetState(state, true); }
void GuDisable(int32_t state) { SetState(state, false); }

void GuClearColor(uint32_t colour) { g_gu.clearColour = colour; }
void GuClearDepth(uint32_t depth) { g_gu.clearDepth = depth; }
void GuClearStencil(uint32_t stencil) { g_gu.clearStencil = stencil; }

// Clears by drawing one sprite over the whole draw area in clear mode. The low three flag bits
// choose what is replaced. Clear mode is switched off afterwards so that the next draw is an
// ordinary one.
void GuClear(uint32_t flags)
{
    // The layout must match the vertex type passed to GuDrawArray below: a four-byte colour, then
    // 16-bit positions, padded to 12 bytes.
    struct ClearVertex
    {
        uint32_t colour;
        int16_t x, y, z, pad;
    };
    static_assert(sizeof(ClearVertex) == 12);
    auto* v = static_cast<ClearVertex*>(GuGetMemory(2 * sizeof(ClearVertex)));
    if (v == nullptr)
        return;
    uint32_t colour = (g_gu.clearColour & 0xFFFFFF) | (g_gu.clearStencil & 0xFF) << 24;
    // The casts keep the bit pattern, so a depth of 65535 is stored as -1 in the signed field.
    auto depth = int16_t(uint16_t(g_gu.clearDepth));
    v[0] = {colour, 0, 0, depth, 0};
    v[1] = {colour, int16_t(g_gu.draw.drawWidth), int16_t(g_gu.draw.drawHeight), depth, 0};
    Send(kGeClearMode, 1 | (flags & 7) << 8);
    GuDrawArray(kGePrimSprites, 7u << kGeVertexColourShift | 2u << kGeVertexPosShift | kGeVertexThrough, 2, nullptr, v);
    Send(kGeClearMode, 0);
}

void GuBlendFunc(int32_t operation, int32_t source, int32_t destination, uint32_t sourceFix, uint32_t destinationFix)
{
    // Source and destination have four bits each and are not masked, so a larger code would spill
    // into its neighbour. Operation 0 with source 2 and destination 3 gives 0x32.
    Send(kGeBlendMode, uint32_t(source) | uint32_t(destination) << 4 | uint32_t(operation) << 8);
    Send(kGeBlendSrcFix, ColourArg(sourceFix));
    Send(kGeBlendDstFix, ColourArg(destinationFix));
}

void GuAlphaFunc(int32_t function, int32_t reference, int32_t mask)
{
    Send(kGeAlphaFunc, uint32_t(function) | uint32_t(reference & 0xFF) << 8 | uint32_t(mask & 0xFF) << 16);
}

// Each entry keeps four bits in two's complement, so it should lie in -8..7. A row of -4, 0, -3, 1
// packs to 0x1D0C, with the first column lowest.
void GuSetDither(const int8_t matrix[16])
{
    for (int row = 0; row < 4; ++row) {
        uint32_t packed = 0;
        for (int col = 0; col < 4; ++col)
            packed |= (uint32_t(matrix[row * 4 + col]) & 0xF) << (col * 4);
        Send(uint8_t(kGeDither0 + row), packed);
    }
}

void GuTexMode(uint32_t format, int32_t maxLevel, int32_t multiClut, int32_t swizzle)
{
    Send(kGeTexMode, uint32_t(swizzle ? 1 : 0) | uint32_t(multiClut ? 1 : 0) << 8 | uint32_t(maxLevel & 7) << 16);
    Send(kGeTexFormat, format);
}

// The largest power of two not above value, as an exponent: 512 gives 9 and 480 gives 8. Zero and
// negative values give 0, and the limit of 15 keeps the shift in range.
static uint32_t Log2Floor(int32_t value)
{
    uint32_t log = 0;
    while (log < 15 && (1 << (log + 1)) <= value)
        ++log;
    return log;
}

void GuTexImage(int32_t level, int32_t width, int32_t height, int32_t bufferWidth, const void* texels)
{
    if (level < 0 || level > 7)
        return;
    uint32_t address = GeDeviceAddress(texels);
    Send(uint8_t(kGeTexAddr0 + level), address & 0xFFFFFF);
    Send(uint8_t(kGeTexBufWidth0 + level), uint32_t(bufferWidth & 0xFFFF) | ((address >> 24) & 0xF) << 16);
    // Only exponents are sent, so a side that is not a power of two is rounded down: a width of
    // 480 is announced as 256.
    Send(uint8_t(kGeTexSize0 + level), Log2Floor(height) << 8 | Log2Floor(width));
    GuTexFlush();
}

void GuTexFunc(int32_t function, int32_t component)
{
    GuDrawContext& d = g_gu.draw;
    // Remembered because SetState has to send this word again when doubling is switched.
    d.texFunction = function;
    d.texComponent = component;
    Send(kGeTexFunc, uint32_t(function & 7) | uint32_t(component & 1) << 8 | uint32_t(d.fragment2x) << 16);
}

void GuTexFilter(int32_t minFilter, int32_t magFilter)
{
    Send(kGeTexFilter, uint32_t(minFilter) | uint32_t(magFilter) << 8);
}

void GuTexWrap(int32_t u, int32_t v) { Send(kGeTexWrap, uint32_t(u) | uint32_t(v) << 8); }

void GuTexMapMode(int32_t mode, int32_t, int32_t) { Send(kGeTexMapMode, uint32_t(mode)); }

void GuTexLevelMode(int32_t mode, float bias)
{
    // The bias is sent in sixteenths as a signed byte: -0.5 becomes -8, or 0xF8. It is limited
    // before the cast, because converting a float that does not fit an int is undefined; NaN ends
    // up as -128.
    float scaled = bias * 16.0f;
    auto offset = int32_t(scaled > -128.0f ? (scaled < 127.0f ? scaled : 127.0f) : -128.0f);
    Send(kGeTexLevelMode, uint32_t(mode) | (uint32_t(offset) & 0xFF) << 16);
}

void GuTexScale(float u, float v)
{
    GuSendCommandf(kGeTexScaleU, u);
    GuSendCommandf(kGeTexScaleV, v);
}

void GuTexOffset(float u, float v)
{
    GuSendCommandf(kGeTexOffsetU, u);
    GuSendCommandf(kGeTexOffsetV, v);
}

void GuTexEnvColor(uint32_t colour) { Send(kGeTexEnvColour, ColourArg(colour)); }
void GuTexFlush() { Send(kGeTexFlush, 0); }

void GuClutMode(uint32_t format, int32_t shift, int32_t mask, int32_t start)
{
    Send(kGeClutFormat,
         (format & 3) | uint32_t(shift & 0x1F) << 2 | uint32_t(mask & 0xFF) << 8 | uint32_t(start & 0x1F) << 16);
}

void GuClutLoad(int32_t blocks, const void* palette)
{
    uint32_t address = GeDeviceAddress(palette);
    // Both halves of the address go ahead of the load command, which uses them.
    Send(kGeClutAddr, address & 0xFFFFFF);
    Send(kGeClutAddrHigh, ((address >> 24) & 0xF) << 16);
    Send(kGeClutLoad, uint32_t(blocks & 0x3F));
}

void GuFog(float nearZ, float farZ, uint32_t colour)
{
    float distance = farZ - nearZ;
    GuSendCommandf(kGeFogFar, farZ);
    // The reciprocal of the distance is sent: near 10 and far 110 give 0.01. Equal distances give
    // 0 instead of a division by zero.
    GuSendCommandf(kGeFogDist, distance != 0.0f ? 1.0f / distance : 0.0f);
    Send(kGeFogColour, ColourArg(colour));
}

void GuAmbient(uint32_t colour)
{
    Send(kGeAmbientColour, ColourArg(colour));
    // A command has room for 24 bits, so alpha needs one of its own.
    Send(kGeAmbientAlpha, colour >> 24);
}

void GuAmbientColor(uint32_t colour)
{
    Send(kGeMaterialAmbient, ColourArg(colour));
    Send(kGeMaterialAlpha, colour >> 24);
}

// components is a set of bits: 1 ambient, 2 diffuse, 4 specular. The colour's alpha is sent only
// with the ambient part.
void GuMaterial(int32_t components, uint32_t colour)
{
    if (components & 1)
        GuAmbientColor(colour);
    if (components & 2)
        Send(kGeMaterialDiffuse, ColourArg(colour));
    if (components & 4)
        Send(kGeMaterialSpecular, ColourArg(colour));
}

void GuColorMaterial(int32_t components) { Send(kGeColourMaterial, uint32_t(components & 7)); }
void GuSpecular(float power) { GuSendCommandf(kGeSpecularPower, power); }
void GuLightMode(int32_t mode) { Send(kGeLightMode, uint32_t(mode & 1)); }

// Names the light and the parameter that the following data words fill. One select may be followed
// by several words, as for the three parts of a vector, so nothing may be sent in between.
static void LightSelect(int32_t light, uint32_t param) { Send(kGeLightSelect, uint32_t(light & 3) << 8 | param); }

void GuLight(int32_t light, int32_t type, int32_t components, const float position[3])
{
    LightSelect(light, kGeLightType);
    Send(kGeLightData, uint32_t(type & 3) | uint32_t(components & 7) << 8);
    // Directional lights take the vector as their direction, the others as position.
    LightSelect(light, type == 0 ? kGeLightDirX : kGeLightPosX);
    for (int i = 0; i < 3; ++i)
        GuSendCommandf(kGeLightData, position[i]);
}

void GuLightColor(int32_t light, int32_t component, uint32_t colour)
{
    if (component & 1) {
        LightSelect(light, kGeLightAmbient);
        Send(kGeLightData, ColourArg(colour));
    }
    if (component & 2) {
        LightSelect(light, kGeLightDiffuse);
        Send(kGeLightData, ColourArg(colour));
    }
    if (component & 4) {
        LightSelect(light, kGeLightSpecular);
        Send(kGeLightData, ColourArg(colour));
    }
}

void GuLightAtt(int32_t light, float constant, float linear, float quadratic)
{
    LightSelect(light, kGeLightAttConst);
    GuSendCommandf(kGeLightData, constant);
    GuSendCommandf(kGeLightData, linear);
    GuSendCommandf(kGeLightData, quadratic);
}

void GuLightSpot(int32_t light, const float direction[3], float exponent, float cutoff)
{
    LightSelect(light, kGeLightDirX);
    for (int i = 0; i < 3; ++i)
        GuSendCommandf(kGeLightData, direction[i]);
    LightSelect(light, kGeLightSpotExp);
    GuSendCommandf(kGeLightData, exponent);
    GuSendCommandf(kGeLightData, cutoff);
}

// Goes straight to the list and leaves the Gum stacks and their dirty flags alone, so
// GumUpdateMatrix replaces it only if the stack of that kind is dirty.
void GuSetMatrix(int32_t kind, const float matrix[16]) { SendMatrix(kind, matrix); }

void GuBoneMatrix(int32_t index, const float matrix[16])
{
    if (index < 0 || index > 7)
        return;
    // Each bone takes 12 words, four rows of three, so bone 3 starts at 36.
    Send(kGeBoneSelect, uint32_t(index * 12));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            Send(kGeBoneData, GeFloat24(matrix[row * 4 + col]));
}

// A null pointer sends no address, so the one set earlier stays in force. The primitive command
// goes last because it starts the draw. The count is cut to 16 bits, so 65536 would become 0.
// Vertices and indices must stay in place until the list has been executed.
void GuDrawArray(uint32_t primitive, uint32_t vertexType, int32_t count, const void* indices, const void* vertices)
{
    Send(kGeVertexType, vertexType);
    if (vertices != nullptr)
        SendAddress(kGeVertexAddr, GeDeviceAddress(vertices));
    if (indices != nullptr)
        SendAddress(kGeIndexAddr, GeDeviceAddress(indices));
    Send(kGePrim, (primitive & 7) << 16 | (uint32_t(count) & 0xFFFF));
}

void GuSpriteSize(int32_t width, int32_t height, int32_t texWidth, int32_t texHeight)
{
    g_gu.spriteWidth = width;
    g_gu.spriteHeight = height;
    g_gu.spriteTexWidth = texWidth;
    g_gu.spriteTexHeight = texHeight;
}

void GuSprite(int32_t x, int32_t y, int32_t z, int32_t u, int32_t v)
{
    // Texture coordinates come before the position, all as floats, to match the vertex type passed
    // below. The two vertices are opposite corners of the sprite.
    struct SpriteVertex
    {
        float u, v, x, y, z;
    };
    auto* p = static_cast<SpriteVertex*>(GuGetMemory(2 * sizeof(SpriteVertex)));
    if (p == nullptr)
        return;
    p[0] = {float(u), float(v), float(x), float(y), float(z)};
    p[1] = {float(u + g_gu.spriteTexWidth), float(v + g_gu.spriteTexHeight), float(x + g_gu.spriteWidth),
            float(y + g_gu.spriteHeight), float(z)};
    GuDrawArray(kGePrimSprites, 3u << kGeVertexTexShift | 3u << kGeVertexPosShift | kGeVertexThrough, 2, nullptr, p);
}

// Cuts one block of storage into four stacks in the order of kind. A count below 1 still takes one
// matrix, so the block must allow for it: counts of 2, 2, 8 and 0 need 13 matrices. Each stack
// starts as identity and dirty, so the first GumUpdateMatrix sends all four.
void GumSetMatrixStack(float (*storage)[16], int32_t projection, int32_t view, int32_t model, int32_t texture)
{
    int32_t counts[4] = {projection, view, model, texture};
    float(*next)[16] = storage;
    for (int kind = 0; kind < 4; ++kind) {
        MatrixStack& s = g_gu.stacks[kind];
        s.base = next;
        s.capacity = std::max(counts[kind], 1);
        s.top = 0;
        s.dirty = true;
        std::memcpy(s.base[0], kIdentity, sizeof(kIdentity));
        next += s.capacity;
    }
}

void GumMatrixMode(int32_t kind)
{
    if (kind >= 0 && kind < 4)
        g_gu.matrixMode = kind;
}

void GumLoadIdentity()
{
    std::memcpy(CurrentMatrix(), kIdentity, sizeof(kIdentity));
    MarkDirty();
}

void GumLoadMatrix(const float matrix[16])
{
    // memmove allows the source to be the current matrix itself, as returned by GumGetMatrix.
    std::memmove(CurrentMatrix(), matrix, sizeof(float) * 16);
    MarkDirty();
}

void GumMultMatrix(const float matrix[16])
{
    float* current = CurrentMatrix();
    // The new matrix goes on the left. With row vectors, whose translation sits in elements 12 to
    // 14, it therefore acts before what is already on the stack.
    Multiply(current, matrix, current);
    MarkDirty();
}

// Copies the top matrix one level up. The current values stay the same, so nothing is marked
// dirty. A capacity of 3 allows two pushes; the next one returns false and changes nothing.
bool GumPushMatrix()
{
    MatrixStack& s = g_gu.stacks[g_gu.matrixMode];
    if (s.base == nullptr || s.top + 1 >= s.capacity)
        return false;
    std::memcpy(s.base[s.top + 1], s.base[s.top], sizeof(float) * 16);
    ++s.top;
    return true;
}

bool GumPopMatrix()
{
    MatrixStack& s = g_gu.stacks[g_gu.matrixMode];
    if (s.base == nullptr || s.top == 0)
        return false;
    --s.top;
    // The matrix uncovered may differ from the last one sent, so it has to be sent again.
    s.dirty = true;
    return true;
}

// Builds the projection and multiplies it onto the current matrix, so load identity first to get
// it alone. With left 0 and right 480, x 0 maps to -1 and x 480 to 1. Each pair of bounds must
// differ, as their difference is a divisor.
void GumOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    float m[16] = {};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -2.0f / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1.0f;
    GumMultMatrix(m);
}

const float* GumGetMatrix() { return CurrentMatrix(); }

// Sends only matrices changed since the last call, which spares the list words. The loop index
// doubles as the matrix kind, so the stack order and the kind numbers must agree.
void GumUpdateMatrix()
{
    for (int kind = 0; kind < 4; ++kind) {
        MatrixStack& s = g_gu.stacks[kind];
        if (!s.dirty)
            continue;
        s.dirty = false;
        SendMatrix(kind, s.base != nullptr ? s.base[s.top] : g_gu.fallback[kind]);
    }
}

void GumDrawArray(uint32_t primitive, uint32_t vertexType, int32_t count, const void* indices, const void* vertices)
{
    GumUpdateMatrix();
    GuDrawArray(primitive, vertexType, count, indices, vertices);
}

}  // namespace plat

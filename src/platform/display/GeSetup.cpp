/*
 * Turns one primitive command into a draw. DrawPrimitive works out the vertex layout, finds the
 * indices and vertices in engine memory and flushes the bins if pending pixels overlap them. It
 * then copies the register state into a Target and moves the engine's addresses on. Only after
 * that is the call captured and binned or drawn, so a bad address stops the command before the
 * engine's addresses change.
 */
#include "platform/display/GeBins.h"
#include "platform/display/GeEngine.h"
#include "platform/display/GeFragment.h"
#include "platform/display/GeMemory.h"
#include "platform/display/GeTexture.h"
#include "platform/display/GeVertex.h"

#include <cstdio>

// A primitive command: its vertices found and checked, the state it draws
// with read from the registers once, and the call handed to the bins or
// drawn at once.
namespace plat::ge {
namespace {

// Returns false when no stride is set, there is no video memory or not one whole row fits. An
// empty scissor rectangle is no failure: it leaves x1 < x0 or y1 < y0 and still returns true.
bool SetupTarget(const Engine& e, Target* t, bool through)
{
    const uint32_t* r = e.reg;
    uint8_t* vram = static_cast<uint8_t*>(GeEdramGetAddr());
    t->format = r[kGeFrameBufFormat] & 3;
    // The mask keeps strides to multiples of 4, at most 2044 pixels.
    t->stride = int32_t(r[kGeFrameBufWidth] & 0x7FC);
    t->depthStride = int32_t(r[kGeDepthBufWidth] & 0x7FC);
    uint32_t fb = (r[kGeFrameBufAddr] & 0xFFFFFF) | (r[kGeFrameBufWidth] >> 16 & 0xF) << 24;
    uint32_t zb = (r[kGeDepthBufAddr] & 0xFFFFFF) | (r[kGeDepthBufWidth] >> 16 & 0xF) << 24;
    if (t->stride == 0 || vram == nullptr)
        return false;
    // Frame and depth buffers are offsets into video memory; the drawable
    // rows are those that fit.
    uint32_t bpp = t->format == kGePixel8888 ? 4 : 2;
    // Testing the offset first keeps the unsigned subtraction from wrapping. The division drops a
    // partial last row; with stride 512 and 4 bytes a pixel, a row takes 2048 bytes.
    uint32_t fbRows = fb < kGeVideoMemorySize ? (kGeVideoMemorySize - fb) / (uint32_t(t->stride) * bpp) : 0;
    if (fbRows == 0)
        return false;
    t->colour = vram + fb;
    uint32_t rows = std::min(fbRows, 1024u);
    // A depth buffer with less than one row of space gives zRows 0, so y1 ends at −1 and nothing
    // is drawable.
    if (t->depthStride != 0 && zb < kGeVideoMemorySize) {
        uint32_t zRows = (kGeVideoMemorySize - zb) / (uint32_t(t->depthStride) * 2);
        t->depth = vram + zb;
        rows = std::min(rows, zRows);
    }
    int32_t sx0 = int32_t(r[kGeScissorStart] & 0x3FF), sy0 = int32_t(r[kGeScissorStart] >> 10 & 0x3FF);
    int32_t sx1 = int32_t(r[kGeScissorEnd] & 0x3FF), sy1 = int32_t(r[kGeScissorEnd] >> 10 & 0x3FF);
    int32_t rx0 = int32_t(r[kGeRegionStart] & 0x3FF), ry0 = int32_t(r[kGeRegionStart] >> 10 & 0x3FF);
    int32_t rx1 = int32_t(r[kGeRegionEnd] & 0x3FF), ry1 = int32_t(r[kGeRegionEnd] >> 10 & 0x3FF);
    // A region end of zero counts as unset, so only the scissor and the buffers limit the
    // rectangle.
    if (r[kGeRegionEnd] == 0) {
        rx1 = 1023;
        ry1 = 1023;
    }
    t->x0 = std::max({sx0, rx0, 0});
    t->y0 = std::max({sy0, ry0, 0});
    // Both ends are inclusive, hence the −1. With scissor end 479, stride 512 and depth stride
    // 256, x1 is 255.
    t->x1 = std::min({sx1, rx1, t->stride - 1, t->depth ? t->depthStride - 1 : 1023});
    t->y1 = std::min({sy1, ry1, int32_t(rows) - 1});
    if (t->y1 >= 0) {
        // One past the last drawable row, counted from the buffer's start and not from y0: y1 =
        // 271 at stride 512 and 4 bytes gives 272 × 2048 = 557056 bytes.
        t->colourEnd = t->colour + size_t(t->y1 + 1) * uint32_t(t->stride) * bpp;
        if (t->depth != nullptr)
            t->depthEnd = t->depth + size_t(t->y1 + 1) * uint32_t(t->depthStride) * 2;
    }
    t->clearMode = (r[kGeClearMode] & 1) != 0;
    t->clearWhat = r[kGeClearMode] >> 8 & 7;
    t->depthTest = Enabled(e, kGeDepthTestEnable);
    t->depthWrite = (r[kGeDepthMask] & 1) == 0;
    t->depthFunc = r[kGeDepthFunc] & 7;
    t->depthRange = !through;
    t->minZ = float(r[kGeMinZ] & 0xFFFF);
    t->maxZ = float(r[kGeMaxZ] & 0xFFFF);
    // Both limits at zero open the full 16-bit range instead of leaving only depth 0.
    if (r[kGeMaxZ] == 0 && r[kGeMinZ] == 0)
        t->maxZ = 65535;
    t->alphaTest = Enabled(e, kGeAlphaTestEnable);
    t->alphaFunc = r[kGeAlphaFunc] & 7;
    t->alphaRef = r[kGeAlphaFunc] >> 8 & 0xFF;
    t->alphaMask = r[kGeAlphaFunc] >> 16 & 0xFF;
    t->blend = Enabled(e, kGeBlendEnable);
    t->blendSrc = r[kGeBlendMode] & 0xF;
    t->blendDst = r[kGeBlendMode] >> 4 & 0xF;
    t->blendOp = r[kGeBlendMode] >> 8 & 7;
    t->srcFix = Unpack8888(r[kGeBlendSrcFix]);
    t->dstFix = Unpack8888(r[kGeBlendDstFix]);
    t->dither = Enabled(e, kGeDitherEnable) && t->format != kGePixel8888;
    std::memcpy(t->ditherMatrix, e.dither, sizeof(e.dither));
    t->fog = Enabled(e, kGeFogEnable) && !through;
    t->fogColour = Unpack8888(r[kGeFogColour]);
    t->smooth = (r[kGeShadeModel] & 1) != 0;
    t->texFunc = r[kGeTexFunc] & 7;
    t->texAlpha = (r[kGeTexFunc] >> 8 & 1) != 0;
    t->doubled = (r[kGeTexFunc] >> 16 & 1) != 0;
    t->envColour = Unpack8888(r[kGeTexEnvColour]);
    // Comes last because the choice is made from the filled-in target, including the texture the
    // caller set up before.
    t->path = ChooseFragmentPath(*t);
    return true;
}

}  // namespace

bool DrawPrimitive(Engine& e, uint32_t primitive, uint32_t count, uint64_t* pixels)
{
    Layout layout = MakeLayout(e.reg[kGeVertexType]);
    if (layout.posType == 0 || count == 0)
        return true;
    // From here on a number of vertices, not an index: indices 3, 7, 5 give 8, so the range check
    // below covers vertices 0 to 7.
    uint32_t maxIndex = count;
    const uint8_t* indices = nullptr;
    uint32_t indexSize = layout.indexType == 1 ? 1 : 2;
    if (layout.indexType != 0) {
        indices = static_cast<const uint8_t*>(GeHostAddress(e.indexAddr, count * indexSize));
        if (indices == nullptr) {
            std::fprintf(stderr, "ge: indices outside engine memory at 0x%08X\n", e.indexAddr);
            return false;
        }
        maxIndex = 0;
        for (uint32_t i = 0; i < count; ++i)
            maxIndex =
                std::max(maxIndex, indexSize == 1 ? uint32_t(indices[i]) : uint32_t(Load<uint16_t>(indices + 2 * i)));
        ++maxIndex;
    }
    const auto* vertices = static_cast<const uint8_t*>(GeHostAddress(e.vertexAddr, maxIndex * layout.size));
    if (vertices == nullptr) {
        std::fprintf(stderr, "ge: vertices outside engine memory at 0x%08X\n", e.vertexAddr);
        return false;
    }
    // Vertices or indices drawn as pixels earlier in the list are read once
    // drawn, whatever the thread count.
    if (TouchesBinnedBuffers(vertices, maxIndex * layout.size) ||
        (indices != nullptr && HoldsBinnedPixels(indices, indices + count * indexSize)))
        FlushBins(pixels);
    Target target;
    if (!SetupTexture(e, &target.texture))
        return false;
    if (!SetupTarget(e, &target, layout.through)) {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "ge: no frame buffer set, primitives skipped\n");
        reported = true;
        return true;
    }
    // Only the stream that was read moves on, so indexed draws keep their vertex base. It happens
    // before the returns below, so a command that is skipped there still uses up its data.
    if (layout.indexType == 0)
        e.vertexAddr += count * layout.size;
    else
        e.indexAddr += count * indexSize;
    if (!Drawing())
        return true;
    if (primitive != kGePrimTriangles && primitive != kGePrimTriangleStrip && primitive != kGePrimTriangleFan &&
        primitive != kGePrimSprites) {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "ge: points and lines are not drawn\n");
        reported = true;
        return true;
    }
    CallVertices call;
    CaptureCall(e, layout, primitive, count, vertices, indices, maxIndex, target, &call);
    if (RasterThreads() > 1)
        BinCall(e, target, call, pixels);
    else
        DrawCall(target, call, pixels);
    return true;
}

}  // namespace plat::ge

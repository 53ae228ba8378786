/*
 * Draws the menu's rectangles, frames and sprites as four-vertex triangle strips in the GE display
 * list. Begin sets up the 2D state and End leaves it; in between, the blend mode, texture, matrix
 * and colour set on the layer apply to what is drawn next. The fill and sprite calls all end in
 * Strip, which transforms the corners, mixes in the layer colour and takes vertex memory from a
 * chunked arena. m_nesting counts open passes, and outside a pass state changes and drawing do
 * nothing.
 */
#include "menu/Menu2DLayer.h"

#include "graphics/GeStateCache.h"
#include "graphics/Ortho2D.h"
#include "graphics/TextureImage.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "resource/TextureResource.h"

#include <cstring>

namespace {

// Blend operations and factors of the engine.
constexpr int32_t kBlendAdd = 0, kBlendSubtract = 1;
constexpr int32_t kFactorSourceAlpha = 2, kFactorOneMinusSourceAlpha = 3, kFactorFixed = 10;

void SetIdentity(float (&m)[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal.
    for (int32_t i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// 480 gives 512, 256 stays 256 and 0 gives 1. The cap at 1 << 30 ends the loop for a negative
// value, which the cast makes huge.
uint32_t PowerOfTwoAtLeast(int32_t value)
{
    uint32_t p = 1;
    while (p < static_cast<uint32_t>(value) && p < (1u << 30))
        p <<= 1;
    return p;
}

}  // namespace

CMenu2DLayer::CMenu2DLayer() { SetIdentity(m_matrix); }

// Multiplies the two colours per channel, then scales red, green and blue to 0..128 while alpha
// keeps 0..255. Opaque white on a white layer gives 128, 128, 128 with alpha 255.
uint32_t CMenu2DLayer::VertexColor(uint32_t color, uint32_t layerColor)
{
    uint32_t out = 0;
    for (int32_t i = 0; i < 4; ++i) {
        uint32_t c = ((color >> (8 * i)) & 0xFF) * ((layerColor >> (8 * i)) & 0xFF) / 255;
        if (i < 3)
            c = c * 128 / 255;
        out |= (c > 255 ? 255 : c) << (8 * i);
    }
    return out;
}

void CMenu2DLayer::Begin()
{
    if (g_geStateCache == nullptr)
        return;
    // Counted before the setup below, because SetBlendMode does nothing while m_nesting is 0.
    ++m_nesting;
    BeginState2D();
    float identity[16];
    SetIdentity(identity);
    SetMatrix(identity);
    SetBlendMode(1);
    // Forgets the last image so that the next SetTexture takes its full path. BeginState2D has
    // just reset the UV scale to 1, and the shortcut for an unchanged image would leave it there.
    m_texture.Set(nullptr, false);
    m_lastStrip = nullptr;
}

void CMenu2DLayer::End()
{
    if (m_nesting <= 0)
        return;
    EndState2D();
    --m_nesting;
}

void CMenu2DLayer::BeginState2D()
{
    BeginOrtho2D(0, 0, 1);
    CGeStateCache& c = *g_geStateCache;
    c.Disable(plat::kGuLighting);
    c.Disable(plat::kGuDepthTest);
    c.Enable(plat::kGuTexture2D);
    c.SetTextureOffset(0, 0);
    c.SetTextureScale(1, 1);
    c.SetDepthOffset(0);
    c.Disable(plat::kGuFog);
    c.Disable(plat::kGuCullFace);
    c.Disable(plat::kGuAlphaTest);
    m_scaleU = m_scaleV = 1.0f;
}

void CMenu2DLayer::EndState2D()
{
    EndOrtho2D();
    g_geStateCache->Enable(plat::kGuLighting);
    g_geStateCache->Enable(plat::kGuDepthTest);
    // Drops the rest of the chunk, so the next pass takes fresh list memory and does not write
    // into a chunk from this one.
    m_arena = nullptr;
    m_arenaLeft = 0;
}

// Plain product per channel without VertexColor's scaling to 128: 0x80 times 0x80 gives 0x40.
uint32_t MultiplyChannels(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int32_t i = 0; i < 4; ++i)
        out |= ((a >> (8 * i)) & 0xFF) * ((b >> (8 * i)) & 0xFF) / 255 << (8 * i);
    return out;
}

CMenuTextWriter* CMenu2DLayer::BeginText(int32_t style, float a, float b, float c)
{
    // The layer has a single text writer, so a new call restarts the one handed out before. It
    // gets the layer colour as it is now.
    m_text.Begin(style, a, b, c);
    m_text.SetWriterColor(m_color);
    return &m_text;
}

void CMenu2DLayer::SetBlendMode(int32_t mode)
{
    if (m_nesting <= 0)
        return;
    ApplyBlend(*g_geStateCache, mode);
    m_blendMode = mode;
    // With culling on, a matrix that mirrors would turn the strips' winding and could make them
    // vanish.
    g_geStateCache->Disable(plat::kGuCullFace);
}

// Mode 1 mixes source and destination by source alpha. Modes 2 and 3 add or subtract with the
// destination at full weight through the fixed white factor. Any other mode turns blending off.
void CMenu2DLayer::ApplyBlend(CGeStateCache& c, int32_t mode)
{
    switch (mode) {
    case 1:
        c.Enable(plat::kGuBlend);
        c.SetBlendFunc(kBlendAdd, kFactorSourceAlpha, kFactorOneMinusSourceAlpha, 0, 0);
        break;
    case 2:
        c.Enable(plat::kGuBlend);
        c.SetBlendFunc(kBlendAdd, kFactorSourceAlpha, kFactorFixed, 0, 0xFFFFFFFFu);
        break;
    case 3:
        c.Enable(plat::kGuBlend);
        c.SetBlendFunc(kBlendSubtract, kFactorSourceAlpha, kFactorFixed, 0, 0xFFFFFFFFu);
        break;
    default:
        c.Disable(plat::kGuBlend);
        break;
    }
}

// Does not check for a pass itself. Callers test m_nesting first, which is above 0 only after
// Begin has found a state cache.
void CMenu2DLayer::TextureOff() { g_geStateCache->Disable(plat::kGuTexture2D); }

void CMenu2DLayer::SetTexture(CTextureResource* texture)
{
    if (m_nesting <= 0)
        return;
    if (texture == nullptr) {
        TextureOff();
        return;
    }
    CTextureImage* image = texture->GetImage();
    // Same image: size and UV scale still hold, but texturing must be enabled again because a
    // FillRect in between turns it off.
    if (m_texture.GetImage() == image && image != nullptr) {
        g_geStateCache->Enable(plat::kGuTexture2D);
        m_texture.Bind();
        return;
    }
    m_texture.Set(image, false);
    g_geStateCache->Enable(plat::kGuTexture2D);
    m_texture.Bind();
    m_textureWidth = static_cast<int32_t>(m_texture.GetWidth());
    m_textureHeight = static_cast<int32_t>(m_texture.GetHeight());
    // UVs are fractions of the power-of-two size, not of the image: at a width of 480 the scale is
    // 1/512, so texel 240 becomes 0.46875.
    m_scaleU = 1.0f / static_cast<float>(PowerOfTwoAtLeast(m_textureWidth));
    m_scaleV = 1.0f / static_cast<float>(PowerOfTwoAtLeast(m_textureHeight));
}

void CMenu2DLayer::TexelToUv(float u, float v, float* outU, float* outV) const
{
    if (m_textureWidth < 1 || m_textureHeight < 1) {
        *outU = *outV = 0;
        return;
    }
    *outU = u * m_scaleU;
    *outV = v * m_scaleV;
}

void CMenu2DLayer::SetMatrix(const float (&matrix)[16]) { std::memcpy(m_matrix, matrix, sizeof(m_matrix)); }

void CMenu2DLayer::SetMatrixEx(const float (&matrix)[16], int32_t flag)
{
    SetMatrix(matrix);
    m_matrixFlag = flag;
}

// Returns room for four vertices in display list memory, or null when no chunk can be had; Strip
// then draws nothing.
Menu2DVertex* CMenu2DLayer::AllocStrip()
{
    constexpr int32_t kBytes = 4 * sizeof(Menu2DVertex);
    if (m_arenaLeft < kBytes) {
        // The rest of a chunk is abandoned; the list jumps over each chunk.
        auto* chunk = static_cast<uint8_t*>(plat::GuGetMemory(kChunkBytes + 16));
        if (chunk == nullptr)
            return nullptr;
        // Rounds up to a multiple of 16. This skips at most 15 bytes, which the 16 extra bytes
        // requested above cover.
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(chunk) + 15) & ~uintptr_t{15};
        m_arena = reinterpret_cast<uint8_t*>(aligned);
        m_arenaLeft = static_cast<int32_t>(kChunkBytes);
        ++m_chunksTaken;
    }
    auto* strip = reinterpret_cast<Menu2DVertex*>(m_arena);
    m_arena += kBytes;
    m_arenaLeft -= kBytes;
    return strip;
}

// Returns the corners clockwise from top-left, as x and y only. The translation is in elements 12
// and 13: with a scale of 2 and a shift of 10, x = 5 lands at 20.
void CMenu2DLayer::Corners(const float (&rect)[4], float (&out)[4][2]) const
{
    const float points[4][2] = {{rect[0], rect[1]}, {rect[2], rect[1]}, {rect[2], rect[3]}, {rect[0], rect[3]}};
    for (int32_t i = 0; i < 4; ++i) {
        const float x = points[i][0], y = points[i][1];
        out[i][0] = x * m_matrix[0] + y * m_matrix[4] + m_matrix[12];
        out[i][1] = x * m_matrix[1] + y * m_matrix[5] + m_matrix[13];
    }
}

// Expects uv and colors already in strip order; only the corners are reordered here.
void CMenu2DLayer::Strip(const float (&rect)[4], const float (&uv)[4][2], const uint32_t (&colors)[4])
{
    if (m_nesting <= 0)
        return;
    Menu2DVertex* v = AllocStrip();
    if (v == nullptr)
        return;
    float corners[4][2];
    Corners(rect, corners);
    // Strip order: top-left, top-right, bottom-left, bottom-right.
    const int32_t corner[4] = {0, 1, 3, 2};
    for (int32_t i = 0; i < 4; ++i)
        v[i] = {uv[i][0], uv[i][1], VertexColor(colors[i], m_color), corners[corner[i]][0], corners[corner[i]][1],
                0.0f};
    m_lastStrip = v;
    plat::GuDrawArray(plat::kGePrimTriangleStrip, kVertexType, 4, nullptr, v);
}

void CMenu2DLayer::FillRect(const float (&rect)[4], uint32_t color)
{
    if (m_nesting <= 0)
        return;
    TextureOff();
    const float uv[4][2] = {};
    Strip(rect, uv, {color, color, color, color});
}

void CMenu2DLayer::FillGouraudRect(const float (&rect)[4], const uint32_t (&c)[4])
{
    if (m_nesting <= 0)
        return;
    TextureOff();
    const float uv[4][2] = {};
    // Callers give colours clockwise from top-left, so the last two swap places for the strip.
    Strip(rect, uv, {c[0], c[1], c[3], c[2]});
}

// The side bars run between the top and bottom bars, so a translucent colour is not blended twice
// in the corners. For a height of 50 and a width of 2, the sides go from 2 to 48.
void CMenu2DLayer::DrawFrame(const float (&rect)[4], uint32_t color, float width)
{
    const float t = width >= 1 ? width : 1;  // also for NaN
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    FillRect({x0, y0, x1, y0 + t}, color);
    FillRect({x0, y0 + t, x0 + t, y1 - t}, color);
    FillRect({x0, y1 - t, x1, y1}, color);
    FillRect({x1 - t, y0 + t, x1, y1 - t}, color);
}

void CMenu2DLayer::DrawGouraudFrame(const float (&rect)[4], const uint32_t (&c)[4], float width)
{
    // One unit thicker than asked: a width of 1 gives bars of 2.
    const float t = (width >= 1 ? width : 1) + 1;
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    FillGouraudRect({x0 + t, y0, x1 - t, y0 + t}, {c[0], c[1], c[1], c[0]});
    FillGouraudRect({x0, y0 + t, x0 + t, y1 - t}, {c[0], c[0], c[3], c[3]});
    FillGouraudRect({x0 + t, y1 - t, x1 - t, y1}, {c[3], c[2], c[2], c[3]});
    FillGouraudRect({x1 - t, y0 + t, x1, y1 - t}, {c[1], c[1], c[2], c[2]});
    // The corners are solid squares in their own colour, and the bars between them carry the
    // gradients, so the pieces meet without a colour step.
    FillRect({x0, y0, x0 + t, y0 + t}, c[0]);
    FillRect({x1 - t, y0, x1, y0 + t}, c[1]);
    FillRect({x1 - t, y1 - t, x1, y1}, c[2]);
    FillRect({x0, y1 - t, x0 + t, y1}, c[3]);
}

void CMenu2DLayer::DrawSprite(const float (&rect)[4], const int32_t (&t)[4], uint32_t color)
{
    DrawGouraudSprite(rect, t, {color, color, color, color});
}

void CMenu2DLayer::DrawGouraudSprite(const float (&rect)[4], const int32_t (&t)[4], const uint32_t (&c)[4])
{
    float uv[4][2];
    // Already in strip order, unlike the clockwise colours swapped below.
    const float texels[4][2] = {{static_cast<float>(t[0]), static_cast<float>(t[1])},
                                {static_cast<float>(t[2]), static_cast<float>(t[1])},
                                {static_cast<float>(t[0]), static_cast<float>(t[3])},
                                {static_cast<float>(t[2]), static_cast<float>(t[3])}};
    for (int32_t i = 0; i < 4; ++i)
        TexelToUv(texels[i][0], texels[i][1], &uv[i][0], &uv[i][1]);
    Strip(rect, uv, {c[0], c[1], c[3], c[2]});
}

void CMenu2DLayer::DrawSpriteQuad(const float (&rect)[4], const int16_t (&q)[4][2], uint32_t color)
{
    float uv[4][2];
    // The quad's points come clockwise, so a sprite can be turned or mirrored by the order of its
    // texels; this puts them in strip order.
    const int32_t order[4] = {0, 1, 3, 2};
    for (int32_t i = 0; i < 4; ++i)
        TexelToUv(q[order[i]][0], q[order[i]][1], &uv[i][0], &uv[i][1]);
    Strip(rect, uv, {color, color, color, color});
}

void CMenu2DLayer::DrawGouraudSpriteQuad(const float (&rect)[4], const int16_t (&q)[4][2], const uint32_t (&c)[4])
{
    float uv[4][2];
    const int32_t order[4] = {0, 1, 3, 2};
    for (int32_t i = 0; i < 4; ++i)
        TexelToUv(q[order[i]][0], q[order[i]][1], &uv[i][0], &uv[i][1]);
    Strip(rect, uv, c);
}

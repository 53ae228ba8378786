/*
 * Covers the finished picture with one flat colour and passes the clear colour on to the draw
 * system. BeginFrame zeroes the colour, so a tint must be set after it and before Draw to show in
 * that frame.
 */
#include "graphics/ScreenFilter.h"

#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/Ortho2D.h"
#include "graphics/SpriteQuad.h"
#include "platform/display/GeList.h"

void CScreenFilter::BeginFrame(uint32_t clearColour)
{
    if (m_drawSystem != nullptr)
        m_drawSystem->SetClearColour(clearColour);
    m_colour = 0;
}

void CScreenFilter::Draw()
{
    uint32_t alpha = m_colour >> 24;
    if (m_drawSystem == nullptr || alpha == 0 || g_geStateCache == nullptr)
        return;
    CGeStateCache& cache = *g_geStateCache;
    BeginOrtho2D(0, 0, 1);
    cache.Disable(plat::kGuLighting);
    cache.Disable(plat::kGuDepthTest);
    cache.SetFrontFace(1);
    if (alpha == 0x80) {
        cache.Disable(plat::kGuBlend);
    } else {
        cache.Enable(plat::kGuBlend);
        cache.SetBlendFunc(0, 2, 3, 0, 0);
    }
    cache.Disable(plat::kGuTexture2D);
    // Half intensity, as everything in the render target; 0x80 alpha is opaque.
    uint32_t r = (m_colour & 0xFF) * 128 / 255;
    uint32_t g = (m_colour >> 8 & 0xFF) * 128 / 255;
    uint32_t b = (m_colour >> 16 & 0xFF) * 128 / 255;
    // Alpha 0x40 becomes 64 * 255 >> 7 = 127. Alphas above 0x80 run past 255, as 0xFF gives 508,
    // and are clamped so that they don't spill out of the top byte.
    uint32_t a = alpha * 255 >> 7;
    if (a > 255)
        a = 255;
    CSpriteQuad quad;
    quad.SetRect(0, 0, 480, 272);
    quad.SetColour(r | g << 8 | b << 16 | a << 24, 255);
    quad.Draw(0);
    EndOrtho2D();
    cache.Enable(plat::kGuLighting);
    cache.Enable(plat::kGuDepthTest);
}

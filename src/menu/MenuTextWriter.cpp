/*
 * Draws menu text through one font renderer at a time. Begin picks a font and starts it, Measure,
 * Draw and the setters that touch the font work on it, and End stops it and drops the pointer, so
 * a null m_font marks the closed state. Scale, alignment and writer colour are kept in members and
 * outlast a Begin/End pair. The blend mode goes to the shared state cache and needs no open font.
 */
#include "menu/MenuTextWriter.h"

#include "graphics/FontRegistry.h"
#include "graphics/GeStateCache.h"
#include "graphics/TextRenderer.h"
#include "menu/Menu2DLayer.h"
#include "platform/display/GeList.h"

namespace {

CTextRenderer* RegistryFont(int32_t slot)
{
    return g_fontRegistry != nullptr ? g_fontRegistry->GetFont(slot) : nullptr;
}

CMenuTextWriter::FontLookup s_lookup = RegistryFont;

}  // namespace

void CMenuTextWriter::SetFontLookup(FontLookup lookup) { s_lookup = lookup != nullptr ? lookup : RegistryFont; }

int32_t CMenuTextWriter::Begin(int32_t style, float a, float b, float c)
{
    // An unknown style or a font that cannot begin leaves no font, so End
    // never ends a renderer that did not begin.
    m_font = nullptr;
    if (style < 0 || style > 2)
        return 0;
    CTextRenderer* font = s_lookup(style == 2 ? 2 : 0);
    if (font == nullptr || font->Begin(a, b, c) != CTextRenderer::kOk)
        return 0;
    m_font = font;
    // The scale reaches the font only here, so a SetScale between Begin and End waits for the next
    // Begin. Letter spacing has to be reset here because SetCharSpacing ignores zero.
    font->scaleX = m_scaleX;
    font->scaleY = m_scaleY;
    font->letterSpacing = 0;
    return 1;
}

int32_t CMenuTextWriter::End()
{
    if (m_font == nullptr)
        return 0;
    m_font->End();
    m_font = nullptr;
    if (g_geStateCache != nullptr) {
        g_geStateCache->Disable(plat::kGuLighting);
        g_geStateCache->Disable(plat::kGuFog);
        g_geStateCache->Disable(plat::kGuDepthTest);
    }
    return 1;
}

void CMenuTextWriter::SetColor(uint32_t color)
{
    if (m_font == nullptr)
        return;
    // The alpha below is taken from this product, not from the VertexColor result: with a white
    // writer colour, 0x80FFFFFF gives alpha 128.
    const uint32_t c = MultiplyChannels(color, m_color);
    const uint32_t halved = CMenu2DLayer::VertexColor(c, 0xFFFFFFFFu);
    m_font->colour = m_font->defaultColour = halved;
    // Glyph pages reach alpha 255, so the alpha is used as it is.
    m_font->alpha = m_font->defaultAlpha = static_cast<uint8_t>(c >> 24);
}

void CMenuTextWriter::SetBlendMode(int32_t mode)
{
    if (g_geStateCache != nullptr)
        CMenu2DLayer::ApplyBlend(*g_geStateCache, mode);
}

void CMenuTextWriter::Measure(float (&size)[2], const char* text)
{
    size[0] = size[1] = 0;
    if (m_font != nullptr && text != nullptr)
        m_font->MeasureText(text, &size[0], &size[1], false);
}

void CMenuTextWriter::SetCharSpacing(int32_t n)
{
    // The cast keeps the low 16 bits, so 65536 counts as 0 and leaves the spacing unchanged.
    const int16_t spacing = static_cast<int16_t>(n);
    if (spacing != 0 && m_font != nullptr)
        m_font->letterSpacing = spacing;
}

uint32_t CMenuTextWriter::Anchor(int32_t code, const float (&r)[4], float* x, float* y)
{
    const float cx = r[0] + (r[2] - r[0]) * 0.5f, cy = r[1] + (r[3] - r[1]) * 0.5f;
    struct Row
    {
        int32_t code;
        int32_t column;  // 0 left, 1 right, 2 centre
        int32_t row;     // 0 top, 1 bottom, 2 middle
        uint32_t font;
    };
    static constexpr Row kRows[] = {{1, 1, 0, 1},  {2, 2, 0, 2}, {4, 0, 1, 8}, {5, 1, 1, 9},
                                    {6, 2, 1, 10}, {8, 0, 2, 4}, {9, 1, 2, 5}, {10, 2, 2, 6}};
    // A code missing from the table, such as 0, 3 or 7, keeps this row and anchors left and top
    // with font code 0. Code 9 over {10, 20, 110, 60} gives x 110, y 40 and font code 5.
    Row chosen{0, 0, 0, 0};
    for (const Row& row : kRows)
        if (row.code == code)
            chosen = row;
    const float xs[3] = {r[0], r[2], cx}, ys[3] = {r[1], r[3], cy};
    *x = xs[chosen.column];
    *y = ys[chosen.row];
    return chosen.font;
}

void CMenuTextWriter::Draw(const float (&rect)[4], const char* text, float factor)
{
    if (m_font == nullptr || m_alignment < 0 || text == nullptr)
        return;
    const float r[4] = {rect[0] * factor, rect[1] * factor, rect[2] * factor, rect[3] * factor};
    float x = 0, y = 0;
    const uint32_t code = Anchor(m_alignment, r, &x, &y);
    m_font->alignment = code | CTextRenderer::kSnapY | CTextRenderer::kSnapLineX;
    m_font->DrawTextAt(text, x, y, 0);
}

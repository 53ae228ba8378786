/*
 * Builds shapes from little-endian layout records and draws them through a 2D draw context. A
 * visible shape sets the blend mode, runs its stored colours through the item's colour animation,
 * lets the item's hooks change local copies of rectangle and colours, and then issues one
 * primitive, so drawing leaves the shape's own values as they were. Sprites also bind a texture of
 * their layout set first, and keep mirroring in the edge order of the stored rectangle.
 */
#include "layout/LayoutPrimitiveShapes.h"

#include "foundation/util/LittleEndian.h"
#include "graphics/DrawContext2D.h"
#include "layout/Layout.h"
#include "layout/LayoutItem.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast to a signed 16-bit value keeps negative coordinates: the bytes FE FF become -2, not
// 65534.
void ReadRect(const uint8_t* p, float (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = static_cast<int16_t>(LoadLe16(p + 2 * i));
}

void Copy(float (&to)[4], const float (&from)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        to[i] = from[i];
}

// The two arrays must be different ones, because the minimums are written before the input is read
// again for the maximums: in place, edges 10 and 4 would both end as 4.
void Ordered(float (&out)[4], const float (&in)[4])
{
    out[0] = std::min(in[0], in[2]);
    out[1] = std::min(in[1], in[3]);
    out[2] = std::max(in[0], in[2]);
    out[3] = std::max(in[1], in[3]);
}

bool ValidCorner(int32_t corner) { return corner >= 0 && corner < 4; }

}  // namespace

uint32_t ReadShapeColor(const uint8_t* p)
{
    // The first byte ends up highest: the bytes 80 10 20 30 give 0x80102030, with alpha 80 on top
    // and red 30 in the low byte.
    return uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 24;
}

CLayoutNullShape::CLayoutNullShape(CLayoutManager* owner, const uint8_t* record) : CLayoutShape(owner)
{
    ReadRect(record, m_rect);
}

void CLayoutNullShape::SetRect(const float (&rect)[4]) { Copy(m_rect, rect); }

void CLayoutNullShape::GetRect(float (&rect)[4]) const { Copy(rect, m_rect); }

CLayoutMonoShape::CLayoutMonoShape(CLayoutManager* owner, const uint8_t* record, bool filled)
    : CLayoutShape(owner), m_filled(filled ? 1 : 0), m_blendMode(record[8]), m_lineWidth(record[11]),
      m_colorIndex(static_cast<int32_t>(LoadLe32(record + 12))), m_color(ReadShapeColor(record + 16))
{
    ReadRect(record, m_rect);
}

void CLayoutMonoShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    layer->SetBlendMode(m_blendMode);
    float r[4];
    // A record or SetRect may give the edges in either order; the hook and the draw call receive
    // the minimums first.
    Ordered(r, m_rect);
    uint32_t c = 0;
    GetColor(&c);
    // The index is resolved before the animation is applied, and the hook comes last, so it has
    // the final say on the colour.
    c = item->EvaluateItemAnimationColor(c, 0);
    item->RectHook(r);
    item->ColorHook(c);
    if (m_filled != 0)
        layer->FillRect(r, c);
    else
        layer->DrawFrame(r, c, static_cast<float>(m_lineWidth));
}

void CLayoutMonoShape::SetRect(const float (&rect)[4]) { Copy(m_rect, rect); }

void CLayoutMonoShape::GetRect(float (&rect)[4]) const { Copy(rect, m_rect); }

void CLayoutMonoShape::SetColor(const uint32_t* color)
{
    m_color = *color;
    m_colorIndex = 0;
}

void CLayoutMonoShape::GetColor(uint32_t* color) const { ResolveShapeColor(this, color, m_colorIndex, &m_color); }

CLayoutGouraudShape::CLayoutGouraudShape(CLayoutManager* owner, const uint8_t* record, bool filled)
    : CLayoutShape(owner), m_filled(filled ? 1 : 0), m_blendMode(record[8]), m_lineWidth(record[11])
{
    for (int32_t i = 0; i < 4; ++i)
        m_colors[i] = ReadShapeColor(record + 12 + 4 * i);
    ReadRect(record, m_rect);
}

void CLayoutGouraudShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    layer->SetBlendMode(m_blendMode);
    uint32_t c[4];
    for (int32_t i = 0; i < 4; ++i)
        c[i] = item->EvaluateItemAnimationColor(m_colors[i], i);
    float r[4];
    Copy(r, m_rect);
    item->RectHook(r);
    item->CornerColorHook(c);
    if (m_filled != 0)
        layer->FillGouraudRect(r, c);
    else
        layer->DrawGouraudFrame(r, c, static_cast<float>(m_lineWidth));
}

void CLayoutGouraudShape::SetRect(const float (&rect)[4]) { Copy(m_rect, rect); }

void CLayoutGouraudShape::GetRect(float (&rect)[4]) const { Copy(rect, m_rect); }

void CLayoutGouraudShape::SetCornerColor(const uint32_t* color, int32_t corner)
{
    if (ValidCorner(corner))
        m_colors[corner] = *color;
}

void CLayoutGouraudShape::GetCornerColor(uint32_t* color, int32_t corner) const
{
    *color = m_colors[ValidCorner(corner) ? corner : 0];
}

CLayoutSpriteBase::CLayoutSpriteBase(CLayoutManager* owner, CLayout* set, const uint8_t* record)
    : CLayoutShape(owner), m_set(set), m_textureIndex(LoadLe16(record + 16)), m_blendMode(record[19])
{
    const uint8_t flags = record[18];  // stored signed; its bits are read unsigned
    // Bits 4 and 5 count quarter turns, bit 6 mirrors vertically and bit 7 horizontally: 0x90
    // gives one turn, as 9 & 3 is 1, and horizontal mirroring.
    m_rotation = static_cast<uint8_t>((flags >> 4) & 3);
    for (int32_t i = 0; i < 4; ++i)
        m_textureRect[i] = static_cast<int16_t>(LoadLe16(record + 8 + 2 * i));
    float r[4];
    ReadRect(record, r);
    // Sorting first makes the flags alone decide the mirroring: edges 50 and 20 become 20 and 50,
    // and are swapped back only when bit 7 is set.
    Ordered(m_rect, r);
    if ((flags & 0x80) != 0)
        std::swap(m_rect[0], m_rect[2]);
    if ((flags & 0x40) != 0)
        std::swap(m_rect[1], m_rect[3]);
}

void CLayoutSpriteBase::SetRect(const float (&rect)[4])
{
    // The mirroring must be read before Ordered overwrites the rectangle that holds it. With left
    // and right at 50 and 20, new edges 0.9 and -3.7 truncate to 0 and -3, are sorted to -3 and 0,
    // and are stored as 0 and -3.
    const bool mirrorX = m_rect[0] > m_rect[2], mirrorY = m_rect[1] > m_rect[3];
    const float whole[4] = {std::trunc(rect[0]), std::trunc(rect[1]), std::trunc(rect[2]), std::trunc(rect[3])};
    Ordered(m_rect, whole);
    if (mirrorX)
        std::swap(m_rect[0], m_rect[2]);
    if (mirrorY)
        std::swap(m_rect[1], m_rect[3]);
}

void CLayoutSpriteBase::GetRect(float (&rect)[4]) const { Ordered(rect, m_rect); }

void CLayoutSpriteBase::SetTextureRect(const int16_t (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        m_textureRect[i] = rect[i];
}

void CLayoutSpriteBase::GetTextureRect(int16_t (&rect)[4]) const
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_textureRect[i];
}

// A null set is ignored and the earlier source stays.
void CLayoutSpriteBase::SetTextureSource(CLayout* set)
{
    if (set != nullptr)
        m_set = set;
}

void CLayoutSpriteBase::TextureQuad(int16_t (&quad)[4][2]) const
{
    CLayoutItem::RectCorners(quad, m_textureRect, m_rotation);
}

void CLayoutSpriteBase::BeginDraw(CLayoutItem* item, CDrawContext2D* layer, float (&rect)[4]) const
{
    layer->SetBlendMode(m_blendMode);
    // Without a set no texture is bound here, yet the caller still draws. The rectangle goes to
    // the hook with its mirroring, so left may be greater than right.
    if (m_set != nullptr)
        m_set->BindTexture(layer, m_textureIndex, item);
    Copy(rect, m_rect);
    item->RectHook(rect);
}

CLayoutSpriteShape::CLayoutSpriteShape(CLayoutManager* owner, CLayout* set, const uint8_t* record)
    : CLayoutSpriteBase(owner, set, record), m_colorIndex(static_cast<int32_t>(LoadLe32(record + 20))),
      m_color(ReadShapeColor(record + 24))
{
}

void CLayoutSpriteShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    float r[4];
    BeginDraw(item, layer, r);
    uint32_t c = 0;
    GetColor(&c);
    c = item->EvaluateItemAnimationColor(c, 0);
    item->ColorHook(c);
    // An unturned texture is described by a rectangle and passes through TextureRectHook; a turned
    // one needs four corners and passes through TextureQuadHook instead, so a draw calls just one
    // of the two.
    if (m_rotation == 0) {
        int16_t t[4];
        GetTextureRect(t);
        item->TextureRectHook(t);
        const int32_t texels[4] = {t[0], t[1], t[2], t[3]};
        layer->DrawSprite(r, texels, c);
        return;
    }
    int16_t q[4][2];
    TextureQuad(q);
    // The four corner pairs lie next to each other in memory, so the hook sees them as eight
    // values: q[2][1] is element 5.
    item->TextureQuadHook(reinterpret_cast<int16_t(&)[8]>(q));
    layer->DrawSpriteQuad(r, q, c);
}

void CLayoutSpriteShape::SetColor(const uint32_t* color)
{
    m_color = *color;
    m_colorIndex = 0;
}

void CLayoutSpriteShape::GetColor(uint32_t* color) const { ResolveShapeColor(this, color, m_colorIndex, &m_color); }

CLayoutGouraudSpriteShape::CLayoutGouraudSpriteShape(CLayoutManager* owner, CLayout* set, const uint8_t* record)
    : CLayoutSpriteBase(owner, set, record)
{
    for (int32_t i = 0; i < 4; ++i)
        m_colors[i] = ReadShapeColor(record + 20 + 4 * i);
}

void CLayoutGouraudSpriteShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    float r[4];
    BeginDraw(item, layer, r);
    uint32_t c[4];
    for (int32_t i = 0; i < 4; ++i)
        c[i] = item->EvaluateItemAnimationColor(m_colors[i], i);
    // The hook gets all four corners at once, after each was animated under its own index.
    item->CornerColorHook(c);
    if (m_rotation == 0) {
        int16_t t[4];
        GetTextureRect(t);
        item->TextureRectHook(t);
        const int32_t texels[4] = {t[0], t[1], t[2], t[3]};
        layer->DrawGouraudSprite(r, texels, c);
        return;
    }
    int16_t q[4][2];
    TextureQuad(q);
    item->TextureQuadHook(reinterpret_cast<int16_t(&)[8]>(q));
    layer->DrawGouraudSpriteQuad(r, q, c);
}

void CLayoutGouraudSpriteShape::SetCornerColor(const uint32_t* color, int32_t corner)
{
    if (ValidCorner(corner))
        m_colors[corner] = *color;
}

void CLayoutGouraudSpriteShape::GetCornerColor(uint32_t* color, int32_t corner) const
{
    *color = m_colors[ValidCorner(corner) ? corner : 0];
}

#pragma once

#include "layout/LayoutShape.h"

#include <cstdint>

// The shapes that draw one 2D primitive: nothing, mono and four-colour
// frames and rectangles, sprites in one or four colours. Colours in records
// are stored alpha first; the shapes keep native words (red low).

// Reads a stored colour (alpha, blue, green, red) into a native word.
uint32_t ReadShapeColor(const uint8_t* p);

class CLayoutNullShape : public CLayoutShape
{
public:
    CLayoutNullShape(CLayoutManager* owner, const uint8_t* record);
    void Draw(CLayoutItem*, CDrawContext2D*) override {}
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;

private:
    float m_rect[4];
};

// "MonoFrame" (outline) and "MonoRect" (filled).
class CLayoutMonoShape : public CLayoutShape
{
public:
    CLayoutMonoShape(CLayoutManager* owner, const uint8_t* record, bool filled);
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;
    // Both set the literal colour and drop the index.
    void SetColor(const uint32_t* color) override;
    void SetCornerColor(const uint32_t* color, int32_t) override { SetColor(color); }
    void SetColorIndex(int32_t index) override { m_colorIndex = index; }
    void GetColor(uint32_t* color) const override;
    // The literal colour, whatever the index.
    void GetCornerColor(uint32_t* color, int32_t) const override { *color = m_color; }

private:
    uint8_t m_filled;
    uint8_t m_blendMode;
    uint8_t m_lineWidth;
    int32_t m_colorIndex;
    uint32_t m_color;
    float m_rect[4];
};

// "GouraudFrame" and "GouraudRect": four corner colours. Corners outside
// 0..3 are ignored by the setters and read as corner 0.
class CLayoutGouraudShape : public CLayoutShape
{
public:
    CLayoutGouraudShape(CLayoutManager* owner, const uint8_t* record, bool filled);
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;
    void SetColor(const uint32_t* color) override { m_colors[0] = *color; }
    void SetCornerColor(const uint32_t* color, int32_t corner) override;
    void GetColor(uint32_t* color) const override { *color = m_colors[0]; }
    void GetCornerColor(uint32_t* color, int32_t corner) const override;

private:
    uint8_t m_filled;
    uint8_t m_blendMode;
    uint8_t m_lineWidth;
    uint32_t m_colors[4];
    float m_rect[4];
};

// Shared by both sprite kinds: the texture, its rectangle, the mirroring
// kept in the stored rectangle (left > right mirrors horizontally) and the
// quarter turns of the texture.
class CLayoutSpriteBase : public CLayoutShape
{
public:
    CLayoutSpriteBase(CLayoutManager* owner, CLayout* set, const uint8_t* record);
    // Truncated, ordered, then mirrored as the current rectangle is.
    void SetRect(const float (&rect)[4]) override;
    // Ordered (minimum, maximum per axis), never mirrored.
    void GetRect(float (&rect)[4]) const override;
    void SetTextureIndex(int32_t index) override { m_textureIndex = static_cast<uint16_t>(index); }
    int32_t GetTextureIndex() const override { return m_textureIndex; }
    void SetTextureRect(const int16_t (&rect)[4]) override;
    void GetTextureRect(int16_t (&rect)[4]) const override;
    void SetTextureSource(CLayout* set) override;
    CLayout* GetTextureSource() const override { return m_set; }
    uint8_t GetTextureRotation() const { return m_rotation; }
    // Quad of texels of the texture rectangle turned by the rotation.
    void TextureQuad(int16_t (&quad)[4][2]) const;

protected:
    // Blend and texture: the common start of both draws.
    void BeginDraw(CLayoutItem* item, CDrawContext2D* layer, float (&rect)[4]) const;

    CLayout* m_set;
    int16_t m_textureRect[4];
    float m_rect[4];
    uint16_t m_textureIndex;
    uint8_t m_blendMode;
    uint8_t m_rotation;
};

class CLayoutSpriteShape : public CLayoutSpriteBase
{
public:
    CLayoutSpriteShape(CLayoutManager* owner, CLayout* set, const uint8_t* record);
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetColor(const uint32_t* color) override;
    void SetCornerColor(const uint32_t* color, int32_t) override { SetColor(color); }
    void SetColorIndex(int32_t index) override { m_colorIndex = index; }
    void GetColor(uint32_t* color) const override;
    void GetCornerColor(uint32_t* color, int32_t) const override { GetColor(color); }

private:
    int32_t m_colorIndex;
    uint32_t m_color;
};

class CLayoutGouraudSpriteShape : public CLayoutSpriteBase
{
public:
    CLayoutGouraudSpriteShape(CLayoutManager* owner, CLayout* set, const uint8_t* record);
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetColor(const uint32_t* color) override { m_colors[0] = *color; }
    void SetCornerColor(const uint32_t* color, int32_t corner) override;
    void GetColor(uint32_t* color) const override { *color = m_colors[0]; }
    void GetCornerColor(uint32_t* color, int32_t corner) const override;

private:
    uint32_t m_colors[4];
};

#pragma once

#include <cstdint>

class CTextWriterBase;
class CTextureResource;

using DrawTextureRelease = void (*)(CTextureResource* texture);

// The 2D drawing interface menus and layouts draw through (the menu 2D layer
// implements it; layouts see only this). Rectangles are
// {x0, y0, x1, y1} before the matrix, texel rectangles {left, top, right,
// bottom}, texel quads and colour arrays clockwise from the top-left.
class CDrawContext2D
{
public:
    virtual ~CDrawContext2D() = default;

    virtual void SetColor(uint32_t color) = 0;
    virtual void GetColor(uint32_t* color) const = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void SetTexture(CTextureResource* texture) = 0;
    virtual void SetSetTexture(CTextureResource* /*texture*/, DrawTextureRelease /*release*/) {}
    virtual void DrawFrameThin(const float (&rect)[4], uint32_t color) = 0;
    virtual void DrawGouraudFrameThin(const float (&rect)[4], const uint32_t (&colors)[4]) = 0;
    virtual void DrawFrame(const float (&rect)[4], uint32_t color, float width) = 0;
    virtual void DrawGouraudFrame(const float (&rect)[4], const uint32_t (&colors)[4], float width) = 0;
    virtual void FillRect(const float (&rect)[4], uint32_t color) = 0;
    virtual void FillGouraudRect(const float (&rect)[4], const uint32_t (&colors)[4]) = 0;
    virtual void DrawSprite(const float (&rect)[4], const int32_t (&texels)[4], uint32_t color) = 0;
    virtual void DrawGouraudSprite(const float (&rect)[4], const int32_t (&texels)[4], const uint32_t (&colors)[4]) = 0;
    virtual void DrawSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2], uint32_t color) = 0;
    // Colours in strip order: top-left, top-right, bottom-left, bottom-right.
    virtual void DrawGouraudSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2],
                                       const uint32_t (&colors)[4]) = 0;
    virtual void SetMatrix(const float (&/*matrix*/)[16]) {}
    virtual void SetMatrixEx(const float (&matrix)[16], int32_t /*flag*/) { SetMatrix(matrix); }
    virtual const float* GetMatrixConst() const = 0;
    virtual float* GetMatrix() = 0;
    virtual void SetMatrixDirty(int32_t flag) = 0;
    virtual int32_t GetMatrixDirty() const { return 1; }
    // The masks' clip stack. A dialog's mask count is 0 after its build and
    // nothing raises it, so no mask ever clips and no layer keeps a stack.
    virtual void PushClip(const float (&/*rect*/)[4]) {}
    virtual void PopClip() {}
    // The text writer, begun; null when there is none.
    virtual CTextWriterBase* BeginText(int32_t style, float a, float b, float c) = 0;
    virtual void EndText() = 0;
};

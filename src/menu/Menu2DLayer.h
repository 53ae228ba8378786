#pragma once

#include "graphics/Texture.h"
#include "graphics/DrawContext2D.h"
#include "menu/MenuTextWriter.h"

#include <cstdint>

class CGeStateCache;

// One vertex of the layer's strips: texture coordinates, colour, position
// (engine vertex type 0x19F).
struct Menu2DVertex
{
    float u, v;
    uint32_t color;
    float x, y, z;
};
static_assert(sizeof(Menu2DVertex) == 24);

// The drawing context of every menu: each request becomes one 4-vertex
// triangle strip (top-left, top-right, bottom-left, bottom-right) written
// into the display list being recorded, in chunks of at least 960 bytes.
// Engine state goes through the state cache. Requests outside Begin/End do
// nothing; a primitive whose vertices find no room in the list is dropped.
class CMenu2DLayer : public CDrawContext2D
{
public:
    static constexpr uint32_t kVertexType = 0x19F;
    static constexpr uint32_t kChunkBytes = 960;

    CMenu2DLayer();
    ~CMenu2DLayer() override = default;

    // Opens a pass: 2D state, identity matrix, alpha blending, no texture.
    // Nothing happens without a state cache.
    void Begin();
    // Closes a pass; nothing when none is open.
    void End();
    bool IsDrawing() const { return m_nesting > 0; }

    void SetColor(uint32_t color) override { m_color = color; }
    void GetColor(uint32_t* color) const override { *color = m_color; }
    void SetBlendMode(int32_t mode) override;
    void SetTexture(CTextureResource* texture) override;
    void SetSetTexture(CTextureResource* texture, DrawTextureRelease) override { SetTexture(texture); }
    void DrawFrameThin(const float (&rect)[4], uint32_t color) override { DrawFrame(rect, color, 1.0f); }
    void DrawGouraudFrameThin(const float (&rect)[4], const uint32_t (&colors)[4]) override
    {
        DrawGouraudFrame(rect, colors, 1.0f);
    }
    void DrawFrame(const float (&rect)[4], uint32_t color, float width) override;
    void DrawGouraudFrame(const float (&rect)[4], const uint32_t (&colors)[4], float width) override;
    void FillRect(const float (&rect)[4], uint32_t color) override;
    void FillGouraudRect(const float (&rect)[4], const uint32_t (&colors)[4]) override;
    void DrawSprite(const float (&rect)[4], const int32_t (&texels)[4], uint32_t color) override;
    void DrawGouraudSprite(const float (&rect)[4], const int32_t (&texels)[4], const uint32_t (&colors)[4]) override;
    void DrawSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2], uint32_t color) override;
    void DrawGouraudSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2],
                               const uint32_t (&colors)[4]) override;
    void SetMatrix(const float (&matrix)[16]) override;
    void SetMatrixEx(const float (&matrix)[16], int32_t flag) override;
    const float* GetMatrixConst() const override { return m_matrix; }
    float* GetMatrix() override { return m_matrix; }
    void SetMatrixDirty(int32_t flag) override { m_matrixFlag = flag; }
    int32_t GetMatrixDirty() const override { return m_matrixFlag; }
    // The text writer begun with a font style; it draws nothing when no font
    // could be taken.
    CMenuTextWriter* BeginText(int32_t style, float a, float b, float c) override;
    void EndText() override { m_text.End(); }
    CMenuTextWriter& GetTextWriter() { return m_text; }

    // Texture coordinates of a texel of the bound texture; (0, 0) without one.
    void TexelToUv(float u, float v, float* outU, float* outV) const;
    float GetScaleU() const { return m_scaleU; }
    float GetScaleV() const { return m_scaleV; }
    int32_t GetBlendMode() const { return m_blendMode; }
    // The strip of the last primitive drawn, null before the first of a pass.
    const Menu2DVertex* GetLastStrip() const { return m_lastStrip; }
    uint32_t GetChunksTaken() const { return m_chunksTaken; }

    // Per channel a × b / 255, then red, green and blue × 128 / 255.
    static uint32_t VertexColor(uint32_t color, uint32_t layerColor);
    // The blending of a blend mode (0 and unknown modes: off).
    static void ApplyBlend(CGeStateCache& cache, int32_t mode);

private:
    void BeginState2D();
    void EndState2D();
    Menu2DVertex* AllocStrip();
    void Corners(const float (&rect)[4], float (&out)[4][2]) const;
    // Writes a strip of corners (clockwise), texture coordinates (strip
    // order) and vertex colours (strip order) and submits it.
    void Strip(const float (&rect)[4], const float (&uv)[4][2], const uint32_t (&colors)[4]);
    void TextureOff();

    float m_matrix[16];
    int32_t m_blendMode = 0;
    uint8_t* m_arena = nullptr;
    int32_t m_arenaLeft = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    float m_scaleU = 1.0f;
    float m_scaleV = 1.0f;
    uint32_t m_color = 0xFFFFFFFFu;
    int32_t m_nesting = 0;
    int32_t m_matrixFlag = 0;
    CTexture m_texture;
    CMenuTextWriter m_text{this};
    const Menu2DVertex* m_lastStrip = nullptr;
    uint32_t m_chunksTaken = 0;
};

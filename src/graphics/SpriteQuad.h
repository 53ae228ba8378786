#pragma once

#include <cstdint>

class CTexture;

// One vertex of a sprite quad in the engine's layout (float texture
// coordinates, 8-8-8-8 colour, float position).
struct SpriteQuadVertex
{
    float u = 0, v = 0;
    uint32_t colour = 0xFFFFFFFF;
    float x = 0, y = 0, z = 0;
};
static_assert(sizeof(SpriteQuadVertex) == 24);

// A four-vertex rectangle drawn as a triangle strip: top-left, top-right,
// bottom-left, bottom-right.
class CSpriteQuad
{
public:
    static constexpr uint32_t kVertexType = 0x19F;
    static constexpr uint32_t kScreenVertexType = 0x80019F;

    CSpriteQuad();

    void SetRect(float x, float y, float width, float height);
    void SetUV(float u, float v, float du, float dv);
    // vertex 0..3, or 255 for all four; other values are ignored.
    void SetColour(uint32_t colour, int32_t vertex);
    void SetZ(float z);
    void SetTexture(CTexture* texture) { m_texture = texture; }

    // Binds the texture when set, copies the vertices into the list and draws;
    // screen coordinates skip the transform. Nothing when the list is full.
    void Draw(uint8_t screenCoordinates);

    const SpriteQuadVertex& GetVertex(int32_t index) const { return m_vertices[index & 3]; }

private:
    SpriteQuadVertex m_vertices[4];
    CTexture* m_texture = nullptr;
};

// Draws a region of the bound texture into a rectangle in vertical strips
// (128 texels wide for 4- and 8-bit indexed formats, else 64). Nothing for a
// format above 7 or a destination width of 0 or less.
void DrawStrips(float textureWidth, float textureHeight, int32_t format, uint32_t colour, float sourceX, float sourceY,
                float sourceWidth, float sourceHeight, float destX, float destY, float destWidth, float destHeight);

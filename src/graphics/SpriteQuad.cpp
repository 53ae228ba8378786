/*
 * Builds textured or plain rectangles as four-vertex strips and sends them to the display list.
 * The setters change a local vertex array, and Draw copies it out, so one quad object can be
 * refilled and drawn again, as DrawStrips does for its strips.
 */
#include "graphics/SpriteQuad.h"

#include "graphics/Texture.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"

#include <cmath>
#include <cstring>

CSpriteQuad::CSpriteQuad() = default;

void CSpriteQuad::SetRect(float x, float y, float width, float height)
{
    m_vertices[0].x = x;
    m_vertices[0].y = y;
    m_vertices[1].x = x + width;
    m_vertices[1].y = y;
    m_vertices[2].x = x;
    m_vertices[2].y = y + height;
    m_vertices[3].x = x + width;
    m_vertices[3].y = y + height;
}

void CSpriteQuad::SetUV(float u, float v, float du, float dv)
{
    m_vertices[0].u = u;
    m_vertices[0].v = v;
    m_vertices[1].u = u + du;
    m_vertices[1].v = v;
    m_vertices[2].u = u;
    m_vertices[2].v = v + dv;
    m_vertices[3].u = u + du;
    m_vertices[3].v = v + dv;
}

void CSpriteQuad::SetColour(uint32_t colour, int32_t vertex)
{
    if (vertex == 255) {
        for (SpriteQuadVertex& v : m_vertices)
            v.colour = colour;
    } else if (vertex >= 0 && vertex < 4) {
        m_vertices[vertex].colour = colour;
    }
}

void CSpriteQuad::SetZ(float z)
{
    for (SpriteQuadVertex& v : m_vertices)
        v.z = z;
}

void CSpriteQuad::Draw(uint8_t screenCoordinates)
{
    if (m_texture != nullptr)
        m_texture->Bind();
    // The display list is read after this call returns, when a quad on the stack may be gone, so
    // the vertices need a copy in list memory.
    void* memory = plat::GuGetMemory(sizeof(m_vertices));
    if (memory == nullptr)
        return;
    std::memcpy(memory, m_vertices, sizeof(m_vertices));
    plat::GumDrawArray(plat::kGePrimTriangleStrip, screenCoordinates ? kScreenVertexType : kVertexType, 4, nullptr,
                       memory);
}

void DrawStrips(float textureWidth, float textureHeight, int32_t format, uint32_t colour, float sourceX, float sourceY,
                float sourceWidth, float sourceHeight, float destX, float destY, float destWidth, float destHeight)
{
    if (format < 0 || format > 7 || destWidth <= 0 || sourceWidth <= 0)
        return;
    float g = (format == 4 || format == 5) ? 128.0f : 64.0f;
    // Rounds down to a strip boundary for both signs: with 64-texel strips, 100 gives 64 and -10
    // gives -64.
    float s = sourceX >= 0 ? std::floor(sourceX / g) * g : -g * std::ceil(-sourceX / g);
    float e = s + g;
    float current = sourceX;
    float sourceEnd = sourceX + sourceWidth;
    CSpriteQuad quad;
    quad.SetColour(colour, 255);
    float top = sourceY / textureHeight;
    float dv = sourceHeight / textureHeight;
    for (;;) {
        bool last = false;
        // The first and last strips may be narrower. A source from 100 to 200 in 64-texel strips
        // is drawn as 100 to 128, 128 to 192 and 192 to 200.
        if (e >= sourceEnd) {
            e = sourceEnd;
            last = true;
        }
        float w = e - current;
        // The strip takes the same share of the destination as it has of the source, so
        // neighbouring strips meet without a gap.
        quad.SetRect((current - sourceX) / sourceWidth * destWidth + destX, destY, w / sourceWidth * destWidth,
                     destHeight);
        quad.SetUV(current / textureWidth, top, w / textureWidth, dv);
        quad.Draw(0);
        if (last)
            break;
        s += g;
        e += g;
        current = s;
    }
}

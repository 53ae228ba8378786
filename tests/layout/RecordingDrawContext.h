/*
 * Stands in for a 2D drawing context and turns draw calls into a list that tests can compare. The
 * setters only store the current colour, blend mode, texture and matrix, and each drawing method
 * goes through Add, which copies that state into a new Primitive. Later state changes therefore do
 * not alter what was recorded. Clip calls join the same list, so their order among the draws is
 * kept, but they carry no layer state.
 */
#pragma once

#include "graphics/DrawContext2D.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace layouttest {

// A 2D context that keeps every primitive with the layer state it was drawn
// under, for golden primitive lists.
class CRecordingDrawContext : public CDrawContext2D
{
public:
    // The fields have a fixed order that PopClip relies on, since it fills them by position. A
    // field the operation does not use stays zero.
    struct Primitive
    {
        std::string op;
        float rect[4];
        uint32_t colors[4];
        // Frames have no texels, so both frame methods with a width keep it in element 0, with any
        // fraction dropped: 2.5 is stored as 2.
        int32_t texels[4];
        int16_t quad[4][2];
        uint32_t layerColor;
        float matrix[16];
        int32_t matrixFlag;
        int32_t blend;
        CTextureResource* texture;
    };

    CRecordingDrawContext()
    {
        // Elements 0, 5, 10 and 15 are the diagonal, so drawing starts with the identity matrix.
        for (int32_t i = 0; i < 16; ++i)
            m_matrix[i] = (i % 5) == 0 ? 1.0f : 0.0f;
    }

    void SetColor(uint32_t color) override { m_color = color; }
    void GetColor(uint32_t* color) const override { *color = m_color; }
    void SetBlendMode(int32_t mode) override { m_blend = mode; }
    void SetTexture(CTextureResource* texture) override { m_texture = texture; }
    void SetSetTexture(CTextureResource* texture, DrawTextureRelease) override { m_texture = texture; }
    void DrawFrameThin(const float (&rect)[4], uint32_t color) override { Add("FrameThin", rect, color); }
    void DrawGouraudFrameThin(const float (&rect)[4], const uint32_t (&colors)[4]) override
    {
        Add("GouraudFrameThin", rect, colors);
    }
    void DrawFrame(const float (&rect)[4], uint32_t color, float width) override
    {
        Add("Frame", rect, color).texels[0] = static_cast<int32_t>(width);
    }
    void DrawGouraudFrame(const float (&rect)[4], const uint32_t (&colors)[4], float width) override
    {
        Add("GouraudFrame", rect, colors).texels[0] = static_cast<int32_t>(width);
    }
    void FillRect(const float (&rect)[4], uint32_t color) override { Add("Fill", rect, color); }
    void FillGouraudRect(const float (&rect)[4], const uint32_t (&colors)[4]) override
    {
        Add("GouraudFill", rect, colors);
    }
    void DrawSprite(const float (&rect)[4], const int32_t (&texels)[4], uint32_t color) override
    {
        // The parameter is a reference to an array, so sizeof gives the full 16 bytes and not the
        // size of a pointer.
        std::memcpy(Add("Sprite", rect, color).texels, texels, sizeof(texels));
    }
    void DrawGouraudSprite(const float (&rect)[4], const int32_t (&texels)[4], const uint32_t (&colors)[4]) override
    {
        std::memcpy(Add("GouraudSprite", rect, colors).texels, texels, sizeof(texels));
    }
    void DrawSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2], uint32_t color) override
    {
        std::memcpy(Add("SpriteQuad", rect, color).quad, quad, sizeof(quad));
    }
    void DrawGouraudSpriteQuad(const float (&rect)[4], const int16_t (&quad)[4][2],
                               const uint32_t (&colors)[4]) override
    {
        std::memcpy(Add("GouraudSpriteQuad", rect, colors).quad, quad, sizeof(quad));
    }
    // Leaves the flag alone; only SetMatrixEx and SetMatrixDirty change it.
    void SetMatrix(const float (&matrix)[16]) override { std::memcpy(m_matrix, matrix, sizeof(m_matrix)); }
    void SetMatrixEx(const float (&matrix)[16], int32_t flag) override
    {
        SetMatrix(matrix);
        m_flag = flag;
    }
    const float* GetMatrixConst() const override { return m_matrix; }
    // Writes through this pointer change the current matrix directly and show up in the next
    // primitive without a SetMatrix call.
    float* GetMatrix() override { return m_matrix; }
    void SetMatrixDirty(int32_t flag) override { m_flag = flag; }
    int32_t GetMatrixDirty() const override { return m_flag; }
    void PushClip(const float (&rect)[4]) override
    {
        Primitive p{};
        p.op = "PushClip";
        std::memcpy(p.rect, rect, sizeof(rect));
        primitives.push_back(p);
    }
    void PopClip() override { primitives.push_back(Primitive{"PopClip", {}, {}, {}, {}, 0, {}, 0, 0, nullptr}); }
    // Hands out whatever writer the test has set, null by default, and records nothing in the
    // list.
    CTextWriterBase* BeginText(int32_t, float, float, float) override { return writer; }
    void EndText() override {}

    // Maps a point through the matrix a primitive was drawn with.
    static void Apply(const Primitive& p, float& x, float& y)
    {
        // Both inputs are copied first, because x is overwritten before y is worked out. With a
        // scale of 2 and a move of (10, 5), the point (3, 4) becomes (16, 13).
        const float px = x, py = y;
        x = px * p.matrix[0] + py * p.matrix[4] + p.matrix[12];
        y = px * p.matrix[1] + py * p.matrix[5] + p.matrix[13];
    }

    std::vector<Primitive> primitives;
    CTextWriterBase* writer = nullptr;

private:
    // A single colour is spread over all four corners, so flat and gouraud primitives can be
    // compared in the same way.
    Primitive& Add(const char* op, const float (&rect)[4], uint32_t color)
    {
        const uint32_t colors[4] = {color, color, color, color};
        return Add(op, rect, colors);
    }
    Primitive& Add(const char* op, const float (&rect)[4], const uint32_t (&colors)[4])
    {
        Primitive p{};
        p.op = op;
        std::memcpy(p.rect, rect, sizeof(rect));
        std::memcpy(p.colors, colors, sizeof(colors));
        p.layerColor = m_color;
        std::memcpy(p.matrix, m_matrix, sizeof(m_matrix));
        p.matrixFlag = m_flag;
        p.blend = m_blend;
        p.texture = m_texture;
        primitives.push_back(p);
        // The reference points into the vector and lasts only until the next primitive is added,
        // so callers fill in their extra fields at once.
        return primitives.back();
    }

    float m_matrix[16];
    uint32_t m_color = 0xFFFFFFFFu;
    int32_t m_flag = 0;
    int32_t m_blend = 0;
    CTextureResource* m_texture = nullptr;
};

}  // namespace layouttest

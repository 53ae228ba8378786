/*
 * Builds and combines the 4×4 matrices that place layout items, and multiplies packed colours. The
 * Post functions change a matrix in place by adding a step after those it already holds, so the
 * order of calls is the order in which a point undergoes them. AnimationMatrix chains them into
 * one item's scale, turn and move.
 */
#include "layout/LayoutTransform.h"

#include <cmath>

namespace layout {

void Identity(LayoutMatrix& out)
{
    // In a flat 4×4 array the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int32_t i = 0; i < 16; ++i)
        out.m[i] = (i % 5) == 0 ? 1.0f : 0.0f;
}

void Multiply(float (&out)[16], const LayoutMatrix& a, const float* b)
{
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            float sum = 0;
            for (int32_t k = 0; k < 4; ++k)
                sum += a.m[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

void Multiply(LayoutMatrix& out, const LayoutMatrix& a, const LayoutMatrix& b) { Multiply(out.m, a, b.m); }

void PostTranslate(LayoutMatrix& m, float x, float y)
{
    // Row vectors: the translation adds the w column times (x, y).
    for (int32_t r = 0; r < 4; ++r) {
        m.m[r * 4 + 0] += m.m[r * 4 + 3] * x;
        m.m[r * 4 + 1] += m.m[r * 4 + 3] * y;
    }
}

void PostScale(LayoutMatrix& m, float x, float y)
{
    for (int32_t r = 0; r < 4; ++r) {
        m.m[r * 4 + 0] *= x;
        m.m[r * 4 + 1] *= y;
    }
}

void PostRotate(LayoutMatrix& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // R rows: (c, −s), (s, c).
    for (int32_t r = 0; r < 4; ++r) {
        // Both old values are needed for both results, so they are saved before either is
        // overwritten. A quarter turn by a positive angle takes (1, 0) to (0, −1).
        const float x = m.m[r * 4 + 0], y = m.m[r * 4 + 1];
        m.m[r * 4 + 0] = x * c + y * s;
        m.m[r * 4 + 1] = -x * s + y * c;
    }
}

void TransformPoint(const LayoutMatrix& m, float& x, float& y)
{
    // The point counts as z = 0 and w = 1, and there is no division by w.
    const float px = x, py = y;
    x = px * m.m[0] + py * m.m[4] + m.m[12];
    y = px * m.m[1] + py * m.m[5] + m.m[13];
}

void TransformRect(const LayoutMatrix& m, float (&rect)[4])
{
    TransformPoint(m, rect[0], rect[1]);
    TransformPoint(m, rect[2], rect[3]);
}

void AnimationMatrix(LayoutMatrix& out, bool& rotated, const float (&rect)[4], const CLayoutItem::Evaluation& e)
{
    Identity(out);
    PostTranslate(out, -rect[0], -rect[1]);
    PostScale(out, e.scale[0], e.scale[1]);
    if (e.angle != 0) {
        const float width = (rect[2] - rect[0]) * e.scale[0], height = (rect[3] - rect[1]) * e.scale[1];
        // Pivots number a 3×3 grid row by row: 0 is top left, 4 the centre, 8 bottom right.
        const int32_t column = e.pivot % 3, row = e.pivot / 3;
        const float px = column == 1 ? width / 2 : column == 2 ? width : 0.0f;
        const float py = row == 1 ? height / 2 : row == 2 ? height : 0.0f;
        // The pivot is measured on the scaled rectangle. For rect (10, 20, 110, 60), scale 2 and
        // pivot 4 it is (100, 40), and the later translation puts it at (110, 60) plus the offset.
        PostTranslate(out, -px, -py);
        PostRotate(out, e.angle);
        PostTranslate(out, rect[0] + px + e.offset[0], rect[1] + py + e.offset[1]);
        rotated = true;
        return;
    }
    PostTranslate(out, rect[0] + e.offset[0], rect[1] + e.offset[1]);
    rotated = false;
}

uint32_t MultiplyColors(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        // A channel of 255 leaves the other unchanged; 128 × 128 / 255 gives 64.
        const uint32_t product = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255;
        out |= (product > 255 ? 255 : product) << shift;
    }
    return out;
}

}  // namespace layout

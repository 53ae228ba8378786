#pragma once

#include "layout/LayoutItem.h"

#include <cstdint>

// Matrix arithmetic of layout drawing: 4×4 floats applied to row vectors
// (x, y, z, 1), so applying A and then B is A · B.
namespace layout {

void Identity(LayoutMatrix& out);
// out = a · b (out may alias neither).
void Multiply(LayoutMatrix& out, const LayoutMatrix& a, const LayoutMatrix& b);
void Multiply(float (&out)[16], const LayoutMatrix& a, const float* b);
// m := m · T(x, y), m · S(x, y), m · R(angle).
void PostTranslate(LayoutMatrix& m, float x, float y);
void PostScale(LayoutMatrix& m, float x, float y);
void PostRotate(LayoutMatrix& m, float angle);
void TransformPoint(const LayoutMatrix& m, float& x, float& y);
// Both corners of rect through m.
void TransformRect(const LayoutMatrix& m, float (&rect)[4]);

// The item animations' matrix over rect: scaled about its top-left corner,
// turned about the pivot when the angle is not 0 (rotated is then true),
// moved by the offset.
void AnimationMatrix(LayoutMatrix& out, bool& rotated, const float (&rect)[4], const CLayoutItem::Evaluation& e);

// Per channel a × b / 255.
uint32_t MultiplyColors(uint32_t a, uint32_t b);

// a / b, or 1 when b is 0 (a zero extent maps with scale 1).
inline float Ratio(float a, float b) { return b != 0 ? a / b : 1.0f; }

}  // namespace layout

#pragma once

#include <cstdint>

// Four-float vectors and 4 × 4 matrices, 16-byte aligned. Matrices are four
// groups of four (x axis, y axis, z axis, translation): a point p maps to
// p.x × row 0 + p.y × row 1 + p.z × row 2 + row 3.
struct alignas(16) Vector4
{
    float x = 0, y = 0, z = 0, w = 0;
};

struct alignas(16) Matrix44
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int col) { return m[row * 4 + col]; }
    float operator()(int row, int col) const { return m[row * 4 + col]; }
};

static_assert(sizeof(Matrix44) == 64);

// a applied first, then b (row vectors: a × b).
Matrix44 Multiply(const Matrix44& a, const Matrix44& b);
// The point (x, y, z, 1) through m.
Vector4 TransformPoint(const Matrix44& m, const Vector4& p);

#pragma once

#include "graphics/MathTypes.h"

#include <cmath>

// The four-float arithmetic of the collision code. Points and offsets carry
// w = 1; every operation below writes w = 1 whatever its inputs hold.

inline Vector4 HitVec(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
inline Vector4 HitAdd(const Vector4& a, const Vector4& b) { return HitVec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector4 HitSub(const Vector4& a, const Vector4& b) { return HitVec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector4 HitScale(const Vector4& a, float s) { return HitVec(a.x * s, a.y * s, a.z * s); }
inline float HitDot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector4 HitCross(const Vector4& a, const Vector4& b)
{
    return HitVec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float HitLengthSq(const Vector4& a) { return HitDot(a, a); }
inline float HitLength(const Vector4& a) { return std::sqrt(HitDot(a, a)); }
inline bool HitIsZero(const Vector4& a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }
inline Vector4 HitMin(const Vector4& a, const Vector4& b)
{
    return HitVec(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
}
inline Vector4 HitMax(const Vector4& a, const Vector4& b)
{
    return HitVec(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
}
inline float HitAxis(const Vector4& a, int axis) { return axis == 0 ? a.x : (axis == 1 ? a.y : a.z); }

// v divided by its length when its squared length is above 0, otherwise v.
inline Vector4 NormalizeOrKeep(const Vector4& v)
{
    float lengthSq = HitLengthSq(v);
    if (lengthSq > 0.0f)
        return HitScale(v, 1.0f / std::sqrt(lengthSq));
    return HitVec(v.x, v.y, v.z);
}

// Boxes touching at a face count as overlapping.
inline bool HitBoxesOverlap(const Vector4& minA, const Vector4& maxA, const Vector4& minB, const Vector4& maxB)
{
    return minA.x <= maxB.x && maxA.x >= minB.x && minA.z <= maxB.z && maxA.z >= minB.z && minA.y <= maxB.y &&
           maxA.y >= minB.y;
}

// p.x × row 0 + p.y × row 1 + p.z × row 2 + p.w × row 3 (w as given).
inline Vector4 HitTransform4(const Matrix44& m, const Vector4& p)
{
    return HitVec(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + p.w * m(3, 0),
                  p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + p.w * m(3, 1),
                  p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + p.w * m(3, 2));
}
inline Vector4 HitTransformPoint(const Matrix44& m, const Vector4& p)
{
    return HitTransform4(m, Vector4{p.x, p.y, p.z, 1.0f});
}
// Rows 0 to 2 only: directions are turned, never moved.
inline Vector4 HitRotate(const Matrix44& m, const Vector4& d) { return HitTransform4(m, Vector4{d.x, d.y, d.z, 0.0f}); }
inline Vector4 HitRow(const Matrix44& m, int row) { return HitVec(m(row, 0), m(row, 1), m(row, 2)); }

#pragma once

#include <cmath>

#include "graphics/MathTypes.h"

// Three-component arithmetic on Vector4 for the cameras; w is carried as 0
// unless a function says otherwise.
namespace cam {

inline Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0}; }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
inline Vector4 Scale(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, 0}; }
inline Vector4 Lerp(const Vector4& a, const Vector4& b, float w) { return Add(a, Scale(Sub(b, a), w)); }
inline float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector4 Cross(const Vector4& a, const Vector4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
inline float Length(const Vector4& a) { return std::sqrt(Dot(a, a)); }
// The unit vector, or a unchanged when its length is 0 (or not finite).
inline Vector4 Normalise(const Vector4& a)
{
    const float length = Length(a);
    if (!(length > 0.0f) || !std::isfinite(length))
        return a;
    return Scale(a, 1.0f / length);
}
// (-x, y, -z): camera motions are mirrored in x and z against the world.
inline Vector4 Mirror(const Vector4& a) { return {-a.x, a.y, -a.z, a.w}; }
inline Vector4 Point(const Vector4& a) { return {a.x, a.y, a.z, 1.0f}; }

// Turned about the world y axis by angle (radians).
inline Vector4 RotateY(const Vector4& a, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c + a.z * s, a.y, -a.x * s + a.z * c, 0};
}
inline Vector4 RotateX(const Vector4& a, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x, a.y * c - a.z * s, a.y * s + a.z * c, 0};
}
inline Vector4 RotateZ(const Vector4& a, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c, a.z, 0};
}

// Into [-pi, pi] in one step for any finite angle.
inline float WrapAngle(float a) { return std::remainder(a, 6.2831855f); }

constexpr float kPi = 3.1415927f;

// The world-to-view matrix of an eye looking at target (row vectors); the
// view looks down its -z axis.
Matrix44 LookAtMatrix(const Vector4& eye, const Vector4& target, const Vector4& up);
// The inverse of a rotation-and-translation matrix.
Matrix44 RigidInverse(const Matrix44& m);

}  // namespace cam

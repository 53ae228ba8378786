#pragma once

#include "graphics/MathTypes.h"

#include <cmath>

// The small vector operations of the fish behaviours: three-component
// arithmetic on Vector4 that leaves w at 1, and turns about the vertical
// axis. Fish matrices carry a yaw and a uniform scale only.
namespace fishmath {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;

inline Vector4 Point(float x, float y, float z) { return {x, y, z, 1.0f}; }
inline Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
inline Vector4 Scale(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, 1.0f}; }
inline float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(const Vector4& a) { return std::sqrt(Dot(a, a)); }
// The y component of a × b.
inline float CrossY(const Vector4& a, const Vector4& b) { return a.z * b.x - a.x * b.z; }
// A zero vector stays zero.
inline Vector4 Normalise(const Vector4& a)
{
    const float length = Length(a);
    return length > 0.0f ? Vector4{a.x / length, a.y / length, a.z / length, 1.0f} : Vector4{a.x, a.y, a.z, 1.0f};
}
// v turned about the vertical axis by angle radians (w kept).
inline Vector4 TurnY(const Vector4& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c, v.w};
}

inline Vector4 Row(const Matrix44& m, int row) { return {m(row, 0), m(row, 1), m(row, 2), m(row, 3)}; }
inline void SetRow(Matrix44& m, int row, const Vector4& v)
{
    m(row, 0) = v.x;
    m(row, 1) = v.y;
    m(row, 2) = v.z;
    m(row, 3) = v.w;
}
inline Vector4 Position(const Matrix44& m) { return Row(m, 3); }
inline Vector4 Forward(const Matrix44& m) { return Row(m, 2); }
inline Vector4 Side(const Matrix44& m) { return Row(m, 0); }

// The three axis rows turned about the vertical axis; the position stays.
inline void TurnAxesY(Matrix44& m, float angle)
{
    for (int row = 0; row < 3; ++row)
        SetRow(m, row, TurnY(Row(m, row), angle));
}

// Rotation about the vertical axis by heading, the axes scaled by scale,
// position as the fourth row (w 1).
inline Matrix44 HeadingMatrix(float heading, float scale, const Vector4& position)
{
    Matrix44 m;
    const float c = std::cos(heading) * scale;
    const float s = std::sin(heading) * scale;
    SetRow(m, 0, {c, 0.0f, -s, 0.0f});
    SetRow(m, 1, {0.0f, scale, 0.0f, 0.0f});
    SetRow(m, 2, {s, 0.0f, c, 0.0f});
    SetRow(m, 3, {position.x, position.y, position.z, 1.0f});
    return m;
}

// atan2(x, z) wrapped into [-pi, pi].
inline float HeadingOf(const Vector4& direction)
{
    float heading = std::atan2(direction.x, direction.z);
    if (heading > kPi)
        heading -= 2.0f * kPi;
    else if (heading < -kPi)
        heading += 2.0f * kPi;
    return heading;
}

}  // namespace fishmath

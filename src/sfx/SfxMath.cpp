/*
 * Supplies the quaternion and matrix arithmetic with which effects are turned and blended.
 * Rotations enter as axis angles or as a matrix, are combined by SfxQuatMultiply, and leave
 * through SfxRotate or SfxMatrixOfRotation. The functions keep no state, and the rotating ones
 * expect unit quaternions.
 */
#include "sfx/SfxMath.h"

#include <cmath>

// The order of the factors matters: X times Y, (1,0,0,0) x (0,1,0,0), gives z = 1, while the
// swapped product gives z = -1.
Vector4 SfxQuatMultiply(const Vector4& a, const Vector4& b)
{
    Vector4 r;
    r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    r.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    r.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    return r;
}

Vector4 SfxQuatConjugate(const Vector4& q) { return Vector4{-q.x, -q.y, -q.z, q.w}; }

Vector4 SfxQuatAxis(int32_t axis, float angle)
{
    // A quaternion holds half the angle: a quarter turn about Z gives z = w = 0.7071. Any axis
    // other than 0 or 1 is taken as Z.
    const float s = std::sin(angle * 0.5f), c = std::cos(angle * 0.5f);
    Vector4 q{0, 0, 0, c};
    if (axis == 0)
        q.x = s;
    else if (axis == 1)
        q.y = s;
    else
        q.z = s;
    return q;
}

Vector4 SfxQuatFromAngles(float x, float y, float z)
{
    return SfxQuatMultiply(SfxQuatMultiply(SfxQuatAxis(2, z), SfxQuatAxis(0, x)), SfxQuatAxis(1, y));
}

// Two cross products replace the full product q v q*. With q = (0, 0, 0.7071, 0.7071) and v = (1,
// 0, 0), only ty = 1.414 is non-zero, and the result is (0, 1, 0).
Vector4 SfxRotate(const Vector4& q, const Vector4& v)
{
    // v + 2w (u x v) + 2 u x (u x v), u the vector part of q.
    float tx = 2.0f * (q.y * v.z - q.z * v.y);
    float ty = 2.0f * (q.z * v.x - q.x * v.z);
    float tz = 2.0f * (q.x * v.y - q.y * v.x);
    Vector4 out;
    out.x = v.x + q.w * tx + (q.y * tz - q.z * ty);
    out.y = v.y + q.w * ty + (q.z * tx - q.x * tz);
    out.z = v.z + q.w * tz + (q.x * ty - q.y * tx);
    out.w = v.w;
    return out;
}

Vector4 SfxRotationOfMatrix(const Matrix44& matrix)
{
    float r[3][3];
    for (int row = 0; row < 3; ++row) {
        float x = matrix(row, 0), y = matrix(row, 1), z = matrix(row, 2);
        float length = std::sqrt(x * x + y * y + z * z);
        float inverse = length > 0 ? 1.0f / length : 1.0f;
        r[row][0] = x * inverse;
        r[row][1] = y * inverse;
        r[row][2] = z * inverse;
    }
    // Rows are the rotated axes (row-vector convention).
    Vector4 q;
    float trace = r[0][0] + r[1][1] + r[2][2];
    // Each branch solves first for a component that is large enough to divide by, so for a
    // rotation s never falls below 2. A half turn about X has the diagonal 1, -1, -1 and trace -1;
    // the second branch then gives s = 4, x = 1 and w = 0.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r[1][2] - r[2][1]) / s;
        q.y = (r[2][0] - r[0][2]) / s;
        q.z = (r[0][1] - r[1][0]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q.w = (r[1][2] - r[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (r[1][0] + r[0][1]) / s;
        q.z = (r[2][0] + r[0][2]) / s;
    } else if (r[1][1] > r[2][2]) {
        float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q.w = (r[2][0] - r[0][2]) / s;
        q.x = (r[1][0] + r[0][1]) / s;
        q.y = 0.25f * s;
        q.z = (r[2][1] + r[1][2]) / s;
    } else {
        float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q.w = (r[0][1] - r[1][0]) / s;
        q.x = (r[2][0] + r[0][2]) / s;
        q.y = (r[2][1] + r[1][2]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Matrix44 SfxMatrixOfRotation(const Vector4& q)
{
    Matrix44 m;
    for (int row = 0; row < 3; ++row) {
        // The axis is chosen by indexing from x, which needs x, y and z to lie next to each other
        // in Vector4.
        Vector4 axis;
        (&axis.x)[row] = 1.0f;
        const Vector4 turned = SfxRotate(q, axis);
        m(row, 0) = turned.x;
        m(row, 1) = turned.y;
        m(row, 2) = turned.z;
    }
    return m;
}

float SfxLength3(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vector4 SfxNormalise3(const Vector4& v)
{
    const float length = SfxLength3(v);
    // Written as a negation so that a NaN length also ends in the zero vector.
    if (!(length > 0))
        return Vector4{0, 0, 0, v.w};
    return Vector4{v.x / length, v.y / length, v.z / length, v.w};
}

Vector4 SfxQuatSlerp(const Vector4& a, const Vector4& b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Vector4 e = b;
    // q and -q are the same rotation, so b is negated when the dot product is negative; without
    // that the blend would go the long way round.
    if (d < 0.0f) {
        d = -d;
        e = Vector4{-b.x, -b.y, -b.z, -b.w};
    }
    float ka = 1.0f - t, kb = t;
    // Near 1 the sine of theta approaches 0 and the division would lose precision, so the plain
    // weights 1 - t and t are kept. At d = 0 and t = 0.5 both weights become 0.7071.
    if (d < 0.9995f) {
        const float theta = std::acos(d > 1.0f ? 1.0f : d);
        const float s = std::sin(theta);
        ka = std::sin(ka * theta) / s;
        kb = std::sin(kb * theta) / s;
    }
    Vector4 q{ka * a.x + kb * e.x, ka * a.y + kb * e.y, ka * a.z + kb * e.z, ka * a.w + kb * e.w};
    // Restores unit length, which the plain weights do not keep.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 0.0f) {
        q.x /= length;
        q.y /= length;
        q.z /= length;
        q.w /= length;
    }
    return q;
}

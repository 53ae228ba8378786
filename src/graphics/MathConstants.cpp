/*
 * Supplies the shared angle constants and unit points and the matrix arithmetic that places
 * points, bones and models. Matrices act on row vectors, so the left factor of a product applies
 * first. The single-axis rotations are combined by RotationZXY, while BuildSrtMatrix writes its
 * rotation out in closed form, and the two use different axis orders.
 */
#include "graphics/MathConstants.h"

#include <cmath>

const float kDegToRad = 3.14159265358979f / 180.0f;
const float kRadToDeg = 180.0f / 3.14159265358979f;
const float kTwoPi = 2.0f * 3.14159265358979f;
const float kInvTwoPi = 1.0f / (2.0f * 3.14159265358979f);
// The default member values of Matrix44 are the identity, so empty braces are enough.
const Matrix44 kIdentityMatrix{};
const Vector4 kPointOrigin{0, 0, 0, 1};
const Vector4 kPointDown{0, -1, 0, 1};
const Vector4 kPointUp{0, 1, 0, 1};
const Vector4 kPointForward{0, 0, 1, 1};
const Vector4 kPointBack{0, 0, -1, 1};
const Vector4 kPointLeft{-1, 0, 0, 1};
const Vector4 kPointRight{1, 0, 0, 1};

Matrix44 Multiply(const Matrix44& a, const Matrix44& b)
{
    Matrix44 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
    return r;
}

// p.w is not read: row 3 is added whole, as for w = 1, so this does not suit directions.
Vector4 TransformPoint(const Matrix44& m, const Vector4& p)
{
    return {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2),
            p.x * m(0, 3) + p.y * m(1, 3) + p.z * m(2, 3) + m(3, 3)};
}

float FastSinOf(const float* angle) { return std::sin(*angle); }
float FastCosOf(const float* angle) { return std::cos(*angle); }

// Elements 5, 6, 9 and 10 are rows 1 and 2. A quarter turn makes m[6] 1, so +y goes to +z.
Matrix44 RotationX(float a)
{
    Matrix44 m;
    m.m[5] = std::cos(a);
    m.m[6] = std::sin(a);
    m.m[9] = -std::sin(a);
    m.m[10] = std::cos(a);
    return m;
}

Matrix44 RotationY(float a)
{
    Matrix44 m;
    m.m[0] = std::cos(a);
    m.m[2] = -std::sin(a);
    m.m[8] = std::sin(a);
    m.m[10] = std::cos(a);
    return m;
}

Matrix44 RotationZ(float a)
{
    Matrix44 m;
    m.m[0] = std::cos(a);
    m.m[1] = std::sin(a);
    m.m[4] = -std::sin(a);
    m.m[5] = std::cos(a);
    return m;
}

Matrix44 RotationZXY(float x, float y, float z) { return Multiply(Multiply(RotationZ(z), RotationX(x)), RotationY(y)); }

void BuildSrtMatrix(Matrix44* out, const Vector4& scale, const Vector4& rotation, const Vector4& translation)
{
    float cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    float cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    float cz = std::cos(rotation.z), sz = std::sin(rotation.z);
    // This is the product X · Z · Y of the single-axis matrices, multiplied out. It is not the
    // order of RotationZXY, so the two give different results once more than one angle is set.
    const float r[3][3] = {
        {cy * cz, sz, -cz * sy},
        {sx * sy - cx * cy * sz, cx * cz, cx * sy * sz + cy * sx},
        {cy * sx * sz + cx * sy, -cz * sx, cx * cy - sx * sy * sz},
    };
    const float s[3] = {scale.x, scale.y, scale.z};
    Matrix44& m = *out;
    for (int row = 0; row < 3; ++row) {
        // Scaling whole rows makes the scale act before the rotation, along the object's own axes.
        for (int col = 0; col < 3; ++col)
            m(row, col) = s[row] * r[row][col];
        m(row, 3) = 0;
    }
    m(3, 0) = translation.x;
    m(3, 1) = translation.y;
    m(3, 2) = translation.z;
    m(3, 3) = 1;
}

void BuildSrtMatrixWithParent(Matrix44* out, const Matrix44& parent, const Vector4& scale, const Vector4& rotation,
                              const Vector4& translation)
{
    // The local matrix is built apart and the product is returned by value, so out may be the
    // parent itself.
    Matrix44 local;
    BuildSrtMatrix(&local, scale, rotation, translation);
    *out = Multiply(local, parent);
}

/*
 * Builds and inverts rigid camera matrices for row vectors: axes in the columns, translation in
 * row 3.
 */
#include "world/CameraMath.h"

namespace cam {

Matrix44 LookAtMatrix(const Vector4& eye, const Vector4& target, const Vector4& up)
{
    const Vector4 z = Normalise(Sub(eye, target));
    Vector4 x = Normalise(Cross(up, z));
    // An up vector parallel to the view line gives a zero cross product. Looking straight down
    // with up (0, 1, 0), world z steps in and x becomes (-1, 0, 0).
    if (Length(x) == 0.0f)
        x = Normalise(Cross({0, 0, 1, 0}, z));
    const Vector4 y = Cross(z, x);
    Matrix44 m;
    const Vector4 axes[3] = {x, y, z};
    for (int col = 0; col < 3; ++col) {
        m(0, col) = axes[col].x;
        m(1, col) = axes[col].y;
        m(2, col) = axes[col].z;
        m(3, col) = -Dot(axes[col], eye);
    }
    return m;
}

Matrix44 RigidInverse(const Matrix44& m)
{
    Matrix44 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out(r, c) = m(c, r);
    }
    // Needs the transposed rotation already in out; it equals the inverse only when the matrix has
    // no scaling.
    for (int c = 0; c < 3; ++c)
        out(3, c) = -(m(3, 0) * out(0, c) + m(3, 1) * out(1, c) + m(3, 2) * out(2, c));
    return out;
}

}  // namespace cam

#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Quaternions (x, y, z, w) of the effects: Hamilton products, a vector v
// turned by q is q v q*. Matrices are row-vector ones (MathTypes.h): the
// rows of a rotation matrix are the turned axes.

constexpr Vector4 kSfxIdentityRotation{0, 0, 0, 1};

// a then b composed as a x b: b is applied first.
Vector4 SfxQuatMultiply(const Vector4& a, const Vector4& b);
Vector4 SfxQuatConjugate(const Vector4& q);
// The rotation by angle radians about axis 0 (X), 1 (Y) or 2 (Z).
Vector4 SfxQuatAxis(int32_t axis, float angle);
// qZ x qX x qY of the three record angles: Y first, then X, then Z.
Vector4 SfxQuatFromAngles(float x, float y, float z);
// v rotated by the unit quaternion q; w is kept.
Vector4 SfxRotate(const Vector4& q, const Vector4& v);
// The rotation of a matrix's upper 3 x 3 as a quaternion, each row first
// divided by its length (a zero row is left as it is).
Vector4 SfxRotationOfMatrix(const Matrix44& matrix);
// The rotation matrix of q with translation 0.
Matrix44 SfxMatrixOfRotation(const Vector4& q);
float SfxLength3(const Vector4& v);
// v / |v| in x, y, z; the zero vector stays zero.
Vector4 SfxNormalise3(const Vector4& v);
// The spherical interpolation from a to b by t along the shorter arc (a
// normalised blend where the two are almost equal).
Vector4 SfxQuatSlerp(const Vector4& a, const Vector4& b, float t);

#pragma once

#include "graphics/MathTypes.h"

// Math constants shared by the graphics, world and character code.
extern const float kDegToRad;
extern const float kRadToDeg;
extern const float kTwoPi;
extern const float kInvTwoPi;
extern const Matrix44 kIdentityMatrix;
// Points with w = 1.
extern const Vector4 kPointOrigin;
extern const Vector4 kPointDown;
extern const Vector4 kPointUp;
extern const Vector4 kPointForward;
extern const Vector4 kPointBack;
extern const Vector4 kPointLeft;
extern const Vector4 kPointRight;

float FastSinOf(const float* angle);
float FastCosOf(const float* angle);

// Turns about one axis by a radians (row vectors: +x about y goes to
// (cos a, 0, -sin a)), and the character orientation built from them: about
// z, then x, then y.
Matrix44 RotationX(float a);
Matrix44 RotationY(float a);
Matrix44 RotationZ(float a);
Matrix44 RotationZXY(float x, float y, float z);

// out = S · R · T for row vectors: scale, then rotation about x, z and y (in
// that order; radians), then translation.
void BuildSrtMatrix(Matrix44* out, const Vector4& scale, const Vector4& rotation, const Vector4& translation);
// The SRT matrix followed by the parent: out = SRT · parent.
void BuildSrtMatrixWithParent(Matrix44* out, const Matrix44& parent, const Vector4& scale, const Vector4& rotation,
                              const Vector4& translation);

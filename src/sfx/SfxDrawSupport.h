#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxSpriteRecord.h"

#include <cstdint>

class CCamera;
class CRenderItem;
class CTexture;

// The effects' render bucket.
constexpr int32_t kSfxRenderBucket = 6;

// The shared sprite record every sprite draw fills (its light set is 3 once
// the effect manager is set up).
SfxSpriteRecord& GetSfxSharedSprite();

// Queues the item in bucket 6 without a sort depth; false when dropped.
bool SfxSubmitRenderItem(CRenderItem* item);
// Queues the item in bucket 6 by the view depth of position and the bias.
bool SfxSubmitRenderItemByDepth(CRenderItem* item, const Vector4& position, float bias);

// Rotations that face the graphics system's current camera, from the
// camera's own axes (the rows of its camera-to-world matrix: right, up,
// back); the identity without a camera. The billboard matrix turns a quad's
// axes onto the camera's; the rolled form first turns the camera about its
// own z axis by roll radians. Only the upper 3 x 3 is meaningful.
Matrix44 SfxBillboardMatrix();
Matrix44 SfxBillboardMatrixRolled(float roll);
// Faces the camera but stays upright: rows normalise((right.x, 0, right.z)),
// (0, 1, 0), normalise((back.x, 0, back.z)); a camera looking straight up or
// down gives zero first and third rows.
Matrix44 SfxUprightMatrix();
Matrix44 SfxUprightMatrixRolled(float roll);
// The same of a given camera (identity for null).
Matrix44 SfxUprightMatrixOf(const CCamera* camera, float roll);

// Resets the shared sprite record and fills it: size, position (anchor 2
// raises it by height x dv x 0.5; other anchors place it at the point),
// colour, rectangle (u, v, u + du, v + dv), texture, and the blend mode with
// its alpha test (128 for blend mode 1).
void SfxSetupSprite(const Vector4& position, uint32_t colour, int32_t blendMode, int32_t anchor,
                    const CTexture* texture, float width, float height, float u, float v, float du, float dv);
// Each draws the shared sprite between SfxSetDepth and SfxRestoreDepth: in
// screen pixels at (x, y) with the rotation, in the world with the
// rotation, or upright facing the current camera rolled by roll.
void SfxDrawScreenSprite(float x, float y, const Vector4& rotation, uint32_t colour, int32_t blendMode, int32_t anchor,
                         const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width, float height,
                         float u, float v, float du, float dv);
void SfxDrawOrientedSprite(const Vector4& position, const Vector4& rotation, uint32_t colour, int32_t blendMode,
                           int32_t anchor, const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width,
                           float height, float u, float v, float du, float dv);
void SfxDrawBillboardSprite(const Vector4& position, uint32_t colour, int32_t blendMode, int32_t anchor,
                            const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width, float height,
                            float u, float v, float du, float dv, float roll);

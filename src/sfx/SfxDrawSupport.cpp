/*
 * Draws effect sprites, queues effect render items and builds camera-facing rotations. The three
 * draw functions share one sprite record: each sets the depth state, has SfxSetupSprite reset and
 * refill the record, writes the rotation, draws, and restores the depth state. The matrix helpers
 * all start from the camera's axes, turned by an optional roll.
 */
#include "sfx/SfxDrawSupport.h"

#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"

#include <cmath>

namespace {

// Its contents hold only until the next setup call, so a sprite has to be drawn before another one
// is prepared.
SfxSpriteRecord s_sharedSprite;

// The camera's right, up and back axes, the first two turned about the back
// axis by roll.
void CameraAxes(const CCamera& camera, float roll, Vector4 axes[3])
{
    for (int row = 0; row < 3; ++row)
        axes[row] =
            Vector4{camera.cameraToWorld(row, 0), camera.cameraToWorld(row, 1), camera.cameraToWorld(row, 2), 0};
    if (roll == 0.0f)
        return;
    const float c = std::cos(roll), s = std::sin(roll);
    // Both old axes are copied first because the new up axis needs the right axis as it was before
    // the turn. For a roll of a quarter turn, c is 0 and s is 1: right becomes the old up, and up
    // becomes the old right negated.
    const Vector4 r = axes[0], u = axes[1];
    axes[0] = Vector4{c * r.x + s * u.x, c * r.y + s * u.y, c * r.z + s * u.z, 0};
    axes[1] = Vector4{-s * r.x + c * u.x, -s * r.y + c * u.y, -s * r.z + c * u.z, 0};
}

Matrix44 Billboard(float roll)
{
    const CCamera* camera = g_graphicsSystem.GetCurrentCamera();
    Matrix44 m;
    if (camera == nullptr)
        return m;
    Vector4 axes[3];
    CameraAxes(*camera, roll, axes);
    // Through the quaternion, as the camera's rotation: a camera matrix with
    // scale still gives a rotation.
    Matrix44 rows;
    for (int row = 0; row < 3; ++row) {
        rows(row, 0) = axes[row].x;
        rows(row, 1) = axes[row].y;
        rows(row, 2) = axes[row].z;
    }
    return SfxMatrixOfRotation(SfxRotationOfMatrix(rows));
}

}  // namespace

SfxSpriteRecord& GetSfxSharedSprite() { return s_sharedSprite; }

bool SfxSubmitRenderItem(CRenderItem* item)
{
    CRenderManager* manager = GetRenderManager();
    // Without a render manager the item counts as dropped.
    return manager != nullptr && manager->Submit(kSfxRenderBucket, item, 0, 0, 0);
}

bool SfxSubmitRenderItemByDepth(CRenderItem* item, const Vector4& position, float bias)
{
    CRenderManager* manager = GetRenderManager();
    return manager != nullptr && manager->SubmitByDepth(kSfxRenderBucket, item, 0, 0, position, bias);
}

Matrix44 SfxBillboardMatrix() { return Billboard(0.0f); }

Matrix44 SfxBillboardMatrixRolled(float roll) { return Billboard(roll); }

Matrix44 SfxUprightMatrixOf(const CCamera* camera, float roll)
{
    Matrix44 m;
    if (camera == nullptr)
        return m;
    Vector4 axes[3];
    CameraAxes(*camera, roll, axes);
    // Dropping y lays the axis flat, and normalising restores the length lost by that: a back axis
    // of (0, 0.6, 0.8) becomes (0, 0, 1). For a level camera a roll under a quarter turn therefore
    // leaves this row as it was, while one between a quarter and a half turn reverses it.
    const Vector4 x = SfxNormalise3(Vector4{axes[0].x, 0, axes[0].z, 0});
    const Vector4 z = SfxNormalise3(Vector4{axes[2].x, 0, axes[2].z, 0});
    m(0, 0) = x.x;
    m(0, 1) = 0;
    m(0, 2) = x.z;
    m(1, 0) = 0;
    m(1, 1) = 1;
    m(1, 2) = 0;
    m(2, 0) = z.x;
    m(2, 1) = 0;
    m(2, 2) = z.z;
    return m;
}

Matrix44 SfxUprightMatrix() { return SfxUprightMatrixOf(g_graphicsSystem.GetCurrentCamera(), 0.0f); }

Matrix44 SfxUprightMatrixRolled(float roll) { return SfxUprightMatrixOf(g_graphicsSystem.GetCurrentCamera(), roll); }

void SfxSetupSprite(const Vector4& position, uint32_t colour, int32_t blendMode, int32_t anchor,
                    const CTexture* texture, float width, float height, float u, float v, float du, float dv)
{
    SfxSpriteRecord& q = s_sharedSprite;
    q.Reset();
    q.size[0] = width;
    q.size[1] = height;
    // The lift scales with dv, so a sprite showing half the texture's height rises half as far:
    // height 64 with dv 0.5 gives 16.
    q.position = Vector4{position.x, position.y + (anchor == 2 ? height * dv * 0.5f : 0.0f), position.z, 1.0f};
    q.colour = colour;
    q.rectangle[0] = u;
    q.rectangle[1] = v;
    // The far corner is stored, not the extent: u 0.25 with du 0.5 gives 0.75.
    q.rectangle[2] = u + du;
    q.rectangle[3] = v + dv;
    q.texture = texture;
    SfxSetBlendAndAlphaTest(blendMode, 128);
    q.extra = 0;
}

void SfxDrawScreenSprite(float x, float y, const Vector4& rotation, uint32_t colour, int32_t blendMode, int32_t anchor,
                         const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width, float height,
                         float u, float v, float du, float dv)
{
    SfxSetDepth(depthTestOff, depthOffset);
    SfxSetupSprite(Vector4{x, y, 0, 1}, colour, blendMode, anchor, texture, width, height, u, v, du, dv);
    // Written after the setup because the setup resets the record.
    s_sharedSprite.rotation = rotation;
    s_sharedSprite.DrawScreen();
    SfxRestoreDepth();
}

void SfxDrawOrientedSprite(const Vector4& position, const Vector4& rotation, uint32_t colour, int32_t blendMode,
                           int32_t anchor, const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width,
                           float height, float u, float v, float du, float dv)
{
    SfxSetDepth(depthTestOff, depthOffset);
    SfxSetupSprite(position, colour, blendMode, anchor, texture, width, height, u, v, du, dv);
    s_sharedSprite.rotation = rotation;
    s_sharedSprite.DrawOriented();
    SfxRestoreDepth();
}

void SfxDrawBillboardSprite(const Vector4& position, uint32_t colour, int32_t blendMode, int32_t anchor,
                            const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width, float height,
                            float u, float v, float du, float dv, float roll)
{
    SfxSetDepth(depthTestOff, depthOffset);
    SfxSetupSprite(position, colour, blendMode, anchor, texture, width, height, u, v, du, dv);
    // Only the roll goes into the record; turning towards the camera is left to DrawUpright.
    s_sharedSprite.SetEulerRotation(0.0f, 0.0f, roll);
    s_sharedSprite.DrawUpright(g_graphicsSystem.GetCurrentCamera());
    SfxRestoreDepth();
}

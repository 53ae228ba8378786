#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxMath.h"

#include <cstdint>

class CCamera;
class CTexture;

// One vertex of an effect quad: float texture coordinates, 8888 colour (red
// lowest), float normal, float position; engine vertex type 0x1FF.
struct SfxQuadVertex
{
    float u, v;
    uint32_t colour;
    float nx, ny, nz;
    float x, y, z;
};
static_assert(sizeof(SfxQuadVertex) == 36);

constexpr uint32_t kSfxQuadVertexType = 0x1FF;
constexpr int32_t kSfxQuadVertexCount = 6;

// The six vertices of the unit quad (a fan round its centre in the X-Y
// plane) with the rectangle {uL, vT, uR, vB} and one colour.
void SfxFillQuad(SfxQuadVertex out[kSfxQuadVertexCount], const float rectangle[4], uint32_t colour);

// One quad's placement, size, colour, texture rectangle, rotation, texture
// and light set, and the four ways of drawing it. Each draw takes room for
// its six vertices from the display list, binds the texture (texturing off
// without one, on again after), loads the model matrix and draws the fan;
// nothing when the list has no room.
class SfxSpriteRecord
{
public:
    // Position 0, size (1, 1, 0), colour 0, rectangle (0, 0, 1, 1),
    // identity rotation, no texture, light set -1.
    SfxSpriteRecord() = default;
    // As constructed, but colour 0xFFFFFFFF and the light set kept.
    void Reset();

    // Model matrix: scale, then the rotation, then the position (and the
    // view when the draw system folds it into model matrices).
    void DrawOriented();
    // The same in screen pixels between the 2D projection's begin and end,
    // at z 0.
    void DrawScreen();
    // Scale, then the upright frame facing the camera (SfxUprightMatrix),
    // then the rotation, then the position; without a camera axis-aligned
    // (no rotation).
    void DrawUpright(const CCamera* reference);
    // rotation = qY x qX x qZ.
    void SetEulerRotation(float angleY, float angleX, float angleZ);
    // The camera-facing quad with a roll (the particle systems' and the
    // sprites'): depth and blend states, the alpha test (128 for blend mode
    // 1, else 1), the anchor (2 raises the quad by h x dv x 0.5; other modes
    // place it at the point), then the quad along the camera's right and up
    // axes rolled by roll radians (the w x h rectangle turned, or with
    // stretch the unit square turned and then stretched), and the depth
    // restored.
    void DrawBillboard(const Vector4& position, uint32_t colour, int32_t blendMode, int32_t anchor,
                       const CTexture* texture, bool depthTestOff, int32_t depthOffset, float width, float height,
                       float u, float v, float du, float dv, float roll, bool stretchAfterRoll);
    // The model matrix DrawBillboard loads for the record's position.
    Matrix44 BillboardMatrix(float width, float height, float roll, bool stretchAfterRoll) const;

    Vector4 position{0, 0, 0, 0};
    float size[3] = {1, 1, 0};
    uint32_t colour = 0;
    float rectangle[4] = {0, 0, 1, 1};
    Vector4 rotation = kSfxIdentityRotation;
    const CTexture* texture = nullptr;
    int32_t lightSet = -1;
    uint8_t extra = 0;

private:
    void Draw(const Matrix44& model) const;
};

// The engine states of effect drawing, all through the draw system's state
// cache (a state already set sends nothing).
// Blend modes: 0 and 2 alpha, 1 off (opaque), 3 multiply, 4 additive, 5
// subtractive; any other leaves the blend state as it was.
void SfxSetBlendMode(int32_t mode);
// The blend mode, then the alpha test: for mode 1 on with reference (off
// for a reference below 1), for every other mode on with reference 1.
void SfxSetBlendAndAlphaTest(int32_t mode, int32_t reference);
// Depth test off, or the depth offset (the test is not switched on here).
void SfxSetDepth(bool depthTestOff, int32_t depthOffset);
// Depth test on, depth offset 0.
void SfxRestoreDepth();
// Colour material for all three colours; a light set id of 0 or more that
// is not the one applied last is bound from the scene's light sets (lights
// 0 to 3, lighting on with the first); a negative id is only remembered.
// Answers the id, or -1 with lighting off when the scene has no such set.
int32_t SfxApplyLightSet(const SfxSpriteRecord& quad);
// Colour material for all three colours, lighting off, no set applied.
void SfxLightsOff();

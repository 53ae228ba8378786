/*
 * Draws textured, coloured quads for effects and sets the blend, alpha test, depth and light
 * states they use. The drawing methods differ only in the model matrix they build and the states
 * around it; all end in Draw, which writes the vertices into the display list and issues the fan.
 * Matrices act on row vectors, so products read left to right in the order they apply. States go
 * through the shared state cache and outlast a draw unless something sets them back.
 */
#include "sfx/SfxSpriteRecord.h"

#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/Light.h"
#include "graphics/Ortho2D.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/Texture.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "sfx/SfxDrawSupport.h"

#include <cmath>
#include <cstdint>

namespace {

// One over the square root of two, so a corner normal (n, n, 0) has length 1.
constexpr float kCornerNormal = 0.70710677f;

// Blend factors and operations of the engine.
constexpr int32_t kBlendAdd = 0;
constexpr int32_t kBlendReverseSubtract = 2;
constexpr int32_t kFactorOtherColour = 0;
constexpr int32_t kFactorSourceAlpha = 2;
constexpr int32_t kFactorOneMinusSourceAlpha = 3;
constexpr int32_t kFactorFixed = 10;

// Rows: x scaled by sx, y by sy, z by sz.
Matrix44 Scale(const float size[3])
{
    // Only the diagonal is written; the other elements keep what the default constructor gives
    // them.
    Matrix44 m;
    m(0, 0) = size[0];
    m(1, 1) = size[1];
    m(2, 2) = size[2];
    return m;
}

Matrix44 Translation(const Vector4& p)
{
    Matrix44 m;
    m(3, 0) = p.x;
    m(3, 1) = p.y;
    m(3, 2) = p.z;
    return m;
}

Matrix44 FoldView(const Matrix44& model)
{
    // The view goes on the right so that it applies after the model's own placement.
    return g_drawSystem.IsViewFolded() ? Multiply(model, g_drawSystem.GetViewMatrix()) : model;
}

}  // namespace

void SfxFillQuad(SfxQuadVertex out[kSfxQuadVertexCount], const float r[4], uint32_t colour)
{
    const float uL = r[0], vT = r[1], uR = r[2], vB = r[3];
    const float n = kCornerNormal;
    // The fan's centre takes the middle of the rectangle: {0, 0, 0.5, 1} gives (0.25, 0.5). Its
    // normal points along -z while the corners' normals point outward in the plane, so a lit quad
    // shades from centre to edge.
    out[0] = SfxQuadVertex{(uL + uR) * 0.5f, (vT + vB) * 0.5f, colour, 0, 0, -1, 0, 0, 0};
    out[1] = SfxQuadVertex{uL, vT, colour, -n, n, 0, -0.5f, 0.5f, 0};
    out[2] = SfxQuadVertex{uR, vT, colour, n, n, 0, 0.5f, 0.5f, 0};
    out[3] = SfxQuadVertex{uR, vB, colour, n, -n, 0, 0.5f, -0.5f, 0};
    out[4] = SfxQuadVertex{uL, vB, colour, -n, -n, 0, -0.5f, -0.5f, 0};
    // The first corner is repeated to close the fan, which makes four triangles from six vertices.
    out[5] = out[1];
}

void SfxSpriteRecord::Reset()
{
    // Saved first, because the assignment below overwrites every field.
    const int32_t light = lightSet;
    *this = SfxSpriteRecord();
    colour = 0xFFFFFFFFu;
    lightSet = light;
}

void SfxSpriteRecord::Draw(const Matrix44& model) const
{
    // Sixteen-byte aligned inside the list.
    void* block = plat::GuGetMemory(sizeof(SfxQuadVertex) * kSfxQuadVertexCount + 12);
    if (block == nullptr)
        return;
    // Rounds up to the next multiple of 16. From a block aligned to 4 bytes this moves at most 12,
    // which is the extra room requested above.
    auto* vertices = reinterpret_cast<SfxQuadVertex*>((reinterpret_cast<uintptr_t>(block) + 15) & ~uintptr_t{15});
    SfxFillQuad(vertices, rectangle, colour);
    CGeStateCache* cache = g_geStateCache;
    if (texture != nullptr) {
        if (cache != nullptr)
            cache->Enable(plat::kGuTexture2D);
        texture->Bind();
    } else if (cache != nullptr) {
        cache->Disable(plat::kGuTexture2D);
    }
    plat::GumMatrixMode(plat::kGuModel);
    plat::GumLoadMatrix(model.m);
    plat::GumDrawArray(plat::kGePrimTriangleFan, kSfxQuadVertexType, kSfxQuadVertexCount, nullptr, vertices);
    // Texturing is the state other drawing expects, so it comes back on after an untextured quad.
    if (texture == nullptr && cache != nullptr)
        cache->Enable(plat::kGuTexture2D);
}

void SfxSpriteRecord::DrawOriented()
{
    const Matrix44 model = Multiply(Multiply(Scale(size), SfxMatrixOfRotation(rotation)), Translation(position));
    Draw(FoldView(model));
}

void SfxSpriteRecord::DrawScreen()
{
    BeginOrtho2D(0, 0.0f, 1.0f);
    // A copy is flattened, so the record keeps its own z. The view is not folded in here, as the
    // 2D projection places the quad.
    Vector4 p = position;
    p.z = 0.0f;
    Draw(Multiply(Multiply(Scale(size), SfxMatrixOfRotation(rotation)), Translation(p)));
    EndOrtho2D();
}

void SfxSpriteRecord::DrawUpright(const CCamera* reference)
{
    Matrix44 model;
    if (reference != nullptr) {
        const Matrix44 frame = SfxUprightMatrixOf(reference, 0.0f);
        // The rotation comes after the frame, so it turns the already upright quad about the
        // world's axes, not the quad's own.
        model = Multiply(Multiply(Multiply(Scale(size), frame), SfxMatrixOfRotation(rotation)), Translation(position));
    } else {
        model = Multiply(Scale(size), Translation(position));
    }
    Draw(FoldView(model));
}

void SfxSpriteRecord::SetEulerRotation(float angleY, float angleX, float angleZ)
{
    // The right-hand factor acts first: the quad turns about z, then x, then y.
    rotation = SfxQuatMultiply(SfxQuatMultiply(SfxQuatAxis(1, angleY), SfxQuatAxis(0, angleX)), SfxQuatAxis(2, angleZ));
}

Matrix44 SfxSpriteRecord::BillboardMatrix(float w, float h, float roll, bool stretch) const
{
    const float c = std::cos(roll), s = std::sin(roll);
    Matrix44 m;
    // With a folded view the matrix must already be in view space. The point is transformed by
    // hand and the axes are written directly, since right and up are simply x and y there.
    if (g_drawSystem.IsViewFolded()) {
        const Vector4 t = TransformPoint(g_drawSystem.GetViewMatrix(), Vector4{position.x, position.y, position.z, 1});
        const float x[3] = {stretch ? w * c : w * c, stretch ? h * s : w * s, 0};
        const float y[3] = {stretch ? -w * s : -h * s, h * c, 0};
        for (int i = 0; i < 3; ++i) {
            m(0, i) = x[i];
            m(1, i) = y[i];
            m(2, i) = i == 2 ? 1.0f : 0.0f;
        }
        m(3, 0) = t.x;
        m(3, 1) = t.y;
        m(3, 2) = t.z;
        return m;
    }
    // The camera's right, up and back axes in the world.
    const Matrix44& axes = g_drawSystem.GetCameraToWorld();
    for (int i = 0; i < 3; ++i) {
        const float r = axes(0, i), u = axes(1, i);
        // For a width of 2, a height of 1 and a quarter turn, the plain roll gives a quad 1 wide
        // and 2 high. With stretch the turn comes before the scaling, so it stays 2 wide and 1
        // high.
        m(0, i) = stretch ? w * c * r + h * s * u : w * (c * r + s * u);
        m(1, i) = stretch ? -w * s * r + h * c * u : h * (-s * r + c * u);
        m(2, i) = axes(2, i);
    }
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

void SfxSpriteRecord::DrawBillboard(const Vector4& p, uint32_t colourWord, int32_t blendMode, int32_t anchor,
                                    const CTexture* image, bool depthTestOff, int32_t depthOffset, float width,
                                    float height, float u, float v, float du, float dv, float roll,
                                    bool stretchAfterRoll)
{
    // The call overwrites the record's texture, position, rectangle and colour. The size and
    // rotation fields are neither used nor changed, as width, height and roll come in as
    // arguments.
    texture = image;
    SfxSetDepth(depthTestOff, depthOffset);
    SfxSetBlendMode(blendMode);
    if (CGeStateCache* cache = g_geStateCache) {
        cache->Enable(plat::kGuAlphaTest);
        // Opaque quads cut out pixels below half alpha; blended ones drop only those with alpha 0.
        cache->SetAlphaFunc(plat::kGeGreaterEqual, blendMode == 1 ? 128 : 1, 255);
    }
    // With anchor 2, a height of 2 and a dv of 0.5 raise the quad by 0.5.
    position = Vector4{p.x, p.y + (anchor == 2 ? height * dv * 0.5f : 0.0f), p.z, 1.0f};
    rectangle[0] = u;
    rectangle[1] = v;
    rectangle[2] = u + du;
    rectangle[3] = v + dv;
    colour = colourWord;
    Draw(BillboardMatrix(width, height, roll, stretchAfterRoll));
    // Only the depth state is put back; blending and the alpha test stay as set here.
    SfxRestoreDepth();
}

void SfxSetBlendMode(int32_t mode)
{
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    switch (mode) {
    case 0:
    case 2:
        cache->Enable(plat::kGuBlend);
        // Source times its alpha, plus destination times the rest.
        cache->SetBlendFunc(kBlendAdd, kFactorSourceAlpha, kFactorOneMinusSourceAlpha, 0, 0);
        break;
    case 1:
        cache->Disable(plat::kGuBlend);
        break;
    case 3:
        cache->Enable(plat::kGuBlend);
        // Source times destination colour; the fixed factor of 0 removes the second term.
        cache->SetBlendFunc(kBlendAdd, kFactorOtherColour, kFactorFixed, 0, 0);
        break;
    case 4:
        cache->Enable(plat::kGuBlend);
        // The fixed factor 0xFFFFFF keeps the destination whole, and the source is added by its
        // alpha.
        cache->SetBlendFunc(kBlendAdd, kFactorSourceAlpha, kFactorFixed, 0, 0xFFFFFF);
        break;
    case 5:
        cache->Enable(plat::kGuBlend);
        // The same factors as mode 4, but the weighted source is taken away from the destination.
        cache->SetBlendFunc(kBlendReverseSubtract, kFactorSourceAlpha, kFactorFixed, 0, 0xFFFFFF);
        break;
    default:
        break;
    }
}

void SfxSetBlendAndAlphaTest(int32_t mode, int32_t reference)
{
    SfxSetBlendMode(mode);
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    if (mode == 1 && reference < 1) {
        cache->Disable(plat::kGuAlphaTest);
        return;
    }
    cache->Enable(plat::kGuAlphaTest);
    // The reference counts for mode 1 only: mode 4 with a reference of 64 still tests against 1.
    cache->SetAlphaFunc(plat::kGeGreaterEqual, mode == 1 ? reference : 1, 255);
}

void SfxSetDepth(bool depthTestOff, int32_t depthOffset)
{
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    // With the test off, the offset is ignored and the previous one stays in the cache.
    if (depthTestOff)
        cache->Disable(plat::kGuDepthTest);
    else
        cache->SetDepthOffset(depthOffset);
}

void SfxRestoreDepth()
{
    if (CGeStateCache* cache = g_geStateCache) {
        cache->Enable(plat::kGuDepthTest);
        cache->SetDepthOffset(0);
    }
}

int32_t SfxApplyLightSet(const SfxSpriteRecord& quad)
{
    CGeStateCache* cache = g_geStateCache;
    if (cache != nullptr)
        cache->SetColourMaterial(7);
    CSceneLightSystem* system = g_sceneLightSystem;
    const int32_t id = quad.lightSet;
    if (id < 0) {
        // Lighting itself is not touched for a negative id; SfxLightsOff is the call that turns it
        // off.
        if (system != nullptr)
            system->SetCurrentLightSet(id);
        return id;
    }
    // The set applied last needs no new binding. SfxLightsOff records -1, so the next set after it
    // is bound afresh.
    if (system != nullptr && id == system->GetCurrentLightSet())
        return id;
    CLightSet* set = system != nullptr ? system->GetLightSets().Get(id) : nullptr;
    // Reached both when there is no light system and when it has no set under this id.
    if (set == nullptr) {
        if (cache != nullptr)
            cache->Disable(plat::kGuLighting);
        return -1;
    }
    for (int32_t i = 0; i < 4; ++i) {
        const CLight* light = set->GetLightConst(i);
        // An empty slot is passed on as null, so it does not keep a light from the set before.
        // Lighting goes on only if some slot holds a light.
        g_drawSystem.SetLight(i, light);
        if (light != nullptr && cache != nullptr)
            cache->Enable(plat::kGuLighting);
    }
    system->SetCurrentLightSet(id);
    return id;
}

void SfxLightsOff()
{
    if (CGeStateCache* cache = g_geStateCache) {
        cache->SetColourMaterial(7);
        cache->Disable(plat::kGuLighting);
    }
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->SetCurrentLightSet(-1);
}

#pragma once

#include "graphics/MathTypes.h"
#include "graphics/ModelDrawData.h"

#include <cstdint>

class CGenericLight;
class CMaterialKind;
class CTexture;
class CTextureSet;

// The per-model state of one draw, on the drawing code's stack.
struct ModelDrawRecord
{
    BoneSet loadedBones;
    int32_t lastMaterial = -1;
    int32_t lastTexture = -1;
    const CMaterialKind* kind = nullptr;
    uint8_t alpha = 0;
    uint32_t diffuse = 0, ambient = 0;
    CTextureSet* textures = nullptr;
};

// Instance draw flags.
enum : uint32_t {
    kInstanceOwnColours = 0x1,
    kInstanceModulateColours = 0x2,
    kInstanceNoBlend = 0x4,
    kInstanceKeepBlend = 0x40,
    kInstanceOneColour = 0x80,
    kInstanceScaleTexture = 0x100,
    kInstanceTextureOverride = 0x200,
    kInstanceFixedTextureTransform = 0x400,
    kInstanceNoFog = 0x2000,
    kInstanceTextureFrame = 0x4000,
    kInstanceNoTexture = 0x8000,
    kInstanceNoColourMaterial = 0x10000,
    kInstanceKeepLights = 0x20000,
    kInstanceMaterialDepthOffset = 0x200000,
};

// Visibility of the rigid meshes bound to each bone.
class CBoneVisibility
{
public:
    CBoneVisibility() = default;
    explicit CBoneVisibility(int32_t count);
    virtual ~CBoneVisibility();
    CBoneVisibility(const CBoneVisibility&) = delete;
    CBoneVisibility& operator=(const CBoneVisibility&) = delete;
    // Ignored outside 0..count-1.
    virtual void Set(int32_t index, uint8_t value);
    // Bones outside the set are visible.
    virtual bool IsVisible(int32_t index) const;
    virtual void ResetAll();
    int32_t GetCount() const { return m_count; }

private:
    uint8_t* m_bytes = nullptr;
    int32_t m_count = 0;
};

// How a model is drawn, asked by every drawing step. This base is what a
// draw without an instance uses: no flags, nothing applied, every material
// visible, texture scale 1, 1 and offset 0, 0.
class CModelDrawParams
{
public:
    virtual ~CModelDrawParams() = default;
    virtual void Reset() {}
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    // Both take the index of the material being drawn.
    virtual const float* GetTextureScale(int32_t material) const;
    virtual const float* GetTextureOffset(int32_t material) const;
    virtual int32_t IsMaterialVisible(int32_t) const { return 1; }
    virtual uint32_t GetAmbientColour() const { return 0; }
    virtual uint32_t GetDiffuseColour() const { return 0; }
    virtual CTexture* GetTextureOverride() const { return nullptr; }
    virtual int32_t GetTextureFrame(int32_t) const { return 0; }
    virtual int32_t GetRenderBucket() const { return 0; }
    virtual Matrix44** GetBoneMatrices() const { return nullptr; }
    virtual int32_t GetBoneCount() const { return 0; }
    virtual int32_t ApplyLights() { return -1; }
    virtual int32_t ApplyFog() { return -1; }
    virtual const CBoneVisibility* GetBoneVisibilityForDraw() const { return nullptr; }

    uint32_t flags = 0;
    ModelDrawRecord* drawRecord = nullptr;
};

// The draw parameters of one drawn copy of a model.
class CModelInstance : public CModelDrawParams
{
public:
    // Bone matrices from the game-resource heap, each the identity; a count
    // whose storage cannot be had leaves the instance without bones.
    explicit CModelInstance(int32_t boneCount);
    ~CModelInstance() override;
    CModelInstance(const CModelInstance&) = delete;
    CModelInstance& operator=(const CModelInstance&) = delete;

    void Reset() override;
    // Depth offset, model colour (ambient light), alpha test and, while the
    // model colour is translucent, the blend mode.
    void BeginDraw() override;
    void EndDraw() override;
    uint8_t GetParamByte() const { return m_paramByte; }
    void SetParamByte(uint8_t value) { m_paramByte = value; }
    const float* GetTextureScale(int32_t) const override { return m_textureScale; }
    const float* GetTextureOffset(int32_t) const override { return m_textureOffset; }
    uint32_t GetAmbientColour() const override { return m_ambientColour; }
    uint32_t GetDiffuseColour() const override { return m_diffuseColour; }
    uint32_t GetThirdColour() const { return m_thirdColour; }
    void SetAmbientColour(uint32_t colour) { m_ambientColour = colour; }
    void SetDiffuseColour(uint32_t colour) { m_diffuseColour = colour; }
    void SetThirdColour(uint32_t colour) { m_thirdColour = colour; }
    CTexture* GetTextureOverride() const override { return m_textureOverride; }
    void SetTextureOverride(CTexture* texture) { m_textureOverride = texture; }
    int32_t GetTextureFrame(int32_t base) const override { return base + m_frameOffset; }
    void SetTextureFrameOffset(int32_t offset) { m_frameOffset = offset; }
    // Ambient colour: the colour with white RGB; diffuse: it with alpha 255.
    void SetColour(uint32_t colour);
    void SetTextureScale(float u, float v);
    void SetTextureOffset(float u, float v);
    // Adds and keeps the offsets wrapped into 0..1, so scrolling for ever
    // neither grows nor loses precision.
    void AddTextureOffset(float du, float dv);
    void WrapTextureOffset();
    void SetRenderBucket(int32_t bucket) { m_renderBucket = bucket; }
    int32_t GetRenderBucket() const override { return m_renderBucket; }
    int32_t GetDefaultRenderBucket() const { return m_defaultRenderBucket; }
    void SetBoneMatrixCopy(int32_t index, const Matrix44& matrix);
    void SetBoneMatrix(int32_t index, const Matrix44& matrix);
    Matrix44* GetBoneMatrixStorage() const { return m_storage; }
    Matrix44** GetBoneMatrices() const override { return m_pointers; }
    int32_t GetBoneCount() const override { return m_boneCount; }
    void SetModelColour(uint32_t colour) { m_modelColour = colour; }
    uint32_t GetModelColour() const { return m_modelColour; }
    void SetAlphaReference(uint8_t reference) { m_alphaReference = reference; }
    uint8_t GetAlphaReference() const { return m_alphaReference; }
    void SetBlendMode(uint8_t mode) { m_blendMode = mode; }
    uint8_t GetBlendMode() const { return m_blendMode; }
    void SetDepthOffset(int32_t offset) { m_depthOffset = offset; }
    int32_t GetDepthOffset() const { return m_depthOffset; }
    void SetDefaultRenderBucket(int32_t bucket) { m_defaultRenderBucket = bucket; }

    int32_t CreateOwnLights();
    void SetLightSet(int32_t index);
    int32_t GetLightSet() const { return m_lightSet; }
    void SetLight(int32_t index, CGenericLight* light);
    void CopyLightsFrom(const CModelInstance& other);
    void SetOwnLightFrom(int32_t index, const CGenericLight& light);
    void BlendLightSets(int32_t from, int32_t to, float t);
    CGenericLight* GetOwnLight(int32_t index) const;
    const CGenericLight* GetLightSlot(int32_t index) const
    {
        return index >= 0 && index < 4 ? m_lights[index] : nullptr;
    }
    // Sends the instance's lights (its own or a scene light set); the id of
    // what was applied, −1 for none or its own lights.
    int32_t ApplyLights() override;
    void SetFogIndex(int32_t index) { m_fogIndex = index; }
    int32_t ApplyFog() override;
    CBoneVisibility* GetBoneVisibility() const { return m_visibility; }
    const CBoneVisibility* GetBoneVisibilityForDraw() const override { return m_visibility; }
    void ResizeBoneVisibility(int32_t count);

private:
    void FreeOwnLight(int32_t index);

    Matrix44* m_storage = nullptr;
    Matrix44** m_pointers = nullptr;
    int32_t m_boneCount = 0;
    CBoneVisibility* m_visibility = nullptr;
    uint32_t m_modelColour = 0xff000000u;
    uint32_t m_ambientColour = 0xffffffffu;
    uint32_t m_diffuseColour = 0xffffffffu;
    uint32_t m_thirdColour = 0;
    CTexture* m_textureOverride = nullptr;
    int32_t m_frameOffset = 0;
    float m_textureScale[2] = {1.0f, 1.0f};
    float m_textureOffset[2] = {0, 0};
    uint8_t m_paramByte = 48;
    uint8_t m_alphaReference = 1;
    uint8_t m_blendMode = 0;
    int32_t m_renderBucket = 2;
    int32_t m_defaultRenderBucket = 2;
    int32_t m_depthOffset = 0;
    CGenericLight* m_lights[4] = {};
    uint32_t m_ownedLights = 0;
    int32_t m_lightSet = -1;
    int32_t m_fogIndex = -1;
};

// A flattened, subtractive copy of a model (a shadow-like overlay): fog,
// lighting and depth writes off, blending (reverse subtract, source alpha,
// fixed white), the model colour as ambient light, an identity texture
// transform; bucket 4, depth offset 80.
class COverlayInstance : public CModelInstance
{
public:
    explicit COverlayInstance(int32_t boneCount);
    void BeginDraw() override;
    void EndDraw() override;
};

// The overlay with one bone, as the game model wrapper keeps for its model.
class CSingleBoneOverlayInstance final : public COverlayInstance
{
public:
    CSingleBoneOverlayInstance();
};

// The mesh renderer: the begin and end of one model draw and the per-mesh
// engine work.
void BeginModelDraw(const CModelDrawData& data, CModelDrawParams& instance);
void EndModelDraw(const CModelDrawData& data, CModelDrawParams& instance);
void DrawMesh(const CModelMesh& mesh, const Matrix44* skinning, const Matrix44* world, CModelMaterial* const* materials,
              CModelDrawParams& instance);

// Points the instance's first min(n, bone count) bone matrices at the
// given matrices (the owner animates them).
void CopyBoneMatrixPointers(CModelInstance& instance, Matrix44* const* pointers, int32_t n);

// Wraps into 0..1 (non-finite values become 0).
float WrapUnit(float value);

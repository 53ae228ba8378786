#pragma once

#include <cstdint>

// The last value sent for each engine state of the draw path. Every setter
// compares and records the command only on change. Rebuilt by ResetGeState
// at every frame begin; code that sends state around it leaves it stale.
class CGeStateCache
{
public:
    void Enable(int32_t state);
    void Disable(int32_t state);
    bool IsEnabled(int32_t state) const { return state >= 0 && state < 32 && (m_enabled >> state & 1) != 0; }
    void SetBlendFunc(int32_t operation, int32_t source, int32_t destination, uint32_t sourceFix,
                      uint32_t destinationFix);
    void SetAlphaFunc(int32_t function, int32_t reference, int32_t mask);
    void SetDepthFunc(int32_t function);
    void SetDepthMask(int32_t mask);
    void SetDepthOffset(int32_t offset);
    void SetShadeModel(int32_t model);
    // The engine's face-order argument (1: counter-clockwise faces are front).
    void SetFrontFace(int32_t order);
    void SetColourMaterial(int32_t components);
    void SetSpecularPower(float power);
    void SetAmbient(uint32_t colour);
    void SetTextureScale(float u, float v);
    void SetTextureOffset(float u, float v);
    // Ambient (with alpha), diffuse and specular, each sent only when it differs.
    void SetMaterialColour(uint32_t colour);
    // Material ambient (with alpha) or diffuse alone, sent only when it differs.
    void SetMaterialAmbient(uint32_t colour);
    void SetMaterialDiffuse(uint32_t colour);
    void SetTextureFunction(int32_t function, int32_t component);
    void SetFog(float nearZ, float farZ, uint32_t colour);

    int32_t GetFrontFace() const { return m_frontFace; }
    int32_t GetDepthMask() const { return m_depthMask; }
    int32_t GetDepthFunc() const { return m_depthFunc; }
    void GetBlendFunc(int32_t out[5]) const;
    void GetAlphaFunc(int32_t out[3]) const;
    uint32_t GetMaterialAmbient() const { return m_materialAmbient; }
    float GetSpecularPower() const { return m_specularPower; }
    int32_t GetColourMaterial() const { return m_colourMaterial; }

private:
    friend void ResetGeState();
    uint32_t m_enabled = 0;
    int32_t m_shadeModel = 0;
    int32_t m_frontFace = 0;
    int32_t m_depthMask = 0;
    int32_t m_depthFunc = 0;
    int32_t m_depthOffset = 0;
    int32_t m_blendOp = 0, m_blendSrc = 0, m_blendDst = 0;
    uint32_t m_blendSrcFix = 0, m_blendDstFix = 0;
    int32_t m_alphaFunc = 0, m_alphaRef = 0, m_alphaMask = 0;
    float m_texOffsetU = 0, m_texOffsetV = 0;
    float m_texScaleU = 0, m_texScaleV = 0;
    uint32_t m_ambient = 0;
    float m_specularPower = 0;
    int32_t m_colourMaterial = 0;
    uint32_t m_materialAmbient = 0, m_materialDiffuse = 0, m_materialSpecular = 0;
    float m_fogNear = 0, m_fogFar = 0;
    uint32_t m_fogColour = 0;
    int32_t m_texFunction = -1, m_texComponent = -1;
};

// The cache, set by ResetGeState (null before the first reset).
extern CGeStateCache* g_geStateCache;

// Disables every state 0..21, then enables scissor, depth test, lighting, face
// culling, texturing, alpha test and clip planes, and sends the cache's
// defaults (smooth shading, face order 1, ambient black with alpha 255, depth
// function greater-or-equal, blend (add, source alpha, one minus source
// alpha), alpha function (greater-or-equal, 1, 255), texture offset 0 and
// scale 1, specular power 1, material colours 0, colour material 7, fog
// −1/−1). The texture function becomes unknown.
void ResetGeState();
// The state at the start of every frame (after the clear).
void SetDefaultFrameState(bool renderTargetIs16Bit);

// Render-bucket state operations.
void BeginOpaqueState();
void EndOpaqueState();
void BeginClipFreeState(int32_t bucket);
void EndClipFreeState(int32_t bucket);
void BeginLitDepthState();
void BeginTranslucentState();
void EndTranslucentState();
void BeginOverlayState();
void EndOverlayState();

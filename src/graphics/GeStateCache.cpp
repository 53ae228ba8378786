/*
 * Filters render state changes so that a value the engine already holds is not recorded again.
 * ResetGeState is the base: it sends a full set of values without comparing and writes the same
 * values into the one cache object, which makes the later comparisons valid. SetDefaultFrameState
 * runs that reset and adds the settings of a new frame. The Begin and End functions then move
 * between render buckets through the cached setters, so each sends only what differs from the
 * state before it. Texture filter, wrap, mapping and scissor rectangle are not cached and go out
 * on each call.
 */
#include "graphics/GeStateCache.h"

#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"

#include <cstring>
#include <initializer_list>

CGeStateCache* g_geStateCache = nullptr;

namespace {

// The only cache instance in use here; the functions below reach it directly, while other code
// goes through g_geStateCache once the first reset has set it.
CGeStateCache s_cache;

// Compares bits, not values: 0.0 and -0.0 count as different and are sent again, while a NaN with
// the same bits counts as unchanged.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// Sent only for a 16-bit render target, when SetDefaultFrameState turns dithering on.
const int8_t kDitherMatrix0[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};

}  // namespace

void CGeStateCache::Enable(int32_t state)
{
    // The states share one 32-bit word, so numbers outside 0..31 are dropped before the shift.
    if (state < 0 || state >= 32 || IsEnabled(state))
        return;
    // The bit must follow every command sent, or a later Enable or Disable would wrongly be
    // skipped.
    m_enabled |= 1u << state;
    plat::GuEnable(state);
}

void CGeStateCache::Disable(int32_t state)
{
    if (state < 0 || state >= 32 || !IsEnabled(state))
        return;
    m_enabled &= ~(1u << state);
    plat::GuDisable(state);
}

void CGeStateCache::SetBlendFunc(int32_t operation, int32_t source, int32_t destination, uint32_t sourceFix,
                                 uint32_t destinationFix)
{
    // The five values go out as one call, so a change in either fixed colour alone sends the whole
    // function again.
    if (m_blendOp == operation && m_blendSrc == source && m_blendDst == destination && m_blendSrcFix == sourceFix &&
        m_blendDstFix == destinationFix)
        return;
    m_blendOp = operation;
    m_blendSrc = source;
    m_blendDst = destination;
    m_blendSrcFix = sourceFix;
    m_blendDstFix = destinationFix;
    plat::GuBlendFunc(operation, source, destination, sourceFix, destinationFix);
}

void CGeStateCache::SetAlphaFunc(int32_t function, int32_t reference, int32_t mask)
{
    if (m_alphaFunc == function && m_alphaRef == reference && m_alphaMask == mask)
        return;
    m_alphaFunc = function;
    m_alphaRef = reference;
    m_alphaMask = mask;
    plat::GuAlphaFunc(function, reference, mask);
}

void CGeStateCache::SetDepthFunc(int32_t function)
{
    if (m_depthFunc == function)
        return;
    m_depthFunc = function;
    plat::GuDepthFunc(function);
}

void CGeStateCache::SetDepthMask(int32_t mask)
{
    if (m_depthMask == mask)
        return;
    m_depthMask = mask;
    plat::GuDepthMask(mask);
}

void CGeStateCache::SetDepthOffset(int32_t offset)
{
    if (m_depthOffset == offset)
        return;
    m_depthOffset = offset;
    // A negative offset is passed on as its two's complement bits.
    plat::GuDepthOffset(uint32_t(offset));
}

void CGeStateCache::SetShadeModel(int32_t model)
{
    if (m_shadeModel == model)
        return;
    m_shadeModel = model;
    plat::GuSendCommand(plat::kGeShadeModel, uint32_t(model));
}

void CGeStateCache::SetFrontFace(int32_t order)
{
    if (m_frontFace == order)
        return;
    m_frontFace = order;
    plat::GuSendCommand(plat::kGeCullOrder, uint32_t(order));
}

void CGeStateCache::SetColourMaterial(int32_t components)
{
    if (m_colourMaterial == components)
        return;
    m_colourMaterial = components;
    plat::GuSendCommand(plat::kGeColourMaterial, uint32_t(components));
}

void CGeStateCache::SetSpecularPower(float power)
{
    if (SameFloat(m_specularPower, power))
        return;
    m_specularPower = power;
    plat::GuSendCommandf(plat::kGeSpecularPower, power);
}

void CGeStateCache::SetAmbient(uint32_t colour)
{
    if (m_ambient == colour)
        return;
    m_ambient = colour;
    // A command argument holds 24 bits, so the colour is split: 0xFF000000 goes out as colour 0
    // and alpha 0xFF.
    plat::GuSendCommand(plat::kGeAmbientColour, colour & 0xFFFFFF);
    plat::GuSendCommand(plat::kGeAmbientAlpha, colour >> 24);
}

void CGeStateCache::SetTextureScale(float u, float v)
{
    if (SameFloat(m_texScaleU, u) && SameFloat(m_texScaleV, v))
        return;
    m_texScaleU = u;
    m_texScaleV = v;
    plat::GuSendCommandf(plat::kGeTexScaleU, u);
    plat::GuSendCommandf(plat::kGeTexScaleV, v);
}

void CGeStateCache::SetTextureOffset(float u, float v)
{
    if (SameFloat(m_texOffsetU, u) && SameFloat(m_texOffsetV, v))
        return;
    m_texOffsetU = u;
    m_texOffsetV = v;
    plat::GuSendCommandf(plat::kGeTexOffsetU, u);
    plat::GuSendCommandf(plat::kGeTexOffsetV, v);
}

void CGeStateCache::SetMaterialColour(uint32_t colour)
{
    // The three parts are compared separately because SetMaterialAmbient and SetMaterialDiffuse
    // can have changed one of them alone.
    if (m_materialAmbient != colour) {
        m_materialAmbient = colour;
        plat::GuSendCommand(plat::kGeMaterialAmbient, colour & 0xFFFFFF);
        plat::GuSendCommand(plat::kGeMaterialAlpha, colour >> 24);
    }
    // The comparison covers all 32 bits though only the low 24 are sent, so a change of alpha
    // alone sends the same diffuse colour again.
    if (m_materialDiffuse != colour) {
        m_materialDiffuse = colour;
        plat::GuSendCommand(plat::kGeMaterialDiffuse, colour & 0xFFFFFF);
    }
    if (m_materialSpecular != colour) {
        m_materialSpecular = colour;
        plat::GuSendCommand(plat::kGeMaterialSpecular, colour & 0xFFFFFF);
    }
}

void CGeStateCache::SetTextureFunction(int32_t function, int32_t component)
{
    if (m_texFunction == function && m_texComponent == component)
        return;
    m_texFunction = function;
    m_texComponent = component;
    plat::GuTexFunc(function, component);
}

void CGeStateCache::SetMaterialAmbient(uint32_t colour)
{
    if (m_materialAmbient == colour)
        return;
    m_materialAmbient = colour;
    plat::GuSendCommand(plat::kGeMaterialAmbient, colour & 0xFFFFFF);
    plat::GuSendCommand(plat::kGeMaterialAlpha, colour >> 24);
}

void CGeStateCache::SetMaterialDiffuse(uint32_t colour)
{
    if (m_materialDiffuse == colour)
        return;
    m_materialDiffuse = colour;
    plat::GuSendCommand(plat::kGeMaterialDiffuse, colour & 0xFFFFFF);
}

void CGeStateCache::SetFog(float nearZ, float farZ, uint32_t colour)
{
    if (SameFloat(m_fogNear, nearZ) && SameFloat(m_fogFar, farZ) && m_fogColour == colour)
        return;
    m_fogNear = nearZ;
    m_fogFar = farZ;
    m_fogColour = colour;
    plat::GuFog(nearZ, farZ, colour);
}

// Fills the array in the parameter order of SetBlendFunc, so a caller can save the function and
// set it back; casting the last two values back to uint32_t restores the fixed colours exactly.
void CGeStateCache::GetBlendFunc(int32_t out[5]) const
{
    out[0] = m_blendOp;
    out[1] = m_blendSrc;
    out[2] = m_blendDst;
    out[3] = int32_t(m_blendSrcFix);
    out[4] = int32_t(m_blendDstFix);
}

void CGeStateCache::GetAlphaFunc(int32_t out[3]) const
{
    out[0] = m_alphaFunc;
    out[1] = m_alphaRef;
    out[2] = m_alphaMask;
}

// Sends everything through plat directly, not through the setters: they would skip a value that
// the cache happens to hold already, even if the engine does not. Each field written here must
// match the command beside it.
void ResetGeState()
{
    g_geStateCache = &s_cache;
    CGeStateCache& c = s_cache;
    // Cleared together with the disables below, so no bit from an earlier frame makes a later
    // Enable return early.
    c.m_enabled = 0;
    for (int32_t state = 0; state < plat::kGuStateCount; ++state)
        plat::GuDisable(state);
    for (int32_t state : {plat::kGuScissorTest, plat::kGuDepthTest, plat::kGuLighting, plat::kGuCullFace,
                          plat::kGuTexture2D, plat::kGuAlphaTest, plat::kGuClipPlanes}) {
        c.m_enabled |= 1u << state;
        plat::GuEnable(state);
    }
    c.m_shadeModel = 1;
    plat::GuSendCommand(plat::kGeShadeModel, 1);
    // The cache keeps the engine's face-order argument itself.
    c.m_frontFace = 1;
    plat::GuSendCommand(plat::kGeCullOrder, 1);
    // Sent in the same two parts as in SetAmbient.
    c.m_ambient = 0xFF000000u;
    plat::GuSendCommand(plat::kGeAmbientColour, 0);
    plat::GuSendCommand(plat::kGeAmbientAlpha, 0xFF);
    c.m_depthFunc = plat::kGeGreaterEqual;
    plat::GuDepthFunc(c.m_depthFunc);
    c.m_depthMask = 0;
    plat::GuDepthMask(0);
    c.m_depthOffset = 0;
    plat::GuDepthOffset(0);
    c.m_blendOp = 0;
    c.m_blendSrc = 2;
    c.m_blendDst = 3;
    c.m_blendSrcFix = 0;
    c.m_blendDstFix = 0;
    plat::GuBlendFunc(0, 2, 3, 0, 0);
    c.m_alphaFunc = plat::kGeGreaterEqual;
    c.m_alphaRef = 1;
    c.m_alphaMask = 255;
    plat::GuAlphaFunc(c.m_alphaFunc, 1, 255);
    c.m_texOffsetU = c.m_texOffsetV = 0;
    plat::GuTexOffset(0, 0);
    c.m_texScaleU = c.m_texScaleV = 1;
    plat::GuTexScale(1, 1);
    c.m_specularPower = 1.0f;
    plat::GuSpecular(1.0f);
    c.m_materialAmbient = c.m_materialDiffuse = c.m_materialSpecular = 0;
    plat::GuSendCommand(plat::kGeMaterialAmbient, 0);
    plat::GuSendCommand(plat::kGeMaterialAlpha, 0);
    plat::GuSendCommand(plat::kGeMaterialDiffuse, 0);
    plat::GuSendCommand(plat::kGeMaterialSpecular, 0);
    c.m_colourMaterial = 7;
    plat::GuSendCommand(plat::kGeColourMaterial, 7);
    // The cache holds just what is sent, so SetFog with any other range or colour goes out.
    c.m_fogNear = c.m_fogFar = -1;
    c.m_fogColour = 0;
    plat::GuFog(-1, -1, 0);
    // Unknown, so the next change is always sent; an invalid function would
    // reach the engine if it were sent now.
    c.m_texFunction = c.m_texComponent = -1;
}

// The reset comes first because the setters used afterwards compare against the values it leaves.
void SetDefaultFrameState(bool renderTargetIs16Bit)
{
    ResetGeState();
    CGeStateCache& c = s_cache;
    plat::GuScissor(0, 0, 480, 272);
    // Depth runs downwards, 65000 at the near end and 100 at the far end, which is why the depth
    // function is greater-or-equal: nearer fragments have the larger value.
    plat::GuDepthRange(65000, 100);
    c.SetDepthFunc(plat::kGeGreaterEqual);
    plat::GuTexFilter(5, 1);
    plat::GuTexWrap(0, 0);
    // Sent around the cache, whose texture function stays unknown, so the first SetTextureFunction
    // of the frame is sent even for these same values.
    plat::GuTexFunc(0, 1);
    plat::GuTexMapMode(0, 0, 0);
    plat::GuTexLevelMode(0, 0.0f);
    plat::GuLightMode(1);
    // The reset has just recorded clip planes on and offset 0, so these two calls send nothing
    // unless its defaults change.
    c.Enable(plat::kGuClipPlanes);
    c.SetDepthOffset(0);
    // For other targets dithering stays off, as the reset left it.
    if (renderTargetIs16Bit) {
        c.Enable(plat::kGuDither);
        plat::GuSetDither(kDitherMatrix0);
    }
}

// Sets lighting, fog, depth and alpha function, but leaves blending, culling, texturing and the
// alpha test switch as the previous bucket left them.
void BeginOpaqueState()
{
    CGeStateCache& c = s_cache;
    c.Enable(plat::kGuLighting);
    c.Enable(plat::kGuFog);
    plat::GuTexFilter(7, 1);
    c.Enable(plat::kGuDepthTest);
    c.SetDepthFunc(plat::kGeGreaterEqual);
    c.SetDepthMask(0);
    c.SetAmbient(0xFF000000u);
    c.SetAlphaFunc(plat::kGeGreaterEqual, 1, 255);
}

// Sends something only if drawing in the bucket changed the alpha function.
void EndOpaqueState() { s_cache.SetAlphaFunc(plat::kGeGreaterEqual, 1, 255); }

// Clip planes go off for each bucket, but only bucket 1 also forces the lit depth state; others
// keep the depth, lighting and fog they find.
void BeginClipFreeState(int32_t bucket)
{
    s_cache.Disable(plat::kGuClipPlanes);
    if (bucket == 1)
        BeginLitDepthState();
}

// Only the clip planes come back; the depth, lighting and fog settings made for bucket 1 stay.
void EndClipFreeState(int32_t) { s_cache.Enable(plat::kGuClipPlanes); }

void BeginLitDepthState()
{
    CGeStateCache& c = s_cache;
    c.Enable(plat::kGuDepthTest);
    c.SetDepthFunc(plat::kGeGreaterEqual);
    c.SetDepthMask(0);
    c.Enable(plat::kGuLighting);
    c.Enable(plat::kGuFog);
}

// The depth test switch and function are not touched, so they carry over from the bucket before.
void BeginTranslucentState()
{
    CGeStateCache& c = s_cache;
    c.Enable(plat::kGuTexture2D);
    c.Disable(plat::kGuLighting);
    c.Disable(plat::kGuFog);
    // With mask 1 depth is tested but not written, so translucent surfaces do not hide what is
    // drawn after them.
    c.SetDepthMask(1);
    c.Disable(plat::kGuCullFace);
    c.SetSpecularPower(10.0f);
    c.SetShadeModel(1);
    c.SetColourMaterial(3);
    c.Enable(plat::kGuBlend);
    c.SetBlendFunc(0, 2, 3, 0, 0);
    c.Enable(plat::kGuAlphaTest);
    // With reference 1, a fragment of alpha 0 fails (0 >= 1 is false) and one of alpha 1 passes,
    // so fully transparent texels are dropped.
    c.SetAlphaFunc(plat::kGeGreaterEqual, 1, 255);
}

// Not a mirror of BeginTranslucentState: blending stays on, the alpha test goes off, and lighting,
// fog, specular power 10 and colour material 3 stay as set until something changes them.
void EndTranslucentState()
{
    CGeStateCache& c = s_cache;
    c.Enable(plat::kGuCullFace);
    c.SetDepthMask(0);
    c.Enable(plat::kGuBlend);
    c.SetBlendFunc(0, 2, 3, 0, 0);
    c.Disable(plat::kGuAlphaTest);
}

void BeginOverlayState()
{
    CGeStateCache& c = s_cache;
    c.Disable(plat::kGuDepthTest);
    c.Disable(plat::kGuAlphaTest);
    c.Disable(plat::kGuFog);
    c.Disable(plat::kGuLighting);
    c.Enable(plat::kGuBlend);
    // Puts the texture transform back to the reset values, in case earlier drawing scaled or
    // scrolled it.
    c.SetTextureScale(1, 1);
    c.SetTextureOffset(0, 0);
}

// Depth test, fog and lighting stay off here, and texturing is now off too; whatever draws next
// has to enable what it needs.
void EndOverlayState()
{
    CGeStateCache& c = s_cache;
    c.Disable(plat::kGuBlend);
    c.Disable(plat::kGuTexture2D);
    // Set even though blending is now off, so the next Enable of blending starts from the usual
    // function.
    c.SetBlendFunc(0, 2, 3, 0, 0);
    c.Enable(plat::kGuAlphaTest);
}

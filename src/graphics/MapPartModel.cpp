/*
 * Sets the engine state for map parts drawn in one render bucket, and exchanges model textures for
 * cached ones. BeginDraw and EndDraw each test the bucket and the state cache, so neither may
 * change between the two calls, or one would set state that the other does not undo. Separately,
 * ReplaceTextureFromList records the texture indices it feeds, and RestoreReplacedTextures walks
 * that record to release them.
 */
#include "graphics/MapPartModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/FlverModel.h"
#include "graphics/GeStateCache.h"
#include "graphics/RenderManager.h"
#include "graphics/SceneLightSystem.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"

namespace {

// One row holds the arguments of a SetBlendFunc call in call order. Presets 4 and 5 differ only in
// the operation, 0 against 2.
struct BlendPreset
{
    int32_t operation, source, destination;
    uint32_t sourceFix, destinationFix;
};

// Preset 1 turns blending off and has no function.
const BlendPreset kBlendPresets[6] = {
    {0, 2, 3, 0, 0},  {0, 0, 0, 0, 0},         {0, 2, 3, 0, 0},
    {0, 0, 10, 0, 0}, {0, 2, 10, 0, 0xFFFFFF}, {2, 2, 10, 0, 0xFFFFFF},
};

}  // namespace

void SetBlendPreset(int32_t preset)
{
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr || preset < 0 || preset > 5)
        return;
    // The blend function stays as it was. Row 1 of the table is a filler that keeps the row number
    // equal to the preset number.
    if (preset == 1) {
        cache->Disable(plat::kGuBlend);
        return;
    }
    const BlendPreset& row = kBlendPresets[preset];
    cache->Enable(plat::kGuBlend);
    cache->SetBlendFunc(row.operation, row.source, row.destination, row.sourceFix, row.destinationFix);
}

void CMapPartModelInstance::BeginDraw()
{
    CGeStateCache* cache = g_geStateCache;
    if (GetRenderBucket() != kMapPartStateBucket || cache == nullptr) {
        CModelInstance::BeginDraw();
        return;
    }
    cache->SetDepthOffset(GetDepthOffset());
    cache->SetAmbient(GetModelColour());
    // With a greater-or-equal comparison a reference of 0 would let every pixel through, so the
    // test is switched off instead.
    if (GetAlphaReference() != 0) {
        cache->Enable(plat::kGuAlphaTest);
        cache->SetAlphaFunc(plat::kGeGreaterEqual, GetAlphaReference(), 255);
    } else {
        cache->Disable(plat::kGuAlphaTest);
    }
    SetBlendPreset(GetBlendMode());
    if (m_depthTestOff != 0)
        cache->Disable(plat::kGuDepthTest);
    else
        cache->Enable(plat::kGuDepthTest);
    cache->SetDepthMask(0);
    cache->Enable(plat::kGuLighting);
    cache->Enable(plat::kGuCullFace);
    cache->Enable(plat::kGuFog);
    // The next lit draw sends its lights again.
    if (g_sceneLightSystem != nullptr)
        g_sceneLightSystem->SetCurrentLightSet(-1);
}

void CMapPartModelInstance::EndDraw()
{
    CGeStateCache* cache = g_geStateCache;
    if (GetRenderBucket() != kMapPartStateBucket || cache == nullptr) {
        CModelInstance::EndDraw();
        return;
    }
    // BeginDraw has sent this same offset, so the cache needs setting back only when it was not 0.
    if (GetDepthOffset() != 0)
        cache->SetDepthOffset(0);
    cache->Disable(plat::kGuLighting);
    cache->SetDepthMask(1);
    cache->Disable(plat::kGuCullFace);
    cache->Disable(plat::kGuFog);
    cache->SetColourMaterial(3);
    // Fixed values, not saved ones: whichever preset BeginDraw chose, even 1 with blending off,
    // later draws find blending on with function 0, 2, 3.
    cache->Enable(plat::kGuBlend);
    cache->SetBlendFunc(0, 2, 3, 0, 0);
    cache->Enable(plat::kGuAlphaTest);
    cache->SetAlphaFunc(plat::kGeGreaterEqual, 1, 255);
    for (uintptr_t& word : g_meshLastBound)
        word = 0;
}

CModelInstance* CMapPartModel::CreateInstance(CHeap* heap, int32_t boneCount)
{
    // GetMapPartInstance casts without a check, so this must keep making a CMapPartModelInstance.
    return NewInHeap<CMapPartModelInstance>(heap, boneCount);
}

CMapPartModelInstance* CMapPartModel::GetMapPartInstance() const
{
    // Only CreateInstance above makes this model's instance.
    return static_cast<CMapPartModelInstance*>(GetInstance());
}

void CMapPartModel::SetDepthTestOff(int32_t value)
{
    if (CMapPartModelInstance* instance = GetMapPartInstance())
        instance->SetDepthTestOff(value);
}

int32_t CMapPartModel::ReplaceTextureFromList(const char* name, uint32_t key)
{
    if (name == nullptr || GetModel() == nullptr)
        return 0;
    int32_t index = GetModel()->FindTextureByBareName(name);
    if (index < 0 || !GetModel()->FeedTexture(index, FindKeyedModelTexture(key)))
        return 0;
    // Recorded only after the feed has succeeded, so the restore never releases a feed that was
    // refused.
    m_replaced.PushBack(index);
    return 1;
}

void CMapPartModel::RestoreReplacedTextures()
{
    // Without a model there is nothing to release, but the record is still cleared, so old indices
    // cannot be applied to a model set later.
    for (uint32_t i = 0; i < m_replaced.Count() && GetModel() != nullptr; ++i)
        GetModel()->ReleaseTextureFeed(m_replaced[i]);
    m_replaced.Clear();
}

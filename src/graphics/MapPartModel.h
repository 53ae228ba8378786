#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/GameModel.h"
#include "graphics/ModelInstance.h"

#include <cstdint>

// The bucket in which a map-part instance sets the engine state itself.
constexpr int32_t kMapPartStateBucket = 6;

// One of the six blend presets through the state cache (sent only on
// change): 0 and 2 source alpha over, 1 blending off, 3 multiply by the
// frame buffer, 4 additive, 5 subtractive. Others change nothing.
void SetBlendPreset(int32_t preset);

// A map part's instance: in bucket 6 it sets up depth offset, ambient
// colour, alpha test, blend preset, depth test, lighting, culling and fog
// itself (and restores the draw path's state after); elsewhere it is a
// plain instance.
class CMapPartModelInstance final : public CModelInstance
{
public:
    explicit CMapPartModelInstance(int32_t boneCount) : CModelInstance(boneCount) {}
    void BeginDraw() override;
    void EndDraw() override;

    void SetDepthTestOff(int32_t value) { m_depthTestOff = value; }
    int32_t GetDepthTestOff() const { return m_depthTestOff; }

private:
    int32_t m_depthTestOff = 0;
};

// The game model of map pieces, map objects and effect models; its
// textures can be exchanged for textures of the keyed texture cache and
// exchanged back.
class CMapPartModel : public CGameModel
{
public:
    static constexpr uint32_t kMaxReplacedTextures = 16;

    CMapPartModel() = default;
    ~CMapPartModel() override = default;

    CModelInstance* CreateInstance(CHeap* heap, int32_t boneCount) override;
    // Feeds the first texture named name (file name without extension)
    // from the keyed cache's texture of key and records its index (a
    // seventeenth is fed but not recorded). 0 for a null name, no texture of
    // that name or no keyed texture (nothing changes then).
    virtual int32_t ReplaceTextureFromList(const char* name, uint32_t key);
    // Gives every recorded texture's reference back to its cache and
    // empties those handles and the record, so a second call does nothing.
    void RestoreReplacedTextures();
    // The instance's depth-test-off word.
    void SetDepthTestOff(int32_t value);

    const CFixedVector<int32_t>& GetReplacedTextures() const { return m_replaced; }
    CMapPartModelInstance* GetMapPartInstance() const;

private:
    CInlineFixedVector<int32_t, kMaxReplacedTextures> m_replaced;
};

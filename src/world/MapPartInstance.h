#pragma once

#include <cfloat>
#include <cstdint>

#include "app/handle/HandleTable.h"
#include "world/MsbEntry.h"

class CGameModel;
class CHeap;
class CModelResource;

// One static part of a map (types 0 and 7): the model its part entry names,
// placed by the part's matrix. Scenes show and hide it by its id through the
// disabled flag.
class CMapPartInstance final : public CHandleItem
{
public:
    static constexpr float kNoBound = FLT_MAX;

    CMapPartInstance() = default;
    CMapPartInstance(const CMapPartInstance&) = delete;
    CMapPartInstance& operator=(const CMapPartInstance&) = delete;
    // Deletes the model.
    ~CMapPartInstance() override;

    // Remembers the part even on failure; false without part, resource or
    // common data, or when the model cannot be had or set up.
    bool Build(CModelResource* resource, const MsbPartEntry& part, CHeap* heap);
    // The update without a stage: every frame, with the fade.
    void UpdateWithFade(float dt);
    // The update under a stage camera: only what needs it.
    void Update(float dt);
    // Nothing when disabled.
    void Draw();
    // With a stage only: the model's x extent when it has one.
    void UpdateBounds();

    bool IsDisabled() const { return m_disabled != 0; }
    void SetDisabled(bool on) { m_disabled = on ? 1 : 0; }
    bool NeedsUpdate() const { return m_needsUpdate != 0; }
    void SetNeedsUpdate() { m_needsUpdate = 1; }
    bool Scrolls() const { return m_scrolls != 0; }
    int32_t GetId() const { return m_id; }
    float GetMinX() const { return m_minX; }
    float GetMaxX() const { return m_maxX; }
    void SetExtent(float minX, float maxX)
    {
        m_minX = minX;
        m_maxX = maxX;
    }
    CGameModel* GetModel() const { return m_model; }
    // The model's draw-layer mask; 0 without a model.
    int32_t GetLayerMask() const;
    const MsbPartEntry& GetPart() const { return m_part; }
    float GetFadeTime() const { return m_fadeTime; }
    void SetFadeTime(float seconds) { m_fadeTime = seconds; }

private:
    uint8_t m_disabled = 0;
    uint8_t m_needsUpdate = 1;
    uint8_t m_scrolls = 0;
    float m_minX = -kNoBound;
    float m_maxX = kNoBound;
    CGameModel* m_model = nullptr;
    MsbPartEntry m_part;
    float m_scrollU = 0;
    float m_scrollV = 0;
    int32_t m_id = -1;
    // Never set from data.
    float m_fadeTime = 0;
};

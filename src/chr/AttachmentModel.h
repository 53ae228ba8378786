#pragma once

#include "graphics/GameModel.h"
#include "graphics/ModelAttachment.h"
#include "sfx/ModelEffectSet.h"

#include <cstdint>

// A weapon or tool a character carries: a game model from the cached weapon
// binder, drawn while visible at the matrix its character hands in. Effect
// requests are kept (one at a time) for the effects to pick up; motions of
// the binder are not played yet. It owns a model effect set and drives it
// each update: enabled while the model was drawn since the last update, so
// an attachment not drawn stops its effects. Nothing yet names an effect
// and dummy for the set, so it stays empty.
class CAttachmentModel final : public CModelAttachment
{
public:
    CAttachmentModel() = default;
    // Stops the set's effects: the set itself leaves them running.
    ~CAttachmentModel() override { m_effects.SetEnabled(false); }

    // 0 when the weapon cache has no binder of that name, it holds no model,
    // or the heap is full.
    int32_t Load(const char* name, CHeap* heap) override;
    void Update(float dt) override;
    int32_t Draw(float depthBias) override;
    int32_t Submit(float depthBias) override;
    void SetMatrix(const Matrix44& matrix) override;
    void SetVisible(uint8_t visible) override;
    bool IsVisible() const override { return m_visible != 0; }
    void SetParam(int32_t a, int32_t b) override;
    // A new request replaces one still waiting.
    void RequestEffect(int32_t effectId, int32_t dummyId) override;
    CGameModel* GetModel() const override { return m_loaded ? const_cast<CGameModel*>(&m_model) : nullptr; }

    // The waiting effect request; false when none.
    bool TakeEffectRequest(int32_t* effectId, int32_t* dummyId);
    void GetParam(int32_t* a, int32_t* b) const
    {
        *a = m_param[0];
        *b = m_param[1];
    }
    CModelEffectSet& GetEffects() { return m_effects; }

private:
    CGameModel m_model;
    CModelEffectSet m_effects;
    uint8_t m_loaded = 0;
    uint8_t m_visible = 0;
    uint8_t m_drawn = 0;
    uint8_t m_effectPending = 0;
    int32_t m_effectId = -1, m_effectDummy = -1;
    int32_t m_param[2] = {};
};

// Makes the character models' attachments CAttachmentModels (called at
// start-up).
void InstallAttachmentModels();

#pragma once

#include "graphics/GameModel.h"
#include "graphics/ModelAttachment.h"

#include <cstdint>

// A weapon or tool a character carries: a game model from the cached weapon
// binder, drawn while visible at the matrix its character hands in. Effect
// requests are kept (one at a time) for the effects to pick up; motions of
// the binder are not played yet.
class CAttachmentModel final : public CModelAttachment
{
public:
    CAttachmentModel() = default;
    ~CAttachmentModel() override = default;

    // 0 when the weapon cache has no binder of that name, it holds no model,
    // or the heap is full.
    int32_t Load(const char* name, CHeap* heap) override;
    void Update(float dt) override;
    int32_t Draw(float depthBias) override;
    int32_t Submit(float depthBias) override;
    void SetMatrix(const Matrix44& matrix) override;
    void SetVisible(uint8_t visible) override { m_visible = visible; }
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

private:
    CGameModel m_model;
    uint8_t m_loaded = 0;
    uint8_t m_visible = 0;
    uint8_t m_effectPending = 0;
    int32_t m_effectId = -1, m_effectDummy = -1;
    int32_t m_param[2] = {};
};

// Makes the character models' attachments CAttachmentModels (called at
// start-up).
void InstallAttachmentModels();

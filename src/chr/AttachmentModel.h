#pragma once

#include "graphics/GameModel.h"
#include "graphics/ModelAttachment.h"
#include "sfx/ModelEffectSet.h"

#include <cstdint>

class CMotionBoneMap;
class CMotionController;

// A weapon or tool a character carries: a game model from the cached weapon
// binder, drawn while visible at the matrix its character hands in, playing
// the binder's motions when it has any, with one effect kept at a dummy of
// its model (a job tool's glow) in its model effect set. The set is driven
// each update: enabled while the model was drawn since the last update, so
// an attachment not drawn, or hidden, stops its effect and starts it anew
// once it is drawn again.
class CAttachmentModel final : public CModelAttachment
{
public:
    CAttachmentModel() = default;
    // The model, the bone map and the motion controller go; the set's
    // effect is stopped (the set itself leaves it running).
    ~CAttachmentModel() override;

    // 0 when the weapon cache has no binder of that name, it holds no model,
    // or the heap is full. A binder without motions (or whose motions do not
    // bind) gives a static attachment.
    int32_t Load(const char* name, CHeap* heap) override;
    // While visible: the motion and the model. Then the effect set, enabled
    // while the attachment was drawn since the last update; the drawn byte
    // is cleared in any case.
    void Update(float dt) override;
    // The two draw passes, while visible; each sets the drawn byte.
    int32_t Draw(float depthBias) override;
    int32_t Submit(float depthBias) override;
    // While visible only.
    void SetMatrix(const Matrix44& matrix) override;
    // A change starts the effect anew (on) or stops it (off).
    void SetVisible(uint8_t visible) override;
    bool IsVisible() const override { return m_visible != 0; }
    // The character's motion to follow: PlayMotion (motion, loop != 0).
    void SetParam(int32_t motion, int32_t loop) override { PlayMotion(motion, loop != 0); }
    // AddNodeEffect.
    void RequestEffect(int32_t effectId, int32_t node) override { AddNodeEffect(effectId, node); }
    CGameModel* GetModel() const override { return m_loaded ? const_cast<CGameModel*>(&m_model) : nullptr; }

    // While visible and animated: from the start, no blend, speed 1.
    void PlayMotion(int32_t motion, bool loop);
    // The one effect at a dummy of the model, to be started; -1 when one is
    // kept already.
    int32_t AddNodeEffect(int32_t effectId, int32_t node) { return m_effects.AddEffect(effectId, node); }

    bool IsAnimated() const { return m_motion != nullptr; }
    uint8_t GetDrawn() const { return m_drawn; }
    const CMotionController* GetMotionController() const { return m_motion; }
    CModelEffectSet& GetEffects() { return m_effects; }

private:
    CGameModel m_model;
    CMotionController* m_motion = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
    CModelEffectSet m_effects;
    uint8_t m_loaded = 0;
    uint8_t m_visible = 0;
    uint8_t m_drawn = 0;
};

// Makes the character models' attachments CAttachmentModels (called at
// start-up).
void InstallAttachmentModels();

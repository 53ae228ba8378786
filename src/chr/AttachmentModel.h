#pragma once

#include "graphics/GameModel.h"
#include "graphics/ModelAttachment.h"
#include "sfx/ModelEffectSet.h"
#include "sfx/NodeEffectList.h"

#include <cstdint>

class CMotionBoneMap;
class CMotionController;

// A weapon or tool a character carries: a game model from the cached weapon
// binder, drawn while visible at the matrix its character hands in, playing
// the binder's motions when it has any, with one effect kept at a node of
// its model (a job tool's glow). It also owns a model effect set and drives
// it each update: enabled while the model was drawn since the last update,
// so an attachment not drawn stops its effects. Nothing yet names an effect
// and dummy for the set, so it stays empty.
class CAttachmentModel final : public CModelAttachment
{
public:
    CAttachmentModel() = default;
    // The model, the bone map and the motion controller go; the node effect
    // and the set's effects are stopped (the set itself leaves them running).
    ~CAttachmentModel() override;

    // 0 when the weapon cache has no binder of that name, it holds no model,
    // or the heap is full. A binder without motions (or whose motions do not
    // bind) gives a static attachment.
    int32_t Load(const char* name, CHeap* heap) override;
    // While visible: the motion, the model, then the node effect (enabled
    // while the attachment was drawn in the last frame). The drawn byte is
    // cleared in any case.
    void Update(float dt) override;
    // The two draw passes, while visible; each sets the drawn byte.
    int32_t Draw(float depthBias) override;
    int32_t Submit(float depthBias) override;
    // While visible only.
    void SetMatrix(const Matrix44& matrix) override;
    // A change starts the node effect anew (on) or ends it (off).
    void SetVisible(uint8_t visible) override;
    bool IsVisible() const override { return m_visible != 0; }
    // The character's motion to follow: PlayMotion (motion, loop != 0).
    void SetParam(int32_t motion, int32_t loop) override { PlayMotion(motion, loop != 0); }
    // AddNodeEffect.
    void RequestEffect(int32_t effectId, int32_t node) override { AddNodeEffect(effectId, node); }
    CGameModel* GetModel() const override { return m_loaded ? const_cast<CGameModel*>(&m_model) : nullptr; }

    // While visible and animated: from the start, no blend, speed 1.
    void PlayMotion(int32_t motion, bool loop);
    // The one node effect, start pending; -1 when one is kept already.
    int32_t AddNodeEffect(int32_t effectId, int32_t node);

    bool IsAnimated() const { return m_motion != nullptr; }
    uint8_t GetDrawn() const { return m_drawn; }
    const CNodeEffectList& GetNodeEffects() const { return m_effects; }
    const CMotionController* GetMotionController() const { return m_motion; }
    CModelEffectSet& GetEffects() { return m_modelEffects; }

private:
    CGameModel m_model;
    CMotionController* m_motion = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
    CNodeEffectList m_effects;
    CModelEffectSet m_modelEffects;
    uint8_t m_loaded = 0;
    uint8_t m_visible = 0;
    uint8_t m_drawn = 0;
};

// Makes the character models' attachments CAttachmentModels (called at
// start-up).
void InstallAttachmentModels();

#pragma once

#include "sfx/SfxElement.h"

#include <cstdint>

// One running effect: the root of the tree of its elements, made by a
// player's spawn. It reads the effect's root record (record 0: pre-roll
// frames at 16, the playback-speed track at 36), makes the top-level
// elements (record 1 and its sibling chain, in record order), pre-rolls,
// evaluates the speed every frame and asks for its own stop once no element
// of the effect is left. It owns the effect context every element reaches.
// Draws nothing itself.
class CSfxInstance final : public CSfxElement
{
public:
    static constexpr int32_t kStateIdle = kStateWaiting;
    static constexpr int16_t kFlagStop = kSfxFlagStop;
    static constexpr int16_t kFlagSoftStop = kSfxFlagSoftStop;
    // A root record may ask for 65,535 pre-roll frames, all run inside one
    // spawn: more than this is not run.
    static constexpr int32_t kMaxPrerollFrames = 900;

    CSfxInstance(CSfxPlayer* player, int32_t effectId);

    // Placed at the spawn position and rotation; the speed at age 0.
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    // The top-level elements, then the pre-roll.
    void BuildChildren() override;

    // Sets the stop flag while running; nothing otherwise.
    void RequestStop();
    void RequestSoftStop() { m_effect.flags = static_cast<int16_t>(m_effect.flags | kFlagSoftStop); }

    // The player's walks, counted (the order they reach instances in).
    void StepTree(float frames);
    void DrawTree();

    SfxEffectContext& GetEffectContext() { return m_effect; }
    const SfxEffectContext& GetEffectContext() const { return m_effect; }
    int32_t GetEffectId() const { return m_effect.effectId; }
    int16_t GetFlags() const { return m_effect.flags; }
    int32_t GetHolderCount() const { return m_effect.holderCount; }
    void SetHolderCount(int32_t count) { m_effect.holderCount = count; }
    uint8_t GetOverlayRun() const { return m_overlayRun; }
    void SetOverlayRun(uint8_t run) { m_overlayRun = run; }
    uint32_t GetDrawMask() const { return m_drawMask; }
    void SetDrawMask(uint32_t mask) { m_drawMask = mask; }
    float GetAlpha() const { return m_effect.alpha; }
    void SetAlpha(float alpha) { m_effect.alpha = alpha; }
    float GetScale() const { return m_effect.scale; }
    void SetScale(float scale) { m_effect.scale = scale; }
    float GetSpeed() const { return m_effect.speed; }
    int32_t GetSpawnValue() const { return m_spawnValue; }
    uint32_t GetSpawnColour() const { return m_spawnColour; }
    void SetSpawnValue(int32_t value, uint32_t colour)
    {
        m_spawnValue = value;
        m_spawnColour = colour;
    }
    bool IsTransformDirty() const { return IsDirty(); }

    // Sequence numbers (from one counter of all instances) of the last tree
    // step and the last draw.
    uint32_t GetLastStepSequence() const { return m_lastStep; }
    uint32_t GetLastDrawSequence() const { return m_lastDraw; }

private:
    void EvaluateSpeed();

    SfxEffectContext m_effect;
    uint8_t m_overlayRun = 0;
    int32_t m_spawnValue = -1;
    uint32_t m_spawnColour = 0x80000000u;
    uint32_t m_drawMask = 0xFFFFFFFFu;
    uint32_t m_lastStep = 0;
    uint32_t m_lastDraw = 0;
};

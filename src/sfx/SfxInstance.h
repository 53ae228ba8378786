#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Stand-in until the effect elements are built: the root of an effect with
// its state, stop flags, counts and spawn data, and no elements. It ends as
// soon as it is asked to stop; with no elements its reference count is 0.
class CSfxInstance
{
public:
    static constexpr uint8_t kStateIdle = 0;
    static constexpr uint8_t kStateRunning = 1;
    static constexpr uint8_t kStateEnded = 2;
    static constexpr uint8_t kFlagStop = 0x02;
    static constexpr uint8_t kFlagSoftStop = 0x04;

    explicit CSfxInstance(int32_t effectId) : m_effectId(effectId) {}

    // Takes the spawn position, rotation and emission direction and starts.
    void Attach(const Vector4& position, const Vector4& rotation, const Vector4& direction);
    // The element step: a stop request ends the instance.
    void Step(float frames);
    // The tree step: ages the instance.
    void StepTree(float frames);
    void DrawTree();
    void DestroyTree() {}
    void Detach() {}
    void RequestStop() { m_flags |= kFlagStop; }
    void RequestSoftStop() { m_flags |= kFlagSoftStop; }

    int32_t GetEffectId() const { return m_effectId; }
    uint8_t GetState() const { return m_state; }
    uint8_t GetFlags() const { return m_flags; }
    int32_t GetHolderCount() const { return m_holderCount; }
    void SetHolderCount(int32_t count) { m_holderCount = count; }
    int32_t GetReferenceCount() const { return m_referenceCount; }
    uint8_t GetOverlayRun() const { return m_overlayRun; }
    void SetOverlayRun(uint8_t run) { m_overlayRun = run; }
    uint32_t GetDrawMask() const { return m_drawMask; }
    void SetDrawMask(uint32_t mask) { m_drawMask = mask; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    int32_t GetSpawnValue() const { return m_spawnValue; }
    uint32_t GetSpawnColour() const { return m_spawnColour; }
    void SetSpawnValue(int32_t value, uint32_t colour)
    {
        m_spawnValue = value;
        m_spawnColour = colour;
    }
    const Vector4& GetLocalPosition() const { return m_localPosition; }
    const Vector4& GetLocalRotation() const { return m_localRotation; }
    const Vector4& GetDirection() const { return m_direction; }
    void SetLocalPosition(const Vector4& position);
    void SetLocalRotation(const Vector4& rotation);
    bool IsTransformDirty() const { return m_transformDirty; }

    // Frames of tree steps taken.
    float GetAge() const { return m_age; }
    // Sequence numbers (from one counter of all instances) of the last tree
    // step and the last draw: they show the order players walk instances in.
    uint32_t GetLastStepSequence() const { return m_lastStep; }
    uint32_t GetLastDrawSequence() const { return m_lastDraw; }

private:
    int32_t m_effectId;
    uint8_t m_state = kStateIdle;
    uint8_t m_flags = 0;
    uint8_t m_overlayRun = 0;
    bool m_transformDirty = false;
    int32_t m_holderCount = 0;
    int32_t m_referenceCount = 0;
    uint32_t m_drawMask = 0xFFFFFFFFu;
    float m_alpha = 1.0f;
    float m_scale = 1.0f;
    int32_t m_spawnValue = -1;
    uint32_t m_spawnColour = 0;
    Vector4 m_localPosition{0, 0, 0, 1};
    Vector4 m_localRotation{0, 0, 0, 1};
    Vector4 m_direction{0, 0, 1, 0};
    float m_age = 0;
    uint32_t m_lastStep = 0;
    uint32_t m_lastDraw = 0;
};

#pragma once

#include "sfx/SfxElement.h"
#include "sfx/SfxMotionCurves.h"

#include <cstdint>

// The base of the moving and drawn element kinds: the record's life (16) and
// start delay (18), and the set-up and motion the sprite, the mover, the
// icon sprite and the model particle share: random angles, the start
// velocity in one of three frames, the spin, the size factors and the step
// along velocity with the fall, thrust and drag curves.
class CSfxMovingElement : public CSfxElement
{
public:
    // Life through SetLife (no random range), start delay as given.
    virtual void ApplyLifeAndDelay();

    const SfxMotionState& GetMotion() const { return m_motion; }
    bool IsStatic() const { return m_static != 0; }
    float GetSpin() const { return m_spin; }
    float GetSizeFactor(int32_t axis) const { return m_sizeFactor[axis < 0 ? 0 : (axis > 2 ? 2 : axis)]; }

protected:
    // The three angles at anglesAt (X, Y, Z) each plus U(-span/2, span/2) of
    // the spans at spansAt, drawn Y, X, Z: qZ x qX x qY.
    Vector4 DrawAngles(uint32_t anglesAt, uint32_t spansAt) const;
    // Velocity A = F applied to direction x (speed + U(0, extra)) x effect
    // scale, F = rotation (frame 0), rotation x parent (1) or parent x
    // rotation (2), the parent's rotation as the transform keeps it.
    void SetupVelocity(const Vector4& rotation, uint8_t frame, float speed, float extra, const Vector4& direction);
    // Fall, thrust and drag tracks each one key of 0 or less.
    bool HasNoMotionCurves(uint32_t fallAt, uint32_t thrustAt, uint32_t dragAt) const;
    // Spin = the value at spinAt + U(-span/2, span/2) of the span after it.
    void SetupSpin(uint32_t spinAt);
    // Factor x = k U(1, largest) when the largest at largestAt[x] is 1 or
    // more, else k; with sameAt set, the later axes take the first's factor.
    void SetupSizeFactors(const uint32_t* largestAt, int32_t axes, uint32_t sameAt);
    // Unless static: moves along A + B (turned into the parent's frame when
    // attached), then the fall, thrust and drag curves, at the age.
    void MotionStep(float frames, uint32_t fallAt, uint32_t thrustAt, uint32_t dragAt);
    // Spin += track x frames, kept in [-pi, pi].
    void StepSpin(uint32_t trackAt, float frames);

    SfxMotionState m_motion;
    float m_sizeFactor[3] = {1, 1, 1};
    uint8_t m_static = 0;
    uint8_t m_singleImage = 0;
    float m_cellU = 0, m_cellV = 0, m_cellWidth = 1, m_cellHeight = 1;
    float m_spin = 0;
    int32_t m_firstCell = 0;
};

// The angle brought into [-pi, pi] (a value that is not finite becomes 0).
float SfxWrapAngle(float angle);
// A float as a whole number, truncated, NaN as 0 and held within
// +-1,000,000 so that no conversion overflows.
int32_t SfxTruncToInt(float value);

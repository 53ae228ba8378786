#pragma once

#include "sfx/SfxElement.h"

#include <cstdint>

// Invisible elements that only carry a transform for their children, built
// once when they start.

// Type 10, version 3: the local position and rotation follow keyed curves
// from a base. Single-key curves are applied once, at the first update;
// otherwise the animated ones every update. The rotation is slerped between
// the angles at the keys around the age with the X-angle track's easing, so
// the Y and Z tracks count at their keys only.
//   record: life 16, delay 18, attach 20, end with parent 21, base position
//   24/28/32, base angles 36/40/44; tracks position X/Y/Z 48/64/80 and angle
//   X/Y/Z 96/112/128 (radians).
class CSfxLocator final : public CSfxElement
{
public:
    enum Mode : uint8_t { kModeDone = 0, kModeAnimated = 1, kModeOnce = 2 };

    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;

    void EvalPosition();
    void EvalRotation();
    uint8_t GetMode() const { return m_mode; }
    bool IsPositionAnimated() const { return m_positionAnimated != 0; }
    bool IsRotationAnimated() const { return m_rotationAnimated != 0; }

private:
    uint8_t m_mode = kModeDone;
    uint8_t m_positionAnimated = 0;
    uint8_t m_rotationAnimated = 0;
};

// Type 12, version 2: keeps itself a keyed distance in front of the current
// camera and a keyed height above that point, so its children stay in view.
// Not placed: it follows its transform parent. Without a camera it keeps
// its last position.
//   record: life 16, delay 18, base height 24, base distance 28; tracks
//   height 32 and distance 48.
class CSfxCameraAnchor final : public CSfxElement
{
public:
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
};

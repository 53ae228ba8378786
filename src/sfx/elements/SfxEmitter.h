#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

// The base of the child emitters: invisible elements that make fresh
// elements of their record's children on each emission. It decides when
// emissions happen: one when the element starts, then each time the
// countdown the last one set runs out; none once the limit is reached, while
// disabled by message 101 (100 enables again; skipped emissions are not
// counted), after a soft stop of the effect, or while the visibility gate
// waits for the element to come into view. The kinds make the emission.
//   record: first child 6 (-1: the emitter ends at its first update), life
//   16, delay 18, attach 20 (== 1), end with parent 21 (== 1), limit 22
//   (s16, negative unlimited), offset 24/28/32 and spans 36/40/44, angles
//   48/52/56 and spans 60/64/68, emit only in view 72, age loop 73, stay
//   alive at the limit 76.
class CSfxEmitter : public CSfxMovingElement
{
public:
    static constexpr int32_t kMessageEnable = 100;
    static constexpr int32_t kMessageDisable = 101;

    // Placed at the spawn position plus the drawn offset (scaled), turned by
    // the drawn angles.
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    // The same, emitting whatever the view.
    void UpdatePreroll(float step) override;
    // The start emission (in place of building the record's children).
    void BuildChildren() override;
    bool HandleMessage(int32_t message) override;

    // One emission with its count and the limit.
    void Fire();

    float GetCountdown() const { return m_countdown; }
    int32_t GetEmissions() const { return m_emissions; }
    bool IsFinished() const { return m_finished != 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsWaitGateSet() const { return m_waitGate != 0; }

protected:
    // The kinds' emission: children made and started, the countdown set.
    virtual void Emit() = 0;
    void SetCountdown(float frames) { m_countdown = frames; }

private:
    void Step(bool forced, float step);

    float m_countdown = 0;
    int32_t m_emissions = 0;
    uint8_t m_finished = 0;
    uint8_t m_enabled = 1;
    uint8_t m_waitGate = 1;
};

// The three shapes of child emission (types 20 cone, 21 sphere, 23 circle;
// version 4). Each emission makes, for every record of the emitter's child
// chain, count elements (track 80; 2.5 makes 3, at most 1,024, fewer when
// the effect cannot hold more), each at the front of the emitter's children
// with a drawn place, rotation and direction and the child factor (track
// 128) as its inherited factor; then the countdown is the interval (track
// 96) + 1. Track 112 is the radius (circle, sphere; scaled by the effect) or
// the full cone angle in degrees. Bytes: 77 direction (circle, sphere) or
// rotation mode (cone), 78 rotation mode and 79 position mode (circle,
// sphere); modes the format does not name give the zero offset and the
// identity.
class CSfxChildEmitter : public CSfxEmitter
{
public:
    static constexpr int32_t kMaxPerRecord = 1024;

    // The emitter's set-up, then the age-loop period (the count track's last
    // key time).
    bool Init(const SfxSpawnContext& context) override;

protected:
    struct Placement
    {
        Vector4 position{0, 0, 0, 1};
        Vector4 rotation = kSfxIdentityRotation;
        Vector4 direction{0, 0, 1, 0};
    };

    void Emit() override;
    // One child's placement from the shape value.
    virtual Placement Place(float shape) const = 0;
    // The shape track scaled by the effect (radius kinds) or not (cone).
    virtual bool ScalesShape() const { return true; }
};

class CSfxCircleEmitter final : public CSfxChildEmitter
{
protected:
    Placement Place(float radius) const override;
};

class CSfxConeEmitter final : public CSfxChildEmitter
{
protected:
    Placement Place(float angle) const override;
    bool ScalesShape() const override { return false; }
};

class CSfxSphereEmitter final : public CSfxChildEmitter
{
protected:
    Placement Place(float radius) const override;
};

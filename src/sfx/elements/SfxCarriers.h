#pragma once

#include "sfx/SfxElement.h"

#include <cstdint>

// The invisible elements that only move their own transform, so that the
// children following them are carried along. They set no life and no start
// delay: they run until their parent ends them (end-with-parent byte 21) or
// the effect stops. Each draws its random extras, U(0, value) of the record
// floats from 36, once at set-up. Record: attach 20, end with parent 21.
class CSfxCarrier : public CSfxElement
{
public:
    // Placed at the spawn position and rotation; the extras drawn.
    bool Init(const SfxSpawnContext& context) override;

    float GetExtra(int32_t track) const { return track >= 0 && track < kMaxExtras ? m_extra[track] : 0.0f; }

protected:
    static constexpr int32_t kMaxExtras = 6;
    static constexpr uint32_t kExtrasAt = 36;

    virtual int32_t ExtraCount() const = 0;
    // Track k at the age plus its extra.
    float Offset(uint32_t trackAt, int32_t k) const;

    float m_extra[kMaxExtras] = {};
    // The local rotation as placed: the frame the offsets are turned by.
    Vector4 m_placed = kSfxIdentityRotation;
};

// Type 61, version 3: the local position is an offset vector turned by a
// rotation growing with the age. Start angles 24/28/32; tracks offset Z 60,
// X 76, Y 92 and angular speeds about X 108, Y 124, Z 140 (radians a frame).
// Each offset carries its extra twice, as the format's designers made it.
class CSfxOrbit final : public CSfxCarrier
{
public:
    void Update(float step) override;

protected:
    int32_t ExtraCount() const override { return 6; }
};

// Type 62, version 2: the local rotation qZ x qX x qY of age x (speed +
// extra) + start angle about each axis. Start angles 24/28/32; tracks
// angular speeds about X 48, Y 64, Z 80 (radians a frame).
class CSfxSpin final : public CSfxCarrier
{
public:
    void Update(float step) override;

protected:
    int32_t ExtraCount() const override { return 3; }
};

// Type 60, version 3: the local position sways along each axis by amplitude
// x sin(frequency x 2 pi x seconds + phase). Phases 24/28/32; tracks
// amplitudes X 60, Y 76, Z 92 and frequencies X 108, Y 124, Z 140 (cycles a
// second).
class CSfxOscillator final : public CSfxCarrier
{
public:
    void Update(float step) override;

protected:
    int32_t ExtraCount() const override { return 6; }
};

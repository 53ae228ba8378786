#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CFishEntity;

// A behaviour that moves one fish by reading and writing its matrix. The
// swimming behaviours derive from the flutter, so every swimming fish also
// drifts and flutters on top of its pose.
class CFishMotion
{
public:
    explicit CFishMotion(CFishEntity* fish) : m_fish(fish) {}
    virtual ~CFishMotion() = default;
    CFishMotion(const CFishMotion&) = delete;
    CFishMotion& operator=(const CFishMotion&) = delete;

    virtual void Start() {}
    virtual void Stop() {}
    virtual void Update(float dt) = 0;

    CFishEntity* GetFish() const { return m_fish; }

protected:
    CFishEntity* m_fish;
};

// A slow sideways sway with a matching yaw, in cycles of 45 frames (4° of a
// sine a frame), each cycle with amplitudes drawn anew.
class CFishDrift : public CFishMotion
{
public:
    CFishDrift(CFishEntity* fish, float swayMax, float yawMaxDegrees);

    void Start() override;
    void Update(float dt) override;

    // While off, the last sway offset and yaw step are still applied each
    // frame but no longer advance.
    void SetDriftActive(bool on) { m_driftActive = on ? 1 : 0; }
    bool IsDriftActive() const { return m_driftActive != 0; }
    float GetYawAmplitude() const { return m_yawAmplitude; }
    float GetSwayAmplitude() const { return m_swayAmplitude; }

private:
    void DrawAmplitudes();

    float m_yaw = 0.0f;
    float m_yawMax;
    float m_swayMax;
    float m_yawAmplitude;
    float m_swayAmplitude;
    uint8_t m_driftCounter = 0;
    uint8_t m_driftActive = 1;
};

// A tail flutter of 100° of a sine a frame in cycles of 36 frames that fades
// out over about twice its decay in frames (a decay of 254 or more never
// fades; 0 is taken as 1).
class CFishFlutter : public CFishDrift
{
public:
    CFishFlutter(CFishEntity* fish, uint8_t decay, float amplitudeDegrees);

    void Start() override;
    void Update(float dt) override;

    // Full amplitude again from the cycle's start, while active.
    void Rearm();
    void SetFlutterActive(bool on) { m_flutterActive = on ? 1 : 0; }
    bool IsFlutterActive() const { return m_flutterActive != 0; }
    float GetFlutterAmplitude() const { return m_amplitude; }
    uint8_t GetDecay() const { return m_decay; }

private:
    float m_angle = 0.0f;
    float m_amplitudeMax;
    float m_amplitude;
    uint8_t m_decay;
    uint8_t m_flutterCounter = 0;
    uint8_t m_flutterActive = 1;
};

// Holding in place: a sideways swing of ±0.5 three times in 256 frames with
// a yaw sway of ±22.5°, and ±0.05 forward and back at twice that rate.
class CFishHover : public CFishFlutter
{
public:
    explicit CFishHover(CFishEntity* fish);

    void Start() override;
    void Stop() override {}
    void Update(float dt) override;

    float GetHeading() const { return m_heading; }

private:
    Vector4 m_base;
    float m_heading = 0.0f;
    uint8_t m_hoverCounter = 0;
};

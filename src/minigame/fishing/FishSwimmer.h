#pragma once

#include "minigame/fishing/FishMotion.h"

#include <cstdint>

// Swims the fish from point to point along cubic Hermite curves with a
// speed profile of four phases (idle 0, accelerate 1, cruise 2, decelerate
// 3), braking before sharp bends; or, with the dash profile, out along the
// curve and back to where it began.
class CFishSwimmer : public CFishFlutter
{
public:
    static constexpr int32_t kProfileFree = 0;
    static constexpr int32_t kProfileDash = 2;

    CFishSwimmer(CFishEntity* fish, uint8_t flutterDecay, float flutterAmplitude);

    void Start() override;
    void Stop() override { CFishFlutter::Stop(); }
    void Update(float dt) override;

    // The phase times and rates of the fish's FishingParam2 row; progress 0,
    // the free profile.
    void LoadProfile();
    // The dash of duration seconds over the current curve's length L: half
    // the time speeding up, half slowing down, at L / (duration² / 4); no
    // cruise and no idle. Answers L.
    float SetDashProfile(float duration);
    // A new curve from the fish's pose to target, arriving along arrival;
    // both tangents scaled by the distance. Progress 0; answers its length.
    float SetCurve(const Vector4& target, const Vector4& arrival);
    // The ten chords between H(0), H(0.1) ... H(1).
    float CurveLength() const;
    void EnterPhase(int32_t phase);

    Vector4 Evaluate(float t) const;
    Vector4 Tangent(float t) const;

    int32_t GetPhase() const { return m_phase; }
    int32_t GetProfile() const { return m_profile; }
    float GetProgress() const { return m_progress; }
    float GetSpeed() const { return m_speed; }
    float GetTimer() const { return m_timer; }
    float GetAcceleration() const { return m_acceleration; }
    float GetDeceleration() const { return m_deceleration; }
    float GetAccelerationTime() const { return m_accelerationTime; }
    float GetDecelerationTime() const { return m_decelerationTime; }
    const Vector4& GetStartPoint() const { return m_p0; }
    const Vector4& GetEndPoint() const { return m_p1; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    void SetFixedHeading(bool on) { m_fixedHeading = on ? 1 : 0; }

private:
    void Advance(float dt);
    void Hold();
    void PoseAt(float u);
    float DashU() const;
    bool IsPointCurve() const;

    Vector4 m_p0{0, 0, 0, 1};
    Vector4 m_p1{0, 0, 0, 1};
    Vector4 m_t0{0, 0, 0, 1};
    Vector4 m_t1{0, 0, 0, 1};
    float m_timer = 0.0f;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
    float m_acceleration = 0.0f;
    float m_deceleration = 0.0f;
    float m_accelerationTime = 0.0f;
    float m_decelerationTime = 0.0f;
    float m_cruiseTime = 0.0f;
    float m_idleTime = 0.0f;
    float m_length = 0.0f;
    float m_scale = 1.0f;
    int32_t m_phase = 0;
    int32_t m_profile = kProfileFree;
    uint8_t m_fixedHeading = 0;
};

// Roams the school's circle: whenever a swim ends it picks a target a short
// way ahead, turned by a random angle that leans back toward the centre
// when the fish strays.
class CFishWanderer : public CFishSwimmer
{
public:
    using CFishSwimmer::CFishSwimmer;

    void Start() override;
    void Update(float dt) override;

    void NewTarget();
    void ChooseTarget(const Vector4& centre, float radius);
};

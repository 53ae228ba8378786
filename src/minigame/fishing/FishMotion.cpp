/*
 * Adds small periodic turns and shifts to a fish, each layer reading its matrix, changing it and
 * writing it back. Drift and flutter remember the yaw they last applied and turn only by the
 * difference. CFishHover writes a whole pose first and then lets drift and flutter work on it.
 */
#include "minigame/fishing/FishMotion.h"

#include "foundation/util/RandomGenerator.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishMath.h"

#include <cmath>

using namespace fishmath;

namespace {

CRandomGenerator& FishRandom() { return GetRandomGenerator(kRandomField); }

}  // namespace

CFishDrift::CFishDrift(CFishEntity* fish, float swayMax, float yawMaxDegrees)
    : CFishMotion(fish), m_yawMax(yawMaxDegrees), m_swayMax(swayMax), m_yawAmplitude(yawMaxDegrees),
      m_swayAmplitude(swayMax)
{
}

void CFishDrift::DrawAmplitudes()
{
    m_yawAmplitude = FishRandom().NextFloatInRange(0.1f * m_yawMax, m_yawMax);
    m_swayAmplitude = FishRandom().NextFloatInRange(0.0f, m_swayMax);
}

void CFishDrift::Start()
{
    m_driftCounter = 0;
    DrawAmplitudes();
    m_driftActive = 1;
}

void CFishDrift::Update(float)
{
    Matrix44 m = m_fish->GetMatrix();
    const float s = std::sin(static_cast<float>(m_driftCounter) * 4.0f * kDegToRad);
    const Vector4 position = Add(Position(m), Scale(Side(m), m_swayAmplitude * s));
    const float a = m_yawAmplitude * kDegToRad * s;
    TurnAxesY(m, a - m_yaw);
    SetRow(m, 3, position);
    m_fish->SetMatrix(m);
    if (m_driftActive != 0) {
        m_yaw = a;
        const uint8_t before = m_driftCounter++;
        if (before >= 44 && before <= 254) {
            // The counter runs from 0 to 44, half a sine ending at 176 degrees. New amplitudes are
            // drawn as it returns to 0, where the sine is 0 and the change does not show.
            m_driftCounter = 0;
            DrawAmplitudes();
        }
    }
}

CFishFlutter::CFishFlutter(CFishEntity* fish, uint8_t decay, float amplitudeDegrees)
    : CFishDrift(fish, 0.05f, 3.0f), m_amplitudeMax(amplitudeDegrees), m_amplitude(amplitudeDegrees),
      m_decay(decay == 0 ? 1 : decay)
{
}

void CFishFlutter::Start()
{
    CFishDrift::Start();
    m_flutterCounter = 0;
    m_flutterActive = 1;
}

void CFishFlutter::Rearm()
{
    if (m_flutterActive == 0)
        return;
    m_flutterCounter = 0;
    m_amplitude = m_amplitudeMax;
}

void CFishFlutter::Update(float dt)
{
    CFishDrift::Update(dt);
    if (m_amplitude < 0.01f)
        return;
    const float s = std::sin(static_cast<float>(m_flutterCounter) * 100.0f * kDegToRad);
    const float a = m_amplitude * kDegToRad * s;
    Matrix44 m = m_fish->GetMatrix();
    TurnAxesY(m, a - m_angle);
    m_fish->SetMatrix(m);
    if (m_flutterActive != 0) {
        m_angle = a;
        // A full amplitude of 10 with a decay of 20 loses 0.25 a frame and is gone after about 40
        // frames.
        if (m_decay < 254)
            m_amplitude -= m_amplitudeMax * 0.5f / static_cast<float>(m_decay);
        const uint8_t before = m_flutterCounter++;
        // 36 frames of 100 degrees make ten full turns, so the reset causes no jump.
        if (before >= 35 && before <= 254)
            m_flutterCounter = 0;
    }
}

CFishHover::CFishHover(CFishEntity* fish) : CFishFlutter(fish, 255, 5.0f) {}

void CFishHover::Start()
{
    m_hoverCounter = 0;
    const Matrix44& m = m_fish->GetMatrix();
    m_base = Position(m);
    m_heading = HeadingOf(Forward(m));
    SetDriftActive(false);
}

void CFishHover::Update(float dt)
{
    // The 8-bit counter wraps after 256 frames, which is three whole swings and six forward and
    // back, so the motion joins up. At 64 the swing is -1: offset -0.5, yaw -22.5 degrees.
    const float u = static_cast<float>(m_hoverCounter) / 256.0f;
    const float swing = std::sin(6.0f * kPi * u);
    const Vector4 offset = TurnY({0.5f * swing, 0.0f, 0.05f * std::sin(12.0f * kPi * u), 1.0f}, m_heading);
    const float yaw = m_heading + kPi / 8.0f * swing;
    m_fish->SetMatrix(HeadingMatrix(yaw, 1.0f, Add(m_base, offset)));
    // Comes after SetMatrix, which rebuilds the pose from m_base and would wipe out the flutter's
    // turn.
    CFishFlutter::Update(dt);
    ++m_hoverCounter;
}

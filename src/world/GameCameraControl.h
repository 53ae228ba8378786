#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Stand-in for the quest field's camera control until the stage is built:
// it keeps what Init was given and answers a fixed side view of the start
// (the anchor 2 past the coordinate, raised and drawn back from the party's
// line). Tests set the opening. Calls are reported to the call trace.
class CGameCameraControl
{
public:
    static constexpr float kAnchorHeight = 3.5f;
    static constexpr float kAnchorDepth = 9.0f;
    static constexpr float kAngle = 18.0f;
    static constexpr float kFieldOfView = 60.0f;

    // coordinate: the smallest x of the party less 2.
    void Init(bool multiplayer, float coordinate);
    // True while the stage's opening camera has not handed over yet (the
    // stand-in has none: false unless a test says so).
    bool IsPastOpening() const { return m_pastOpening != 0; }
    void SetPastOpening(bool past) { m_pastOpening = past ? 1 : 0; }

    const Vector4& GetAnchor() const { return m_anchor; }
    float GetAngle() const { return kAngle; }
    float GetFieldOfView() const { return kFieldOfView; }
    bool IsMultiplayer() const { return m_multiplayer != 0; }
    float GetInitCoordinate() const { return m_coordinate; }
    int32_t GetInitCount() const { return m_initCount; }

private:
    Vector4 m_anchor{0, kAnchorHeight, kAnchorDepth, 1};
    float m_coordinate = 0;
    int32_t m_initCount = 0;
    uint8_t m_multiplayer = 0;
    uint8_t m_pastOpening = 0;
};

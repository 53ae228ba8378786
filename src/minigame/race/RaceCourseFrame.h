#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CMsbMap;

// The pig race's course along x: its start and goal lines, the focus point
// the race camera looks at (it follows the local player from the start line
// to the goal line), the x window round the players and the lateral band in
// z that keeps characters and items on the track. Made by the race scene,
// updated once a frame.
class CRaceCourseFrame
{
public:
    static constexpr int32_t kPhaseDone = 0;
    static constexpr int32_t kPhaseWaiting = 1;
    static constexpr int32_t kPhaseFollowing = 2;
    static constexpr uint16_t kPlayerStatusFlag = 0x0800;
    static constexpr int32_t kCommonTable = 57;
    static constexpr int32_t kLateralBelow = 4;
    static constexpr int32_t kLateralAbove = 8;

    // The markers from the map's type-10 points (first type-data byte 4:
    // start, 5: goal; a later one replaces an earlier one), the lines from
    // PigRaceCommon row 0's offsets (start at byte 28, goal at 32), and the
    // focus on the start line, waiting.
    void Setup(const CMsbMap* map);
    // A heat starts: the focus back on the start line, waiting.
    void Restart();
    // The window round the players, then the focus after the local player.
    void Update(float dt);

    // The window round the players' span (minimum, maximum): the margin
    // each side of the span, or of its middle when the span is narrower
    // than twice the margin; [-256, 256] without a player.
    void SetWindow(bool anyPlayer, float minimum, float maximum);
    // The focus after the local player at x: waiting until it passes the
    // start line, then following it while the heat runs, done past the goal.
    void Follow(float playerX, bool raceRunning);
    // The smallest and largest x of the player characters; false (outputs
    // untouched) without one.
    bool FindPlayerSpan(float* minimum, float* maximum) const;
    bool IsInsideWindow(const Vector4& position) const { return windowMinX <= position.x && position.x <= windowMaxX; }
    // 4 below the band (less margin), 8 above it, 0 inside.
    int32_t ClassifyLateral(const Vector4& position, float margin) const;
    // out = position pulled back into the band; the flags of ClassifyLateral.
    int32_t ClampLateral(Vector4* out, const Vector4& position, float margin) const;

    int32_t active = 0;
    int32_t phase = 0;
    Vector4 startMarker{5.0f, 0, 0, 0};
    Vector4 startMarkerCopy{5.0f, 0, 0, 0};
    Vector4 goalMarker{100.0f, 0, 0, 0};
    Vector4 startLine{5.0f, 0, 0, 0};
    Vector4 goalLine{100.0f, 0, 0, 0};
    Vector4 focus{5.0f, 0, 0, 0};
    float focusLeadX = 0;
    float windowMargin = 7.0f;
    float spareA = 3.5f;
    float spareB = 4.0f;
    float lateralHalfWidth = 2.0f;
    float windowMinX = -256.0f;
    float windowMaxX = 256.0f;
    int32_t spareWord = 0;
    float spareC = -3.5f;
    float spareD = 3.5f;
    float lateralLow = -2.0f;
    float lateralHigh = 2.0f;
    float leadStep = 0.075f;
};

// The one frame (null outside a race); Create makes it in the game-resource
// heap with its initial values (nothing when one exists).
void CreateRaceCourseFrame();
void DestroyRaceCourseFrame();
extern CRaceCourseFrame* g_raceCourseFrame;
// Gives the race scene the frame's operations (RaceCourseHooks.h).
void InstallRaceCourseFrame();

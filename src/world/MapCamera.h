#pragma once

#include "world/GameCamera.h"

class CMotionController;
class CMotionSet;

// The camera of the map area: rides the map's camera paths toward a
// reference point instead of playing them in time. Each frame, per channel,
// it finds the moment at which the path's target node is nearest to the
// reference point and stands where the camera node is then, looking at the
// target node. Two channels mix by their distance to the reference point; a
// new path eases in from the old placement.
class CMapCamera : public CGameCamera
{
public:
    static constexpr int32_t kChannels = 2;

    // Makes the controller that takes motions the path set lacks (game-
    // resource heap; without room such motions do not play).
    CMapCamera();
    ~CMapCamera() override;

    int32_t GetKind() const override { return kCameraKindMap; }
    void SetPathSet(CMotionSet* set) { m_pathSet = set; }
    // 1 when the channel plays id (already or now), 0 for a channel outside
    // 0..1, a negative id (which stops the channel), or a path without a
    // camera node (also stopping it).
    int32_t PlayMotion(int32_t channel, int32_t id);
    void Update(float seconds) override { SnapUpdate(false, seconds); }
    // snap takes the found times at once and cancels the ease.
    void SnapUpdate(bool snap, float seconds);
    // The first call snaps; later calls do nothing.
    void EnableOnce();

    int32_t GetMotionId(int32_t channel) const { return m_motionId[channel]; }
    float GetSmoothedTime(int32_t channel) const { return m_smoothedTime[channel]; }
    float GetFoundTime(int32_t channel) const { return m_foundTime[channel]; }
    float GetEaseLeft() const { return m_easeLeft; }

    // The point the paths follow (the player's position), written from outside.
    Vector4 referencePoint{0, 0, 0, 1};
    bool aimAtTarget = true;
    float followScaleXZ = 0;
    float followScaleY = 0;
    float lookHeight = 0;
    float easeDuration = 1.0f;

private:
    struct Placement
    {
        Vector4 eye;
        Vector4 look;
        float roll = 0;
        float fov = 0;  // radians
        bool valid = false;
    };

    void StartEase();
    float FindPathTime(int32_t channel) const;
    Placement EvaluateChannel(int32_t channel, float time) const;
    float Distance(const Vector4& a, const Vector4& b) const;

    CMotionController* m_controller = nullptr;
    CMotionSet* m_pathSet = nullptr;
    int32_t m_motionId[kChannels] = {-1, -1};
    float m_foundTime[kChannels] = {};
    float m_smoothedTime[kChannels] = {};
    int32_t m_cameraNode[kChannels] = {};
    int32_t m_targetNode[kChannels] = {1, 1};
    Vector4 m_lastLookPoint{0, 0, 0, 1};
    bool m_snappedOnce = false;
    int32_t m_searchSamples = 20;
    int32_t m_searchIterations = 100;
    float m_searchTolerance = 0.001f;
    float m_timeSmoothing = 0.2f;
    bool m_justStarted = false;
    float m_easeLeft = 0;
    Vector4 m_easeStartEye;
    Vector4 m_easeStartLook;
    float m_easeStartRoll = 0;
    float m_easeStartFov = 0;
};

// The ease curve in use (3).
extern int32_t g_mapCameraEaseCurve;
// Weight of the start placement for s from 1 (start) to 0 (end).
float MapCameraEase(int32_t curve, float s);

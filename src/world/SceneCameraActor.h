#pragma once

#include "world/SceneActor.h"

class CGameCamera;

// The scene camera of a cut (resource kind 3): made and activated when the
// cut starts, placed from the cut's camera keys every frame, popped and
// removed when the cut ends.
class CSceneCameraActor : public CSceneActor
{
public:
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 1000.0f;

    using CSceneActor::CSceneActor;
    ~CSceneCameraActor() override;

    void OnInit() override;
    // The track's data block (near, far) changes them; a negative value
    // keeps the one before.
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
    void OnTrackUpdate(MqbTrack track, const MqbSample& sample, float dt, float time) override;
    const Matrix44* GetMatrix() const override;

    CGameCamera* GetCamera() const { return m_camera; }

    // The vertical field of view in degrees of a camera sample's view angle
    // (radians) on a screen of that aspect ratio: angle x 180 / pi / aspect.
    // The division by the aspect ratio is what the scenes are made for: the
    // sample scene's 1.2 gives about 39 degrees on the 480 x 272 screen.
    static float FieldOfView(float viewAngle, float aspect);
    // The eye and view direction of a camera sample placed by a transform.
    static void Place(const MqbSample& sample, const Matrix44& scene, Vector4* eye, Vector4* direction);

private:
    CGameCamera* m_camera = nullptr;
};

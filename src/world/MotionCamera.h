#pragma once

#include "world/GameCamera.h"

class CMotionController;
class CMotionSet;

// A camera played from a camera motion: eye, field of view and target (or
// direction) of the motion's camera node, mirrored into world space.
class CMotionCamera : public CGameCamera
{
public:
    ~CMotionCamera() override;

    int32_t GetKind() const override { return kCameraKindMotion; }
    // Resets, then binds a new controller (game-resource heap) to set. Without
    // a set (or when the controller cannot be made) the camera has no
    // controller: it keeps its placement and plays nothing.
    void BindMotionSet(CMotionSet* set);
    // False without a controller or when the motion does not start.
    bool PlayCameraMotion(int32_t id, bool loop);
    // True without a controller.
    bool IsMotionFinished() const;
    void Update(float seconds) override;

    CMotionController* GetController() const { return m_controller; }

private:
    void ReleaseController();

    CMotionController* m_controller = nullptr;
};

/*
 * Holds at most one motion controller: binding a set replaces it, and Update advances and applies
 * it before copying the camera values that the motion supplies, leaving the others as they were.
 */
#include "world/MotionCamera.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionController.h"
#include "world/CameraMath.h"

CMotionCamera::~CMotionCamera() { ReleaseController(); }

void CMotionCamera::ReleaseController()
{
    DeleteInHeap(m_controller);
    m_controller = nullptr;
}

void CMotionCamera::BindMotionSet(CMotionSet* set)
{
    CGameCamera::Reset();
    ReleaseController();
    if (set == nullptr)
        return;
    m_controller = NewInHeap<CMotionController>(kHeapGameResource);
    if (m_controller != nullptr)
        m_controller->Bind(set, -1, false);
}

bool CMotionCamera::PlayCameraMotion(int32_t id, bool loop)
{
    return m_controller != nullptr && m_controller->Play(id, loop, 0.0f, 0.0f, 1.0f);
}

bool CMotionCamera::IsMotionFinished() const { return m_controller == nullptr || m_controller->IsFinished(); }

void CMotionCamera::Update(float seconds)
{
    if (m_controller == nullptr)
        return;
    m_controller->Update(seconds);
    m_controller->Apply();
    Vector4 p;
    if (m_controller->GetCameraEye(&p))
        eye = cam::Mirror(p);
    float fov = 0;
    // Radians become degrees, which are then divided by the aspect ratio: 1.0 at an aspect of 1.6
    // gives 57.3 / 1.6, about 35.8.
    if (m_controller->GetCameraFov(&fov))
        fieldOfView = fov * 180.0f / cam::kPi / aspect;
    // The eye is already this frame's when the target is applied; a direction is asked for only
    // when there is no target.
    Vector4 t;
    if (m_controller->GetCameraTarget(&t))
        LookAt(cam::Mirror(t));
    else if (m_controller->GetCameraDirection(&t))
        SetDirection(cam::Mirror(t));
}

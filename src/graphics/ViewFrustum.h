#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CCamera;

// The camera's view volume as four side planes in view space (left, right,
// top, bottom; normals pointing out) with the near and far distances; boxes
// are tested against it for culling.
class CViewFrustum
{
public:
    static constexpr uint8_t kVisible = 255;

    void SetCamera(CCamera* camera)
    {
        m_camera = camera;
        m_valid = false;
    }
    CCamera* GetCamera() const { return m_camera; }
    // Builds the planes from the camera's field of view, aspect, near and
    // far; nothing without a camera. A field of view outside (0°, 180°)
    // leaves the frustum rejecting every box.
    void Setup();
    // 255 when the box (minimum, maximum corners in model space) under the
    // model matrix may be visible, 0 when it lies entirely outside or when
    // there is no camera.
    uint8_t TestBox(const Matrix44& model, const Vector4& boxMin, const Vector4& boxMax) const;

    const Vector4& GetPlane(int32_t index) const { return m_planes[index & 3]; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }

private:
    CCamera* m_camera = nullptr;
    Vector4 m_planes[4];
    float m_near = 0, m_far = 0;
    bool m_valid = false;
};

/*
 * Builds a camera's side planes in view space and tests model boxes against them. Setup copies the
 * angle, aspect and distances, so it must run again after SetCamera or a change to those; the view
 * matrix is read afresh by TestBox.
 */
#include "graphics/ViewFrustum.h"

#include "graphics/Camera.h"

#include <cmath>

namespace {

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void CViewFrustum::Setup()
{
    m_valid = false;
    if (m_camera == nullptr)
        return;
    // Outside (0°, 180°) the planes mean nothing: every box is rejected.
    const float fov = m_camera->fieldOfView;
    // Written as a negation so that a NaN angle is refused as well.
    if (!(fov > 0.0f && fov < 180.0f))
        return;
    m_valid = true;
    const float halfV = m_camera->fieldOfView * 3.1415927f / 180.0f / 2.0f;
    const float t = m_camera->aspect * std::tan(halfV);
    // Cosine and sine of the half horizontal angle.
    const float ch = std::sqrt(1.0f / (t * t + 1.0f));
    // At 90° and aspect 1, t is 1 and both values are about 0.707.
    const float sh = std::sqrt(t * t / (t * t + 1.0f));
    // The planes pass through the eye, so w is 0. A positive product means outside: (-5, 0, -1)
    // gives about 2.83 here.
    m_planes[0] = Vector4{-ch, 0, sh, 0};
    m_planes[1] = Vector4{ch, 0, sh, 0};
    m_planes[2] = Vector4{0, std::cos(halfV), std::sin(halfV), 0};
    m_planes[3] = Vector4{0, -std::cos(halfV), std::sin(halfV), 0};
    m_near = m_camera->nearZ;
    m_far = m_camera->farZ;
}

uint8_t CViewFrustum::TestBox(const Matrix44& model, const Vector4& boxMin, const Vector4& boxMax) const
{
    if (m_camera == nullptr || !m_valid)
        return 0;
    // The model first, then the view.
    const Matrix44 m = Multiply(model, m_camera->view);
    const Vector4 centre =
        TransformPoint(m, Vector4{(boxMin.x + boxMax.x) / 2, (boxMin.y + boxMax.y) / 2, (boxMin.z + boxMax.z) / 2, 1});
    const float half[3] = {(boxMax.x - boxMin.x) / 2, (boxMax.y - boxMin.y) / 2, (boxMax.z - boxMin.z) / 2};
    Vector4 axes[3];
    for (int i = 0; i < 3; ++i)
        axes[i] = Vector4{m(i, 0) * half[i], m(i, 1) * half[i], m(i, 2) * half[i], 0};
    const float rz = std::fabs(axes[0].z) + std::fabs(axes[1].z) + std::fabs(axes[2].z);
    // The camera looks along −z.
    if (centre.z - rz > -m_near || centre.z + rz < -m_far)
        return 0;
    for (const Vector4& n : m_planes) {
        // The box's reach along the normal. A centre farther out than that puts the whole box
        // outside this plane.
        const float r = std::fabs(Dot3(axes[0], n)) + std::fabs(Dot3(axes[1], n)) + std::fabs(Dot3(axes[2], n));
        if (Dot3(n, centre) > r)
            return 0;
    }
    return kVisible;
}

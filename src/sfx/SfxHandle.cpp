#include "sfx/SfxHandle.h"

#include "sfx/SfxInstance.h"
#include "sfx/SfxPlayer.h"

#include <cmath>

Vector4 SfxRotationOfMatrix(const Matrix44& matrix)
{
    float r[3][3];
    for (int row = 0; row < 3; ++row) {
        float x = matrix(row, 0), y = matrix(row, 1), z = matrix(row, 2);
        float length = std::sqrt(x * x + y * y + z * z);
        float inverse = length > 0 ? 1.0f / length : 1.0f;
        r[row][0] = x * inverse;
        r[row][1] = y * inverse;
        r[row][2] = z * inverse;
    }
    // Rows are the rotated axes (row-vector convention).
    Vector4 q;
    float trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r[1][2] - r[2][1]) / s;
        q.y = (r[2][0] - r[0][2]) / s;
        q.z = (r[0][1] - r[1][0]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q.w = (r[1][2] - r[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (r[1][0] + r[0][1]) / s;
        q.z = (r[2][0] + r[0][2]) / s;
    } else if (r[1][1] > r[2][2]) {
        float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q.w = (r[2][0] - r[0][2]) / s;
        q.x = (r[1][0] + r[0][1]) / s;
        q.y = 0.25f * s;
        q.z = (r[2][1] + r[1][2]) / s;
    } else {
        float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q.w = (r[0][1] - r[1][0]) / s;
        q.x = (r[2][0] + r[0][2]) / s;
        q.y = (r[2][1] + r[1][2]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Vector4 SfxRotate(const Vector4& q, const Vector4& v)
{
    // v + 2w (u x v) + 2 u x (u x v), u the vector part of q.
    float tx = 2.0f * (q.y * v.z - q.z * v.y);
    float ty = 2.0f * (q.z * v.x - q.x * v.z);
    float tz = 2.0f * (q.x * v.y - q.y * v.x);
    Vector4 out;
    out.x = v.x + q.w * tx + (q.y * tz - q.z * ty);
    out.y = v.y + q.w * ty + (q.z * tx - q.x * tz);
    out.z = v.z + q.w * tz + (q.x * ty - q.y * tx);
    out.w = v.w;
    return out;
}

bool CSfxHandle::IsAlive() const { return m_player != nullptr && m_player->IsAlive(m_handle); }

bool CSfxHandle::Stop() { return m_player != nullptr && m_player->StopByHandle(m_handle); }

bool CSfxHandle::Lock()
{
    m_locked = m_player != nullptr ? m_player->Find(m_handle) : nullptr;
    return m_locked != nullptr;
}

void CSfxHandle::SetPosition(float x, float y, float z)
{
    if (m_locked != nullptr)
        m_locked->SetLocalPosition(Vector4{x, y, z, 1.0f});
}

void CSfxHandle::SetMatrix(const Matrix44& matrix)
{
    if (m_locked == nullptr)
        return;
    m_locked->SetLocalPosition(Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f});
    m_locked->SetLocalRotation(SfxRotationOfMatrix(matrix));
}

void CSfxHandle::SetMatrixScaled(const Matrix44& matrix)
{
    if (m_locked == nullptr)
        return;
    m_locked->SetLocalPosition(Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), matrix(3, 3)});
    m_locked->SetLocalRotation(SfxRotationOfMatrix(matrix));
}

void CSfxHandle::SetOverlayRun(uint8_t run)
{
    if (m_locked != nullptr)
        m_locked->SetOverlayRun(run);
}

void CSfxHandle::SetDrawMask(uint32_t mask)
{
    if (m_locked != nullptr)
        m_locked->SetDrawMask(mask);
}

void CSfxHandle::SetAlpha(int32_t alpha)
{
    if (m_locked != nullptr)
        m_locked->SetAlpha(alpha == 255 ? 1.0f : static_cast<float>(alpha) * 0.003921569f);
}

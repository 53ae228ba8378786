/*
 * Forwards calls to an effect instance in two ways. IsAlive and Stop pass the stored handle to the
 * player on every call, while the setters write straight through the pointer that Lock kept, so
 * Lock must succeed first and be repeated each frame.
 */
#include "sfx/SfxHandle.h"

#include "sfx/SfxInstance.h"
#include "sfx/SfxPlayer.h"

bool CSfxHandle::IsAlive() const { return m_player != nullptr && m_player->IsAlive(m_handle); }

bool CSfxHandle::Stop() { return m_player != nullptr && m_player->StopByHandle(m_handle); }

bool CSfxHandle::Lock()
{
    // A failed lookup also clears the pointer kept by an earlier Lock.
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
    m_locked->CSfxTransform::SetMatrixScaled(matrix);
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
    // Other values are scaled by about 1/255, so 128 gives roughly 0.502.
    if (m_locked != nullptr)
        m_locked->SetAlpha(alpha == 255 ? 1.0f : static_cast<float>(alpha) * 0.003921569f);
}

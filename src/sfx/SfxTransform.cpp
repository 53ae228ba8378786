/*
 * Turns a node's local position and rotation into world ones, skipping the work when neither the
 * node nor its parent changed.
 */
#include "sfx/SfxTransform.h"

void CSfxTransform::UpdateLocal()
{
    // The flag describes this refresh only, so a second one without a new setter call reports no
    // change.
    m_changed = m_dirty;
    m_dirty = 0;
    if (m_changed != 0) {
        m_worldRotation = m_localRotation;
        m_worldPosition = m_localPosition;
    }
}

void CSfxTransform::UpdateFromParent(const Vector4& parentPosition, const Vector4& parentRotation, bool parentChanged)
{
    if (m_follow == 0) {
        UpdateLocal();
        if (m_changed != 0)
            m_parentFrameRotation = kSfxIdentityRotation;
        return;
    }
    m_changed = (m_dirty != 0 || parentChanged) ? 1 : 0;
    m_dirty = 0;
    if (m_changed == 0)
        return;
    m_parentFrameRotation = parentRotation;
    // The local rotation applies first, then the parent's; the local position is likewise turned
    // by the parent before being added.
    m_worldRotation = SfxQuatMultiply(parentRotation, m_localRotation);
    const Vector4 offset = SfxRotate(parentRotation, m_localPosition);
    m_worldPosition =
        Vector4{parentPosition.x + offset.x, parentPosition.y + offset.y, parentPosition.z + offset.z, 1.0f};
}

void CSfxTransform::SetMatrixScaled(const Matrix44& matrix)
{
    m_localPosition = Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), matrix(3, 3)};
    m_localRotation = SfxRotationOfMatrix(matrix);
    m_dirty = 1;
}
